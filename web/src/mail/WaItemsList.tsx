// The WhatsApp side of a shared card: the chat it came from, who wrote it, and the messages of a batch.
import { useState } from 'react';
import type { Attachment, SharedMail, SharedWaItem } from '../core/entities';
import { useClientStore } from '../core/store/clientStore';
import { translate } from '../frame/i18n';
import { firstName, personById } from '../frame/kit';
import { navigate } from '../frame/router';
import { AttachmentsView } from '../files';
import { shortMailDate } from './mailFormat';
import { openSharedMail } from './openSharedMail';

const BATCH_SHOWN = 8;
const hourOf = (iso: string) => new Date(iso).toLocaleTimeString(undefined, { hour: 'numeric', minute: '2-digit' });

export function WaItemsList({ items, files }: { items: readonly SharedWaItem[]; files: readonly Attachment[] }) {
  const [all, setAll] = useState(false);
  const shown = all ? items : items.slice(0, BATCH_SHOWN);
  return (
    <div className="wa-items">
      {shown.map((item, index) => {
        const file = item.attachmentId ? files.find((f) => f.id === item.attachmentId) : undefined;
        return (
          <div key={item.waMessageId ?? index} className="wa-item">
            <div className="small muted">
              {item.fromMe ? translate('common.youShort') : item.author || translate('wa.someone')}
              {item.sentAt ? ` · ${hourOf(item.sentAt)}` : ''}
            </div>
            {item.text ? <div>{item.text}</div> : null}
            {file ? <AttachmentsView list={[file]} /> : null}
          </div>
        );
      })}
      {items.length > BATCH_SHOWN ? (
        <button type="button" className="link-btn small" onClick={() => setAll(!all)}>
          {all ? `▴ ${translate('wa.seeLess')}` : `▾ ${translate('wa.seeAll', { n: items.length })}`}
        </button>
      ) : null}
    </div>
  );
}

/** Kind, chat and author lines, then the batch or the one quoted message with its files. */
export function WaCardBody({ email }: { email: SharedMail }) {
  const data = useClientStore((s) => s.data);
  const wa = email.wa;
  const items = wa?.items ?? [];
  const files = email.tolmurAttachments ?? [];
  const first = items[0];
  let author = '';
  if (email.direction === 'out') author = email.sharedBy === data?.me.id ? translate('common.youShort') : firstName(data ? personById(data, email.sharedBy ?? '')?.name : '');
  else author = email.from?.name || translate('wa.someone');
  return (
    <>
      <div className="mail-kind small muted">
        WhatsApp{wa?.accountKind === 'business' ? ' Business' : ''} · {wa?.isGroup ? `👥 ${translate('wa.groupShort')} ` : ''}
        {wa?.chatName || email.subject}
      </div>
      <div className="small muted">
        {items.length > 1 ? translate('wa.nMessages', { n: items.length }) : author}
        {email.sentAt ? ` · ${shortMailDate(email.sentAt)}` : ''}
      </div>
      {items.length > 1 ? (
        <WaItemsList items={items} files={files} />
      ) : (
        <>
          <button type="button" className="mail-snippet wa-quote" onClick={() => openSharedMail(email.id)}>
            {email.snippet || first?.text || ''}
          </button>
          {files.length > 0 ? <AttachmentsView list={files} conversationId={email.conversationId} /> : null}
        </>
      )}
      {email.mediaStatus && email.mediaStatus !== 'ready' ? (
        <div className="small muted">
          {email.mediaStatus === 'pending' ? translate('chat.preparingAttachment') : translate('chat.originalAttachmentUnavailable')}
        </div>
      ) : null}
    </>
  );
}

/** For the one who shared it, the way back to the WhatsApp chat. */
export function WaSeeIn({ email }: { email: SharedMail }) {
  const mine = useClientStore((s) => email.sharedBy === s.data?.me.id);
  if (!mine || !email.wa) return null;
  return (
    <button type="button" className="link-btn small" onClick={() => navigate('/whatsapp')}>
      {translate('wa.seeIn')}
    </button>
  );
}
