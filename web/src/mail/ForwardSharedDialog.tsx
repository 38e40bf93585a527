// A shared mail or WhatsApp item brought from its chat into others, with a comment for their members.
import { useRef, useState } from 'react';
import { clientStore, useClientStore } from '../core/store/clientStore';
import { errorText, translate, useLanguage } from '../frame/i18n';
import { Modal, showToast } from '../frame/overlays';
import { navigate } from '../frame/router';
import { SourceIcon } from './ProviderIcons';
import { ChatPicker, WhoSeesNote } from './ShareMailForm';
import { shareButtonText } from './sharedMailRules';
import './sharedMail.css';

export function ForwardSharedDialog({ emailId, onClose }: { emailId: string; onClose: () => void }) {
  useLanguage();
  const data = useClientStore((s) => s.data);
  const email = useClientStore((s) => s.mails[emailId]);
  const [picked, setPicked] = useState<string[]>([]);
  const [comment, setComment] = useState('');
  const [sending, setSending] = useState(false);
  const busy = useRef(false);

  const forward = async () => {
    if (busy.current || picked.length === 0) return;
    busy.current = true;
    setSending(true);
    const chats = picked;
    try {
      await clientStore.forwardShared(emailId, chats, comment.trim() || undefined);
      showToast(chats.length > 1 ? translate('mail.sharedMany', { n: chats.length }) : translate('mail.shared'), {
        label: translate('lin.open'),
        run: () => navigate(`/c/${chats[0]}`),
      });
      onClose();
    } catch (err) {
      showToast(errorText(err));
    } finally {
      busy.current = false;
      setSending(false);
    }
  };

  const title = email?.provider === 'whatsapp' ? email.wa?.chatName || email.subject : email?.subject;
  return (
    <Modal title={translate('card.forwardTitle')} onClose={onClose}>
      <div className="forward-shared stack">
        {email ? (
          <div className="mail-mini row">
            <SourceIcon provider={email.provider} size={18} />
            <div className="grow">
              <b>{title || translate('mail.noSubject')}</b>
              <div className="small muted">{email.snippet ?? ''}</div>
            </div>
          </div>
        ) : null}
        <ChatPicker picked={picked} setPicked={setPicked} exclude={email?.conversationId} />
        <textarea className="input" rows={2} maxLength={4000} value={comment} placeholder={translate('mail.commentPh')} onChange={(event) => setComment(event.target.value)} />
        <WhoSeesNote picked={picked} />
        <div className="row modal-actions">
          <button type="button" className="btn" onClick={onClose}>
            {translate('common.cancel')}
          </button>
          <button type="button" className="btn primary" disabled={picked.length === 0 || sending} onClick={() => void forward()}>
            {sending ? translate('mail.sharing') : data ? shareButtonText(data, picked) : translate('mail.share')}
          </button>
        </div>
      </div>
    </Modal>
  );
}
