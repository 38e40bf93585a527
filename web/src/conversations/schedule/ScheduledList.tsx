// Scheduled messages as cards and lists.
import './schedule.css';
import { useState } from 'react';
import { cutCodeUnits } from '../../core/helpers';
import type { ScheduledMessage } from '../../core/entities';
import { clientStore, useClientStore } from '../../core/store/clientStore';
import { errorText, translate } from '../../frame/i18n';
import { conversationTitle } from '../../frame/kit';
import { showToast } from '../../frame/overlays';
import { AppLink } from '../../frame/screens/ScreenPage';
import { maxTextChars } from '../composer/composerText';
import { openScheduleMenu } from '../composer/scheduleMenu';
import { formatSendTime } from '../../frame/text/scheduleTimes';

const CARD_CHARS = 400;
const UNDO_LEAD_MS = 120_000;

/** The card text: whitespace collapsed, cut with an ellipsis. */
export function cardText(body: string): string {
  const flat = body.replace(/\s+/g, ' ').trim();
  return flat.length > CARD_CHARS ? `${cutCodeUnits(flat, CARD_CHARS - 1)}…` : flat;
}

const failToast = (error: unknown) => showToast(errorText(error));

function cancelWithUndo(s: ScheduledMessage): void {
  clientStore.cancelScheduled(s.id).then(() => {
    showToast(translate('sched.cancelled'), {
      label: translate('issue.undo'),
      run: () => {
        const sendAt = new Date(Math.max(Date.parse(s.sendAt), Date.now() + UNDO_LEAD_MS)).toISOString();
        clientStore.scheduleMessage(s.conversationId, { body: s.body, sendAt, mentions: s.mentions ?? [], replyTo: s.replyTo ?? null }).catch(failToast);
      },
    });
  }, failToast);
}

export function ScheduledRow({ s, showWhere }: { s: ScheduledMessage; showWhere: boolean }) {
  const data = useClientStore((st) => st.data);
  const [editing, setEditing] = useState<string | null>(null);
  const failed = s.status === 'failed';
  const conversation = data?.conversations.find((c) => c.id === s.conversationId);
  const move = (button: HTMLElement) =>
    openScheduleMenu(button, (at) => {
      const sendAt = at.toISOString();
      clientStore.updateScheduled(s.id, { sendAt }).then(() => showToast(translate('sched.moved', { when: formatSendTime(sendAt) })), failToast);
    });
  const save = () => {
    if (editing === null || !editing.trim()) return;
    clientStore.updateScheduled(s.id, { body: editing.trim() }).then(() => setEditing(null), failToast);
  };
  return (
    <div className={`sched-card${failed ? ' is-failed' : ''}`} data-sid={s.id}>
      <div className="sched-head small">
        {failed ? `⚠ ${translate('sched.failed')}` : `🕒 ${formatSendTime(s.sendAt)}`}
        {showWhere && data && conversation ? (
          <>
            {' · '}
            <AppLink to={`/c/${s.conversationId}`}>{conversationTitle(data, conversation)}</AppLink>
          </>
        ) : null}
      </div>
      {editing === null ? (
        <div className="sched-body">{cardText(s.body)}</div>
      ) : (
        <div className="sched-edit">
          <textarea className="input" rows={3} maxLength={maxTextChars} value={editing} onChange={(event) => setEditing(event.target.value)} />
          <div className="row">
            <button type="button" className="btn primary" disabled={!editing.trim()} onClick={save}>
              {translate('sched.save')}
            </button>
            <button type="button" className="btn" onClick={() => setEditing(null)}>
              {translate('common.cancel')}
            </button>
          </div>
        </div>
      )}
      {failed && s.error ? <div className="error small">{s.error}</div> : null}
      <div className="sched-actions row">
        <button type="button" className="link-btn" onClick={() => clientStore.sendScheduledNow(s.id).then(() => showToast(translate('sched.sentNow')), failToast)}>
          {'➤ '}
          {translate('sched.sendNow')}
        </button>
        <button type="button" className="link-btn" onClick={(event) => move(event.currentTarget)}>
          {'🕒 '}
          {translate(failed ? 'sched.retryLater' : 'sched.change')}
        </button>
        <button type="button" className="link-btn" onClick={() => setEditing(s.body)}>
          {'✎ '}
          {translate('sched.edit')}
        </button>
        <button type="button" className="link-btn muted" onClick={() => cancelWithUndo(s)}>
          {translate('sched.cancel')}
        </button>
      </div>
    </div>
  );
}

export function ScheduledList({ conversationId }: { conversationId?: string }) {
  const scheduled = useClientStore((s) => s.scheduled);
  const shown = conversationId ? scheduled.filter((s) => s.conversationId === conversationId) : scheduled;
  if (shown.length === 0) return <p className="empty">{translate('sched.empty')}</p>;
  return (
    <div className="sched-list">
      {shown.map((s) => (
        <ScheduledRow key={s.id} s={s} showWhere={!conversationId} />
      ))}
    </div>
  );
}
