// Inviting people into one group: a multi-use link with its join code, or e-mails one by one.
import { useRef, useState } from 'react';
import { clientStore, useClientStore } from '../core/store/clientStore';
import { currentLanguage, translate } from '../frame/i18n';
import { conversationTitle } from '../frame/kit';
import { Modal } from '../frame/overlays';
import { badEmails, parseEmailList, type ShareLink } from './invitationRules';
import { InviteRoleChooser, Segments, ShareInviteBox, useBusyRunner, type InviteRole } from './inviteParts';
import { workspacePlacement } from './workspacePlacement';

export function GroupInviteDialog({ conversationId, onClose }: { conversationId: string; onClose: () => void }) {
  const data = useClientStore((s) => s.data);
  const conv = data?.conversations.find((c) => c.id === conversationId);
  const ws = data?.workspaces?.find((w) => w.id === conv?.workspaceId);
  const homeOnly = ws?.isOrgHome === true;
  const [role, setRole] = useState<InviteRole>(homeOnly ? 'guest' : 'member');
  const [mode, setMode] = useState<'link' | 'email'>('link');
  const [link, setLink] = useState<ShareLink | null>(null);
  const [text, setText] = useState('');
  const [sentN, setSentN] = useState<number | null>(null);
  // Addresses already invited by a run that later failed: a retry resumes after them.
  const invited = useRef(new Set<string>());
  const { busy, error, setError, run } = useBusyRunner();
  if (!data || !conv || !ws) return null;
  const name = conversationTitle(data, conv);
  const emails = parseEmailList(text);
  const bad = badEmails(emails);
  const base = { role, conversationIds: [conv.id], history: 'all', lang: currentLanguage() };

  const makeLink = () =>
    run(async () => {
      const answer = await clientStore.createInvitation(ws.id, { ...base, multiUse: true, expiresInDays: 14 });
      setLink({ url: answer.url, code: answer.code ?? null, expiresAt: answer.expiresAt });
    });
  const send = () =>
    run(async () => {
      setSentN(null);
      // One after the other: a failure stops the run there, and the next try skips whoever already went out.
      for (const email of emails) {
        if (invited.current.has(email)) continue;
        await clientStore.createInvitation(ws.id, { ...base, email });
        invited.current.add(email);
      }
      invited.current.clear();
      setSentN(emails.length);
    });

  return (
    <Modal title={translate('groups.inviteTo', { name })} onClose={onClose}>
      {homeOnly ? (
        <p className="hint">{translate('groups.guestOnlyHint')}</p>
      ) : (
        <InviteRoleChooser
          role={role}
          companyName={workspacePlacement(data, ws).name}
          onChange={(next) => {
            setRole(next);
            setLink(null);
            invited.current.clear();
          }}
        />
      )}
      <Segments
        label={translate('invite.byLink')}
        value={mode}
        onChange={(next) => {
          setMode(next);
          setError(null);
        }}
        options={[
          ['link', translate('invite.byLink')],
          ['email', translate('invite.byEmail')],
        ]}
      />
      {mode === 'link' ? (
        link ? (
          <ShareInviteBox url={link.url} code={link.code} groupName={name} expiresAt={link.expiresAt} />
        ) : (
          <button type="button" className="btn primary" disabled={busy} onClick={() => void makeLink()}>
            {translate(busy ? 'common.wait' : 'invite.makeLink')}
          </button>
        )
      ) : (
        <>
          <label className="field">
            <span>{translate('invite.emails')}</span>
            <textarea className="input" rows={3} value={text} placeholder={translate('groups.emailsPh')} onChange={(event) => setText(event.target.value)} />
          </label>
          {bad.length > 0 ? <p className="error">{translate('groups.badEmails', { list: bad.join(', ') })}</p> : null}
          {sentN !== null ? <p role="status">{translate('invite.sentN', { n: sentN })}</p> : null}
          <button type="button" className="btn primary" disabled={busy || emails.length === 0 || bad.length > 0} onClick={() => void send()}>
            {translate(busy ? 'common.wait' : 'dlg.sendInvite')}
          </button>
        </>
      )}
      {error ? <p className="error">{error}</p> : null}
      <div className="modal-actions">
        <button type="button" className="btn" onClick={onClose}>
          {translate('common.done')}
        </button>
      </div>
    </Modal>
  );
}
