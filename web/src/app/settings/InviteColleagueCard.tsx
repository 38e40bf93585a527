// Inviting a colleague into my company by e-mail, with the link to pass on and the invitations pending.
import { useState, type FormEvent } from 'react';
import { clientStore } from '../../core/store/clientStore';
import { InviteSentNote } from '../../groups/InviteSentNote';
import { PendingInvitations } from '../../groups/PendingInvitations';
import { currentLanguage, errorText, translate } from '../../frame/i18n';
import { linkOrigin } from '../../frame/kit';

interface SentInvitation {
  email: string;
  emailSent: boolean;
  link: string;
}

export const signupLink = (token: string) => `${linkOrigin()}/signup?org=${encodeURIComponent(token)}`;

export function InviteColleagueCard({ orgId, orgName }: { orgId: string; orgName: string }) {
  const [email, setEmail] = useState('');
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [sent, setSent] = useState<SentInvitation | null>(null);
  const [reload, setReload] = useState(0);

  const submit = (event: FormEvent) => {
    event.preventDefault();
    const address = email.trim();
    if (!address || busy) return;
    setBusy(true);
    setError(null);
    clientStore.createOrgInvitation(orgId, { email: address, lang: currentLanguage() }).then(
      (answer) => {
        setBusy(false);
        setSent({ email: address, emailSent: answer.emailSent, link: signupLink(answer.token) });
        setEmail('');
        setReload((n) => n + 1);
      },
      (err: unknown) => {
        setBusy(false);
        setError(errorText(err));
      },
    );
  };

  return (
    <div className="card invite-colleague">
      <b>{translate('settings.inviteColleague')}</b>
      <p className="hint">{translate('settings.inviteColleagueHint', { org: orgName })}</p>
      <form className="row" onSubmit={submit}>
        <input
          className="input grow"
          type="email"
          required
          value={email}
          placeholder={translate('settings.inviteEmailPh')}
          onChange={(event) => setEmail(event.target.value)}
        />
        <button type="submit" className="btn primary" disabled={busy || !email.trim()}>
          {translate(busy ? 'common.wait' : 'dlg.sendInvite')}
        </button>
      </form>
      {error ? <p className="error">{error}</p> : null}
      {sent ? <InviteSentNote email={sent.email} emailSent={sent.emailSent} link={sent.link} /> : null}
      <PendingInvitations scope="organizations" id={orgId} reload={reload} />
    </div>
  );
}
