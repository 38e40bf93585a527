// What came of an invitation: whether the e-mail went out, and the link to pass on either way.
import { useEffect, useState } from 'react';
import { translate } from '../frame/i18n';
import { copyText } from '../frame/kit';

const COPIED_MS = 1500;

export function InviteSentNote({ email, emailSent, link }: { email: string; emailSent: boolean; link: string }) {
  const [copied, setCopied] = useState(false);
  useEffect(() => {
    if (!copied) return;
    const timer = setTimeout(() => setCopied(false), COPIED_MS);
    return () => clearTimeout(timer);
  }, [copied]);
  return (
    <div className="invite-sent" role="status">
      {emailSent ? <p><b>{translate('dlg.emailSent', { email })}</b></p> : <p className="error">{translate('dlg.emailFailed', { email })}</p>}
      <p className="hint">{translate(emailSent ? 'dlg.linkBackup' : 'dlg.linkShare')}</p>
      <div className="row">
        <input className="input grow" readOnly value={link} data-invite-link onFocus={(event) => event.currentTarget.select()} />
        <button type="button" className="btn small" onClick={() => void copyText(link).then((ok) => setCopied(ok))}>
          {translate(copied ? 'common.copied' : 'common.copy')}
        </button>
      </div>
    </div>
  );
}
