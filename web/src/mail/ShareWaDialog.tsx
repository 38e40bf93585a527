// Bringing one or several WhatsApp messages into conversations: the messages in small, the chats to
// pick, a comment, and who will read them.
import { useState } from 'react';
import type { WaMessage } from '../core/entities';
import { clientStore } from '../core/store/clientStore';
import { errorText, translate } from '../frame/i18n';
import { Modal, showToast } from '../frame/overlays';
import { navigate } from '../frame/router';
import { shortMailDate } from './mailFormat';
import { ChatPicker, ShareActions, WhoSeesNote } from './ShareMailForm';
import { waAuthorName } from './waChatRules';
import { waVisibilityGuard } from '../frame/privacy/waPrivacyGuard';
import './sharedMail.css';

const COMMENT_MAX = 4000;
const PREVIEWED = 4;

interface ShareWaDialogProps {
  accountId: string;
  jid: string;
  message?: WaMessage;
  messages?: readonly WaMessage[];
  chatName: string;
  isGroup: boolean;
  onClose: () => void;
  onDone?: () => void;
}

function Preview({ list, chatName, isGroup }: { list: readonly WaMessage[]; chatName: string; isGroup: boolean }) {
  if (list.length > 1) {
    return (
      <div className="wa-share-preview">
        <b>
          {isGroup ? '👥 ' : ''}
          {chatName}
        </b>{' '}
        <span className="small muted">{translate('wa.nMessages', { n: list.length })}</span>
        {list.slice(0, PREVIEWED).map((m) => (
          <div key={m.id} className="small">
            <b>{waAuthorName(m)}</b>: {(m.body ?? '').slice(0, 160) || '📎'}
          </div>
        ))}
        {list.length > PREVIEWED ? <div className="small muted">+{list.length - PREVIEWED}</div> : null}
      </div>
    );
  }
  const m = list[0];
  return (
    <div className="wa-share-preview">
      <b>{chatName}</b>
      <div className="small muted">
        {waAuthorName(m)} · {shortMailDate(m.sentAt)}
      </div>
      <blockquote className="wa-quote">{(m.body ?? '').slice(0, 400)}</blockquote>
    </div>
  );
}

export function ShareWaDialog({ accountId, jid, message, messages, chatName, isGroup, onClose, onDone }: ShareWaDialogProps) {
  const list = messages ?? (message ? [message] : []);
  const [picked, setPicked] = useState<string[]>([]);
  const [comment, setComment] = useState('');
  const [sending, setSending] = useState(false);
  if (list.length === 0) return null;
  const several = list.length > 1;

  const share = () => {
    if (picked.length === 0 || sending) return;
    const ok = waVisibilityGuard(accountId, jid);
    const text = comment.trim();
    const chosen = picked;
    setSending(true);
    clientStore
      .shareWhatsApp({
        accountId,
        jid,
        ...(several ? { messageIds: list.map((m) => m.id) } : { messageId: list[0].id }),
        conversationIds: chosen,
        ...(text ? { comment: text } : {}),
      })
      .then(
        () => {
          if (!ok()) return;
          const first = chosen[0];
          showToast(chosen.length > 1 ? translate('mail.sharedMany', { n: chosen.length }) : translate('mail.shared'), {
            label: translate('lin.open'),
            run: () => navigate(`/c/${first}`),
          });
          onDone?.();
          onClose();
        },
        (error: unknown) => {
          if (!ok()) return;
          setSending(false);
          showToast(errorText(error));
        },
      );
  };

  return (
    <Modal title={several ? translate('wa.bringTitleN', { n: list.length }) : translate('wa.bringTitle')} onClose={onClose}>
      <div className="share-mail-form wa-share">
        <Preview list={list} chatName={chatName} isGroup={isGroup} />
        <ChatPicker picked={picked} setPicked={setPicked} />
        <textarea className="input" rows={2} maxLength={COMMENT_MAX} value={comment} placeholder={translate('wa.commentPh')} onChange={(e) => setComment(e.target.value)} />
        <WhoSeesNote picked={picked} />
        <ShareActions picked={picked} sending={sending} backLabel={translate('common.cancel')} onBack={onClose} onShare={share} />
      </div>
    </Modal>
  );
}
