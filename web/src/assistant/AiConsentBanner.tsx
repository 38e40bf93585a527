import { useState } from 'react';
import { clientStore, useClientStore } from '../core/store/clientStore';
import { errorText, translate } from '../frame/i18n';
import { showToast } from '../frame/overlays';
import { withBase } from '../frame/router';
import './assistant.css';
import { sessionGuard } from '../frame/kit';

/** Asks for the standing AI consent; gone everywhere once the bootstrap says it is given. */
export function AiConsentBanner() {
  const consented = useClientStore((s) => s.data?.me.aiConsent === true);
  const [busy, setBusy] = useState(false);
  if (consented) return null;
  const allow = async () => {
    const sameSession = sessionGuard();
    setBusy(true);
    try {
      await clientStore.request('/assistant/consent', { method: 'POST', json: { on: true } });
      await clientStore.loadBootstrap();
    } catch (error) {
      if (sameSession()) showToast(errorText(error));
    } finally {
      setBusy(false);
    }
  };
  return (
    <div className="qx-consent-banner" role="region" aria-label={translate('qx.consentAllow')}>
      <img src={withBase('/qx-mark.svg')} alt="" draggable={false} />
      <p className="grow small">{translate('qx.consentText')}</p>
      <button type="button" className="btn small primary" disabled={busy} onClick={() => void allow()}>
        {translate('qx.consentAllow')}
      </button>
    </div>
  );
}
