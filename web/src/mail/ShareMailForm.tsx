// Sharing a mailbox message into chats: the message in small, the chats to pick, a comment, and who
// will read it before it goes.
import { useMemo, useState } from 'react';
import { clientStore, useClientStore } from '../core/store/clientStore';
import { errorText, translate } from '../frame/i18n';
import { conversationTitle, foldText, sessionGuard } from '../frame/kit';
import { showToast } from '../frame/overlays';
import type { MailProvider } from '../frame/grid/paneKeys';
import { MailProviderIcon } from './ProviderIcons';
import { shortMailDate } from './mailFormat';
import { shareButtonText, togglePicked, whoSeesText, type MailboxItem } from './sharedMailRules';
import './sharedMail.css';

const LISTED = 80;
const COMMENT_MAX = 4000;

/** Chats the user can post in, searched by title; picked ones show as chips; at most 10. */
export function ChatPicker({ picked, setPicked, exclude }: { picked: string[]; setPicked: (next: string[]) => void; exclude?: string }) {
  const data = useClientStore((s) => s.data);
  const [query, setQuery] = useState('');
  const rows = useMemo(() => {
    if (!data) return [];
    const q = foldText(query.trim());
    return data.conversations
      .filter((c) => c.canPost && c.id !== exclude && (!q || foldText(conversationTitle(data, c)).includes(q)))
      .slice(0, LISTED);
  }, [data, query, exclude]);
  if (!data) return null;
  const workspaceName = (id: string | null | undefined) => (id ? data.workspaces?.find((w) => w.id === id)?.name : undefined) ?? translate('kind.direct');
  return (
    <div className="chat-picker">
      {picked.length > 0 ? (
        <div className="row chat-picker-chips">
          {picked.map((id) => {
            const chat = data.conversations.find((c) => c.id === id);
            return (
              <button key={id} type="button" className="chip" onClick={() => setPicked(togglePicked(picked, id))}>
                {chat ? conversationTitle(data, chat) : id} ×
              </button>
            );
          })}
        </div>
      ) : null}
      <input type="search" className="input" value={query} placeholder={translate('mail.pickChat')} aria-label={translate('mail.pickChat')} onChange={(e) => setQuery(e.target.value)} />
      <div className="chat-picker-list" role="list">
        {rows.map((c) => (
          <label key={c.id} className="row chat-picker-row" role="listitem">
            <input type="checkbox" checked={picked.includes(c.id)} onChange={() => setPicked(togglePicked(picked, c.id))} />
            <span className="grow">{conversationTitle(data, c)}</span>
            <span className="small muted">{workspaceName(c.workspaceId)}</span>
          </label>
        ))}
      </div>
    </div>
  );
}

export function WhoSeesNote({ picked }: { picked: string[] }) {
  const data = useClientStore((s) => s.data);
  const text = data ? whoSeesText(data, picked) : null;
  return text ? <p className="who-sees small">{text}</p> : null;
}

/** The dialog's two buttons: back (or cancel), and sharing into the picked chats, named by them. */
export function ShareActions({ picked, sending, backLabel, onBack, onShare }: { picked: string[]; sending: boolean; backLabel: string; onBack: () => void; onShare: () => void }) {
  const data = useClientStore((s) => s.data);
  return (
    <div className="row modal-actions">
      <button type="button" className="btn" onClick={onBack}>
        {backLabel}
      </button>
      <button type="button" className="btn primary" disabled={picked.length === 0 || sending} onClick={onShare}>
        {sending ? translate('mail.sharing') : data ? shareButtonText(data, picked) : translate('mail.share')}
      </button>
    </div>
  );
}

function MiniCard({ provider, item }: { provider: MailProvider; item: MailboxItem }) {
  const out = item.box === 'sent';
  const counterpart = out ? item.to?.[0] : item.from;
  return (
    <div className="mail-mini row">
      <MailProviderIcon provider={provider} size={18} />
      <span>{out ? '↗' : '↙'}</span>
      <div className="grow">
        <b>{item.subject || translate('mail.noSubject')}</b>
        <div className="small muted">
          {counterpart?.name || counterpart?.email || ''} · {shortMailDate(item.date)}
          {item.hasAttachments ? ' · 📎' : ''}
        </div>
      </div>
    </div>
  );
}

const doneTarget = (picked: string[], preselected: string | undefined) => (preselected && picked.includes(preselected) ? preselected : picked[0]);

export function ShareMailForm({ provider, item, conversationId, onDone, onBack }: { provider: MailProvider; item: MailboxItem; conversationId?: string; onDone: (conversationId: string) => void; onBack: () => void }) {
  const [picked, setPicked] = useState<string[]>(conversationId ? [conversationId] : []);
  const [comment, setComment] = useState('');
  const [sending, setSending] = useState(false);
  const share = () => {
    if (picked.length === 0 || sending) return;
    setSending(true);
    const sameSession = sessionGuard();
    const text = comment.trim();
    clientStore.shareMail({ provider, messageId: item.id, conversationIds: picked, ...(text ? { comment: text } : {}) }).then(
      () => {
        if (!sameSession()) return;
        showToast(picked.length > 1 ? translate('mail.sharedMany', { n: picked.length }) : translate('mail.shared'));
        onDone(doneTarget(picked, conversationId));
      },
      (error: unknown) => {
        if (!sameSession()) return;
        setSending(false);
        showToast(errorText(error));
      },
    );
  };
  return (
    <div className="share-mail-form">
      <MiniCard provider={provider} item={item} />
      <ChatPicker picked={picked} setPicked={setPicked} />
      <textarea className="input" rows={3} maxLength={COMMENT_MAX} value={comment} placeholder={translate('mail.commentPh')} onChange={(e) => setComment(e.target.value)} />
      <WhoSeesNote picked={picked} />
      <ShareActions picked={picked} sending={sending} backLabel={translate('common.back')} onBack={onBack} onShare={share} />
    </div>
  );
}
