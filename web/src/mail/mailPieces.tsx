// Small pieces that the card and the drawer both show: plain text with outside links, the status pill,
// the source mark, and the comment sender.
import { useState, type KeyboardEvent } from 'react';
import type { SharedMail } from '../core/entities';
import { clientStore, useClientStore } from '../core/store/clientStore';
import { errorText } from '../frame/i18n';
import { showToast } from '../frame/overlays';
import { splitLinks } from '../frame/text/messageText';
import { MailProviderIcon, WhatsAppIcon } from './ProviderIcons';
import { mailWhenText, shortMailDate } from './mailFormat';
import { mailStatusText } from './sharedMailRules';
import { sessionGuard } from '../frame/kit';

const isWebAddress = (href: string) => /^https?:\/\//i.test(href);

/** Plain mail text with its links as outside anchors. */
export function MailPlainText({ text }: { text: string }) {
  return (
    <div className="mail-plain-text">
      {splitLinks(text).map((segment, index) =>
        'text' in segment ? (
          <span key={index}>{segment.text}</span>
        ) : isWebAddress(segment.href) ? (
          <a key={index} className="mail-link" href={segment.href} title={segment.href} target="_blank" rel="noopener noreferrer nofollow">
            {segment.label} ↗
          </a>
        ) : (
          <span key={index}>{segment.label}</span>
        ),
      )}
    </div>
  );
}

export function MailStatusPill({ email }: { email: SharedMail }) {
  const data = useClientStore((s) => s.data);
  if (!data) return null;
  return <span className={`pill mail-status is-${email.status ?? 'waiting'}`}>{mailStatusText(email, data, shortMailDate, mailWhenText)}</span>;
}

/** Enter sends, except while an input method is composing. */
export const sendsOnEnter = (event: KeyboardEvent, withShift = true) => event.key === 'Enter' && !event.nativeEvent.isComposing && (withShift || !event.shiftKey);

/** Sends a comment once at a time; clears the text only on success. */
export function useCommentSender(emailId: string) {
  const [text, setText] = useState('');
  const [sending, setSending] = useState(false);
  const send = () => {
    const body = text.trim();
    if (!body || sending) return;
    setSending(true);
    const sameSession = sessionGuard();
    clientStore.commentMail(emailId, body).then(
      () => {
        if (!sameSession()) return;
        setText('');
        setSending(false);
      },
      (error: unknown) => {
        if (!sameSession()) return;
        setSending(false);
        showToast(errorText(error));
      },
    );
  };
  return { text, setText, sending, send };
}

export function SourceMark({ provider, size = 22 }: { provider: SharedMail['provider']; size?: number }) {
  return provider === 'whatsapp' ? <WhatsAppIcon size={size} /> : <MailProviderIcon provider={provider} size={size} />;
}
