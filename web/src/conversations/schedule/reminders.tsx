// Personal reminders about a conversation or a message: the dialog that sets one at any time, their cards and lists.
import './schedule.css';
import { useEffect, useState } from 'react';
import type { Conversation, Message, Reminder } from '../../core/entities';
import { cutCodeUnits } from '../../core/helpers';
import { clientStore, useClientStore } from '../../core/store/clientStore';
import { errorText, translate } from '../../frame/i18n';
import { conversationTitle } from '../../frame/kit';
import { Modal, showToast } from '../../frame/overlays';
import { navigate } from '../../frame/router';
import { formatWhen } from '../../frame/text/scheduleTimes';
import { localMinuteKey } from '../../core/calendarKeys';
import { createMessageReminder } from './createReminder';
import { bodyNote, reminderText } from './reminderText';

const MAX_NOTE = 300;
const HOUR = 3_600_000;
const TICK_MS = 30_000;

const failToast = (error: unknown) => showToast(errorText(error));

/** Where the dialog's time field starts: 09:00 of a given day, else an hour from now. */
export function reminderStart(defaultDate: string | undefined, now = new Date()): string {
  const day = defaultDate && /^\d{4}-\d{2}-\d{2}$/.test(defaultDate) ? defaultDate : null;
  return day ? `${day}T09:00` : localMinuteKey(new Date(now.getTime() + HOUR));
}

export function ReminderDialog({ conv, message, defaultNote, defaultDate, onClose }: { conv: Conversation; message?: Message | null; defaultNote?: string; defaultDate?: string; onClose: () => void }) {
  const data = useClientStore((s) => s.data);
  const [when, setWhen] = useState(() => reminderStart(defaultDate));
  const [note, setNote] = useState(() => (defaultNote ? cutCodeUnits(defaultNote, MAX_NOTE) : bodyNote(message)));
  const at = new Date(when);
  const save = () => {
    if (Number.isNaN(at.getTime())) return;
    void createMessageReminder(conv.id, at, message?.id, note.trim() || null);
    onClose();
  };
  return (
    <Modal title={translate('rem.custom')} onClose={onClose}>
      <p className="hint">{translate('rem.about', { name: data ? conversationTitle(data, conv) : '' })}</p>
      <label className="field">
        <span>{translate('rem.when')}</span>
        <input className="input" type="datetime-local" required value={when} onChange={(event) => setWhen(event.target.value)} />
      </label>
      <label className="field">
        <span>{translate('rem.note')}</span>
        <textarea className="input" rows={3} maxLength={MAX_NOTE} value={note} onChange={(event) => setNote(event.target.value)} />
      </label>
      <div className="modal-actions">
        <button type="button" className="btn" onClick={onClose}>
          {translate('common.cancel')}
        </button>
        <button type="button" className="btn primary" disabled={!when || Number.isNaN(at.getTime())} onClick={save}>
          {translate('rem.save')}
        </button>
      </div>
    </Modal>
  );
}

/** The current time, moved on every half minute so cards turn due on their own. */
export function useTicking(ms = TICK_MS): number {
  const [now, setNow] = useState(() => Date.now());
  useEffect(() => {
    const timer = setInterval(() => setNow(Date.now()), ms);
    return () => clearInterval(timer);
  }, [ms]);
  return now;
}

export function ReminderRow({ r, now }: { r: Reminder; now: number }) {
  const data = useClientStore((s) => s.data);
  const conversation = data?.conversations.find((c) => c.id === r.conversationId);
  const title = data && conversation ? conversationTitle(data, conversation) : '';
  const text = reminderText(r, useClientStore((s) => s.conversations[r.conversationId]?.messages));
  const due = Date.parse(r.remindAt) <= now;
  const to = `/c/${r.conversationId}${r.messageSeq ? `?m=${r.messageSeq}` : ''}`;
  return (
    <div className={`rem-card${due ? ' is-due' : ''}`} data-rid={r.id}>
      <span aria-hidden="true">⏰</span>
      <button type="button" className="rem-open grow" onClick={() => navigate(to)}>
        <b>{text || title}</b>
        <span className="small muted">{text ? `${title} · ${formatWhen(new Date(r.remindAt))}` : formatWhen(new Date(r.remindAt))}</span>
      </button>
      {due ? (
        <button type="button" className="btn" onClick={() => clientStore.snoozeReminder(r.id, new Date(Date.now() + HOUR).toISOString()).catch(failToast)}>
          {translate('rem.snooze')}
        </button>
      ) : null}
      <button type="button" className="btn" onClick={() => clientStore.completeReminder(r.id).catch(failToast)}>
        {translate('rem.done')}
      </button>
    </div>
  );
}

/** Reminders still open about conversations this account is in. */
export function useKnownReminders(): Reminder[] {
  const reminders = useClientStore((s) => s.reminders);
  const conversations = useClientStore((s) => s.data?.conversations);
  const known = new Set((conversations ?? []).map((c) => c.id));
  return reminders.filter((r) => !r.doneAt && known.has(r.conversationId)).sort((a, b) => Date.parse(a.remindAt) - Date.parse(b.remindAt));
}

const UPCOMING_SHOWN = 4;

/** The home screen's reminders: every due one, then the next few; cards turn due as their time comes. */
export function RemindersPanel() {
  const now = useTicking();
  const known = useKnownReminders();
  const due = known.filter((r) => Date.parse(r.remindAt) <= now);
  const upcoming = known.filter((r) => Date.parse(r.remindAt) > now).slice(0, UPCOMING_SHOWN);
  return (
    <section className="today-section rem-panel">
      <h2>{translate('rem.title')}</h2>
      {due.length + upcoming.length === 0 ? <p className="muted">{translate('rem.empty')}</p> : null}
      {[...due, ...upcoming].map((r) => (
        <ReminderRow key={r.id} r={r} now={now} />
      ))}
    </section>
  );
}
