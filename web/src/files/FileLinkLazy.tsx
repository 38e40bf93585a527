import { lazy, Suspense } from 'react';

const FileLinkPage = lazy(() => import('./fileLink/FileLinkPage'));

/** The public page of a file link, loaded when first opened; nothing shows while it loads. */
export function FileLinkLazy({ token }: { token: string }) {
  return (
    <Suspense fallback={null}>
      <FileLinkPage token={token} />
    </Suspense>
  );
}
