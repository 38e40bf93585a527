// The reply of a shared mail, sent through the mailbox of whoever shared it: copies, files from the
// chat, a draft written by qx, now or at a chosen time. The text is kept in this browser until it goes,
// so closing the drawer loses nothing.
import { useMemo, useRef, useState } from 'react';
import type { SharedMail } from '../core/entities';
import { clientStore, useClientStore } from '../core/store/clientStore';
import { currentLanguage, errorText, translate, useLanguage } from '../frame/i18n';
import { firstName, personById, readKey, writeKey, mailSizeText } from '../frame/kit';
import { openContextMenu, showToast } from '../frame/overlays';
import { whenPresets } from '../frame/text/scheduleTimes';
import { addressName, mailWhenText, providerName } from './mailFormat';
import { chatFiles, defaultCopies, MOST_FILES, parseCopies, replyRecipients } from './mailReplyRules';
import './mailReply.css';
import { localMinuteKey } from '../core/calendarKeys';

const MIN_AHEAD_MS = 60_000;
const draftKey = (id: string) => `tolmur:mail-draft:${id}`;

const readDraft = (id: string) => readKey(draftKey(id)) ?? '';
const writeDraft = (id: string, text: string) => writeKey(draftKey(id), text || null);


export function MailReplyForm({ email, onSent }: { email: SharedMail; onSent: () => void }) {
  useLanguage();
  const data = useClientStore((s) => s.data);
  const messages = useClientStore((s) => s.conversations[email.conversationId]?.messages);
  const [copies, setCopies] = useState(() => defaultCopies(email));
  const [text, setText] = useState(() => readDraft(email.id));
  const [picked, setPicked] = useState<string[]>([]);
  const [drafting, setDrafting] = useState(false);
  const [sending, setSending] = useState(false);
  const [picking, setPicking] = useState(false);
  const [when, setWhen] = useState('');
  const busyRef = useRef(false);
  const menuButton = useRef<HTMLButtonElement>(null);
  const files = useMemo(() => chatFiles(messages ?? []), [messages]);
  const copyList = parseCopies(copies);
  const busy = drafting || sending;
  const canSend = text.trim() !== '' && !busy && copyList.valid;

  const change = (value: string) => {
    setText(value);
    writeDraft(email.id, value);
  };

  const draft = async () => {
    if (busyRef.current) return;
    busyRef.current = true;
    setDrafting(true);
    try {
      change(await clientStore.draftMailReply(email.id, currentLanguage()));
    } catch (err) {
      showToast(errorText(err));
    } finally {
      busyRef.current = false;
      setDrafting(false);
    }
  };

  const send = async (at?: Date) => {
    if (!canSend || busyRef.current) return;
    busyRef.current = true;
    setSending(true);
    try {
      await clientStore.replyMail(email.id, {
        body: text.trim(),
        cc: copyList.list,
        attachmentIds: picked,
        ...(at ? { sendAt: at.toISOString() } : {}),
        notifyChat: true,
      });
      writeDraft(email.id, '');
      showToast(at ? translate('mail.scheduledToast', { when: mailWhenText(at.toISOString()) }) : translate('mail.sentToast'));
      onSent();
    } catch (err) {
      showToast(errorText(err));
    } finally {
      busyRef.current = false;
      setSending(false);
    }
  };

  const openSchedule = () => {
    const box = menuButton.current!.getBoundingClientRect();
    openContextMenu(box.left - 160, box.top - 8, [
      ...whenPresets()
        .filter((preset) => preset.key !== '20m')
        .map((preset) => ({ label: preset.label, icon: '🕒', onSelect: () => void send(preset.date) })),
      { divider: true },
      { label: translate('mail.pickTime'), icon: '📅', onSelect: () => setPicking(true) },
    ]);
  };

  const recipients = replyRecipients(email).map(addressName);
  const chosen = when ? new Date(when) : null;
  const toggle = (id: string, on: boolean) =>
    setPicked((list) => (on ? (list.length >= MOST_FILES || list.includes(id) ? list : [...list, id]) : list.filter((x) => x !== id)));
  const authorFirstName = (id: string | null) => firstName(personById(data!, id)?.name);

  return (
    <div className="mail-reply-form stack">
      <p className="small muted">{`${translate('mail.meta.to')}: ${recipients.join(', ')} · ${translate('mail.from')}: ${email.accountEmail ?? ''}`}</p>
      <label className="field mail-reply-cc">
        <span>CC </span>
        <input className="input" value={copies} placeholder={translate('mail.ccPh')} onChange={(event) => setCopies(event.target.value)} />
      </label>
      {copyList.valid ? null : (
        <p className="error-line" role="alert">
          {translate('mail.badCc')}
        </p>
      )}
      <textarea
        className="input mail-reply-text"
        rows={6}
        maxLength={20000}
        autoFocus
        value={text}
        placeholder={translate('mail.replyPh')}
        onChange={(event) => change(event.target.value)}
      />
      <div className="row mail-reply-qx">
        <button type="button" className="btn small" disabled={busy} onClick={() => void draft()}>
          {`✨ ${translate(drafting ? 'mail.qxWorking' : 'mail.qx')}`}
        </button>
        <span className="small muted">{email.commentCount ? translate('mail.qxHint', { n: email.commentCount }) : translate('mail.qxHintNone')}</span>
      </div>
      {files.length > 0 ? (
        <details className="mail-reply-files">
          <summary>{`📎 ${picked.length ? translate('mail.attachN', { n: picked.length }) : translate('mail.attachFromChat')}`}</summary>
          {files.map(({ attachment, authorId }) => (
            <label key={attachment.id} className="row mail-reply-file">
              <input type="checkbox" checked={picked.includes(attachment.id)} onChange={(event) => toggle(attachment.id, event.target.checked)} />
              <span>{`${attachment.name} · ${mailSizeText(attachment.sizeBytes ?? 0)} · ${authorFirstName(authorId)}`}</span>
            </label>
          ))}
        </details>
      ) : null}
      {picking ? (
        <div className="row mail-reply-when">
          <input
            className="input"
            type="datetime-local"
            aria-label={translate('mail.pickTime')}
            min={localMinuteKey(new Date(Date.now() + MIN_AHEAD_MS))}
            value={when}
            onChange={(event) => setWhen(event.target.value)}
          />
          <button type="button" className="btn small" disabled={!chosen || !(chosen.getTime() > Date.now()) || !text.trim() || busy} onClick={() => chosen && void send(chosen)}>
            {translate('mail.schedule')}
          </button>
        </div>
      ) : null}
      <div className="row mail-reply-foot">
        <span className="grow small muted">{translate('mail.sentVia', { name: providerName(email.provider) })}</span>
        <span className="split-btn">
          <button type="button" className="btn primary" disabled={!canSend} onClick={() => void send()}>
            {translate(sending ? 'mail.sending' : 'mail.send')}
          </button>
          <button ref={menuButton} type="button" className="btn primary" aria-label={translate('mail.scheduleMenu')} disabled={!canSend} onClick={openSchedule}>
            ▾
          </button>
        </span>
      </div>
    </div>
  );
}
