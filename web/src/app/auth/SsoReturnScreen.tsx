import { useEffect, useRef, useState } from 'react';
import { errorText, translate } from '../../frame/i18n';
import { MovingMark } from '../../frame/motion';
import { currentPathname, getQueryParam, navigate } from '../../frame/router';
import { isSafeNextPath } from '../nextPath';
import { clientStore } from '../../core/store/clientStore';
import './auth.css';

/** The page single sign-on returns to, with the provider's answer in its query. */
export function SsoReturnScreen() {
  const [error, setError] = useState('');
  // The code serves one completion: a second run of the effect (a development double render) must
  // not spend the verifier again.
  const started = useRef(false);

  useEffect(() => {
    if (started.current) return;
    started.current = true;
    const failure = getQueryParam('error');
    if (failure) {
      setError(errorText({ code: failure, message: getQueryParam('message') ?? '' }));
      return;
    }
    const code = getQueryParam('code');
    if (!code) {
      setError(translate('err.sso_failed'));
      return;
    }
    const next = getQueryParam('next');
    navigate(currentPathname(), true);
    clientStore.ssoComplete(code).then(
      () => navigate(isSafeNextPath(next) ? next : '/', true),
      (err: unknown) => setError(errorText(err)),
    );
  }, []);

  return (
    <div className="auth">
      <div className="auth-card">
        <MovingMark mark="/tolmur-logo" active={!error} alt="tolmur" width={220} height={96} />
        {error ? (
          <>
            <p className="error" role="alert">
              {error}
            </p>
            <button type="button" className="btn" onClick={() => navigate('/login', true)}>
              {translate('auth.backToLogin')}
            </button>
          </>
        ) : (
          <p className="muted" role="status">
            {translate('common.wait')}
          </p>
        )}
      </div>
    </div>
  );
}
