// The invitations of an organization or workspace that nobody has used yet, with resend and revoke.
import { useCallback, useEffect, useState } from 'react';
import { clientStore } from '../core/store/clientStore';
import type { InvitationScope } from '../core/store/adminRequests';
import { currentLocale, errorText, translate } from '../frame/i18n';
import { conversationInvitations, type ScopedInvitation } from './invitationRules';

interface PendingInvitation {
  id: string;
  email: string | null;
  invitedByName: string | null;
  emailStatus: string | null;
  emailSentAt: string | null;
  expired: boolean;
  sendCount: number;
  canManage: boolean;
}

function statusLine(inv: PendingInvitation): { text: string; bad: boolean } {
  const times = inv.sendCount > 1 ? ` · ${translate('inv.times', { n: inv.sendCount })}` : '';
  if (inv.expired) return { text: translate('inv.expired') + times, bad: true };
  if (!inv.email) return { text: translate('inv.linkOnly'), bad: false };
  if (inv.emailStatus === 'sent' && inv.emailSentAt) {
    const date = new Intl.DateTimeFormat(currentLocale(), { day: 'numeric', month: 'short', hour: '2-digit', minute: '2-digit' }).format(new Date(inv.emailSentAt));
    return { text: translate('inv.sentAt', { date }) + times, bad: false };
  }
  return { text: translate('inv.notSent') + times, bad: true };
}

/** The shorter line of the add-people dialog: who sent it, or that it did not go out. */
function compactLine(inv: PendingInvitation): { text: string; bad: boolean } {
  if (inv.expired) return { text: translate('inv.expired'), bad: true };
  if (inv.emailStatus === 'sent') return { text: translate('inv.by', { name: inv.invitedByName ?? '' }), bad: false };
  return { text: translate('inv.notSent'), bad: true };
}

interface PendingRowProps {
  scope: InvitationScope;
  id: string;
  inv: PendingInvitation;
  reload: () => void;
  compact?: boolean;
}

function PendingRow({ scope, id, inv, reload, compact = false }: PendingRowProps) {
  const [busy, setBusy] = useState(false);
  const [note, setNote] = useState<{ text: string; bad: boolean } | null>(null);
  const email = inv.email ?? '';
  const act = (work: () => Promise<{ text: string; bad: boolean } | null>) => {
    setBusy(true);
    setNote(null);
    work().then(
      (done) => {
        setBusy(false);
        setNote(done);
        reload();
      },
      (err: unknown) => {
        setBusy(false);
        setNote({ text: errorText(err), bad: true });
      },
    );
  };
  const resend = () =>
    act(async () => {
      const answer = await clientStore.resendInvitation(scope, id, inv.id);
      return answer.emailSent ? { text: translate('inv.resent'), bad: false } : { text: translate('dlg.emailFailed', { email }), bad: true };
    });
  const revoke = () => {
    if (!window.confirm(translate('inv.revokeConfirm', { email }))) return;
    act(async () => {
      await clientStore.revokeInvitation(scope, id, inv.id);
      return null;
    });
  };
  const status = compact ? compactLine(inv) : statusLine(inv);
  return (
    <li className="card pending-invitation" data-invitation={inv.id}>
      <div>
        {email || translate('inv.byLink')}
        {!compact && inv.invitedByName ? ` · ${translate('inv.by', { name: inv.invitedByName })}` : ''}
      </div>
      <div className={status.bad ? 'small error' : 'small muted'}>{status.text}</div>
      {inv.canManage ? (
        <div className="row">
          {email ? (
            <button type="button" className="btn small" disabled={busy} onClick={resend}>
              {translate(compact ? 'add.resend' : 'inv.resend')}
            </button>
          ) : null}
          <button type="button" className="btn small" disabled={busy} onClick={revoke}>
            {translate(compact ? 'add.revoke' : 'inv.revoke')}
          </button>
        </div>
      ) : null}
      {note ? <div className={note.bad ? 'small error' : 'small muted'}>{note.text}</div> : null}
    </li>
  );
}

export function PendingInvitations({ scope, id, reload = 0 }: { scope: InvitationScope; id: string; reload?: number }) {
  const [list, setList] = useState<PendingInvitation[]>([]);
  const load = useCallback(() => {
    clientStore.listInvitations(scope, id).then(
      (items) => setList(items as PendingInvitation[]),
      () => setList([]),
    );
  }, [scope, id]);
  useEffect(load, [load, reload]);
  if (list.length === 0) return null;
  return (
    <div className="pending-invitations">
      <div className="eyebrow">
        {translate('inv.pending')} · {list.length}
      </div>
      <ul className="list">
        {list.map((inv) => (
          <PendingRow key={inv.id} scope={scope} id={id} inv={inv} reload={load} />
        ))}
      </ul>
    </div>
  );
}

interface ConversationPendingProps {
  conversationId: string;
  workspaceId: string;
  orgId: string | null;
  reload?: number;
}

/** The invitations into one conversation, from the workspace and, when given, my organization. */
export function ConversationPendingInvitations({ conversationId, workspaceId, orgId, reload = 0 }: ConversationPendingProps) {
  const [list, setList] = useState<ScopedInvitation[]>([]);
  const load = useCallback(() => {
    const scopes: [InvitationScope, string][] = [['workspaces', workspaceId], ...(orgId ? [['organizations', orgId] as [InvitationScope, string]] : [])];
    void Promise.all(
      scopes.map(([scope, id]) =>
        clientStore.listInvitations(scope, id).then(
          (items) => ({ scope, id, items: items as ScopedInvitation[] }),
          () => ({ scope, id, items: [] }),
        ),
      ),
    ).then((lists) => setList(conversationInvitations(conversationId, lists)));
  }, [conversationId, workspaceId, orgId]);
  useEffect(load, [load, reload]);
  if (list.length === 0) return null;
  return (
    <details className="pending-invitations" open>
      <summary className="eyebrow">{translate('add.pendingN', { n: list.length })}</summary>
      <ul className="list">
        {list.map((inv) => (
          <PendingRow key={inv.id} scope={inv.scope} id={inv.scopeId} inv={inv as ScopedInvitation & PendingInvitation} reload={load} compact />
        ))}
      </ul>
    </details>
  );
}
