// Shown after a sign-up whose address still has to be confirmed by mail.
import { translate } from '../../frame/i18n';
import { withBase } from '../../frame/router';
import { AuthFrame } from './authKit';

export interface PendingConfirmation {
  email: string;
  orgName?: string;
}

export function SignupConfirmation({ confirmation, onChangeEmail }: { confirmation: PendingConfirmation; onChangeEmail: () => void }) {
  return (
    <AuthFrame>
      <img src={withBase('/tolmur-logo.svg')} alt="tolmur" width={180} height={78} />
      <h1 className="serif auth-title">{'📬 ' + translate('confirm.checkTitle')}</h1>
      <p>
        {confirmation.orgName
          ? translate('confirm.checkJoin', { email: confirmation.email, org: confirmation.orgName })
          : translate('confirm.checkCreate', { email: confirmation.email })}
      </p>
      <p className="hint">{translate('confirm.checkSpam')}</p>
      <button type="button" className="btn" onClick={onChangeEmail}>
        {translate('confirm.changeEmail')}
      </button>
    </AuthFrame>
  );
}
