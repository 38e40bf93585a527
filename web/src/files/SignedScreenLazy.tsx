import { lazy, Suspense } from 'react';
import { ScreenLoading } from '../frame/screens/lazyScreen';

const SignedScreen = lazy(() => import('./signed/SignedScreen'));

/** The signed-documents screen, loaded when first opened. */
export function SignedScreenLazy() {
  return (
    <Suspense fallback={<ScreenLoading />}>
      <SignedScreen />
    </Suspense>
  );
}
