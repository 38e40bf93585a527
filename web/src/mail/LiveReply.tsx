// Answering a mailbox message straight from where it is read: the preview's box and the pane's box.
import { useRef, useState } from 'react';
import { clientStore } from '../core/store/clientStore';
import { errorText, translate, useLanguage } from '../frame/i18n';
import { showToast } from '../frame/overlays';
import { addressName, type MailAddress } from './mailFormat';
import './mailReply.css';

/** The fields of a mailbox message a reply reads. */
export interface RepliedMessage {
  box?: string;
  from?: MailAddress | null;
  to?: MailAddress[];
}

/** Who a live reply goes to: the recipients of a sent message, else its sender. */
export function liveRecipients(m: RepliedMessage): MailAddress[] {
  if (m.box === 'sent') return m.to ?? [];
  return m.from ? [m.from] : [];
}

interface LiveReplyProps {
  provider: string;
  id: string;
  m: RepliedMessage;
  /** The pane's box: always open-able, recipients only when known, Ctrl+Enter sends, cancel empties. */
  inPane: boolean;
  onSent?: () => void;
}

function LiveReply({ provider, id, m, inPane, onSent }: LiveReplyProps) {
  useLanguage();
  const [open, setOpen] = useState(false);
  const [text, setText] = useState('');
  const [sending, setSending] = useState(false);
  const busy = useRef(false);
  const recipients = liveRecipients(m);
  const names = recipients.map(addressName).join(', ');

  const send = async () => {
    if (busy.current || !text.trim()) return;
    busy.current = true;
    setSending(true);
    try {
      await clientStore.replyLiveMail(provider, id, { body: text.trim() });
      showToast(translate('grid.replySent'));
      setText('');
      setOpen(false);
      onSent?.();
    } catch (err) {
      showToast(errorText(err));
    } finally {
      busy.current = false;
      setSending(false);
    }
  };

  if (!open) {
    return (
      <div className="live-reply row">
        <button type="button" className="btn small" disabled={!inPane && recipients.length === 0} onClick={() => setOpen(true)}>
          {translate('grid.replyOpen')}
        </button>
      </div>
    );
  }
  return (
    <div className="live-reply stack">
      {!inPane || recipients.length > 0 ? <p className="small muted">{translate('grid.replyTo', { to: names })}</p> : null}
      <textarea
        className="input mail-reply-text"
        rows={5}
        maxLength={20000}
        autoFocus
        value={text}
        placeholder={translate('grid.replyPh')}
        onChange={(event) => setText(event.target.value)}
        onKeyDown={(event) => {
          if (inPane && event.key === 'Enter' && (event.ctrlKey || event.metaKey)) {
            event.preventDefault();
            void send();
          }
        }}
      />
      <div className="row end">
        <button
          type="button"
          className="btn"
          onClick={() => {
            setOpen(false);
            if (inPane) setText('');
          }}
        >
          {translate('common.cancel')}
        </button>
        <button type="button" className="btn primary" disabled={!text.trim() || sending} onClick={() => void send()}>
          {translate(sending ? 'grid.replySending' : 'grid.replySend')}
        </button>
      </div>
    </div>
  );
}

/** The live reply of the mailbox preview; `onSent` lets the preview forget the lists it showed. */
export function MailReplyBox(props: { provider: string; id: string; m: RepliedMessage; onSent?: () => void }) {
  return <LiveReply {...props} inPane={false} />;
}

/** The live reply of the mail pane. */
export function PaneLiveReply(props: { provider: string; id: string; m: RepliedMessage }) {
  return <LiveReply {...props} inPane />;
}
