import { lazy, Suspense } from 'react';

const GuestCallPage = lazy(() => import('./guest/GuestCallPage'));

/** The guest call or room page, loaded when first opened; nothing shows while it loads. */
export function GuestCallLazy({ token, room }: { token?: string; room?: string }) {
  return (
    <Suspense fallback={null}>
      <GuestCallPage token={token} room={room} />
    </Suspense>
  );
}
