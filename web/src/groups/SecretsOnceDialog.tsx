// The secrets the service issues for an integration, shown this once: nothing here is kept once the
// dialog closes, so a lost token is replaced by rotating it.
import type { IssuedSecrets } from '../core/store/adminRequests';
import { translate, useLanguage } from '../frame/i18n';
import { copyText } from '../frame/kit';
import { Modal, showToast } from '../frame/overlays';
import './integrations.css';

/** Copies a value and says so once the clipboard took it. */
export function copyAndSay(value: string): void {
  void copyText(value).then((copied) => {
    if (copied) showToast(translate('integ.copied'));
  });
}

export function SecretField({ label, value }: { label: string; value: string }) {
  return (
    <div className="secret-field">
      <div className="small muted">{label}</div>
      <div className="row">
        <code className="grow secret-value">{value}</code>
        <button
          type="button"
          className="btn small"
          onClick={() => copyAndSay(value)}
        >
          {translate('integ.copy')}
        </button>
      </div>
    </div>
  );
}

export interface SecretsOnceDialogProps {
  title: string;
  data: IssuedSecrets;
  onClose: () => void;
}

export function SecretsOnceDialog({ title, data, onClose }: SecretsOnceDialogProps) {
  useLanguage();
  const fields: [string, string | null | undefined][] = [
    ['integ.webhookUrl', data.integration?.webhookUrl],
    ['integ.token', data.token],
    ['integ.urlWithToken', data.webhookUrlWithToken],
    ['integ.outgoingSecret', data.outgoingSecret],
  ];
  return (
    <Modal title={title} onClose={onClose}>
      <p className="secret-warning">{translate('integ.onceWarning')}</p>
      {fields.map(([label, value]) => (value ? <SecretField key={label} label={translate(label)} value={value} /> : null))}
      <p className="hint small">{translate('integ.slackHint')}</p>
      <div className="modal-actions">
        <button type="button" className="btn primary secrets-saved" onClick={onClose}>
          {translate('integ.saved')}
        </button>
      </div>
    </Modal>
  );
}
