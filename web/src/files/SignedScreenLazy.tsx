import { lazy, Suspense } from 'react';
import { translate } from '../frame/i18n';

const SignedScreen = lazy(() => import('./signed/SignedScreen'));

/** The signed-documents screen, loaded when first opened. */
export function SignedScreenLazy() {
  return (
    <Suspense
      fallback={
        <div className="page">
          <p className="hint">{translate('common.loading')}</p>
        </div>
      }
    >
      <SignedScreen />
    </Suspense>
  );
}
