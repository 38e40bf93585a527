// The modal reader of one mailbox message: its head, its design in the sandboxed frame (or its text),
// its attachments as information, and the host's main action.
import { useEffect, useState } from 'react';
import { PinToGridButton } from '../frame/grid/PinToGridButton';
import { errorText, translate, useLanguage } from '../frame/i18n';
import { Modal } from '../frame/overlays';
import { forgetMailLists, getMailCached, liveMailHtmlCached } from './mailCaches';
import { MailReplyBox } from './LiveReply';
import type { MailboxMessage, MailDetail, MailProvider } from './mailboxTypes';
import { addressName } from './mailFormat';
import { MailFrame } from './MailFrame';
import { MailHeader } from './MailHeader';
import { sessionGuard, mailSizeText } from '../frame/kit';

export interface MailPreviewProps {
  provider: MailProvider;
  item: MailboxMessage;
  pickLabel: string;
  /** Offers the grid pin button (not in a dialog's compact browser). */
  pin: boolean;
  onPick: (provider: MailProvider, item: MailboxMessage) => void;
  onClose: () => void;
}

const PREVIEW_MAX_HEIGHT = 560;

/** A message's attachments by name and size, for information only: they open from the shared card. */
export function MailAttachmentChips({ files }: { files: MailDetail['attachments'] }) {
  if (!files?.length) return null;
  return (
    <div className="mail-attachment-chips">
      {files.map((file) => (
        <span key={file.id} className="chip small mail-attachment-chip">
          📎 {file.name} · {mailSizeText(file.size)}
        </span>
      ))}
    </div>
  );
}

export function MailPreview({ provider, item, pickLabel, pin, onPick, onClose }: MailPreviewProps) {
  useLanguage();
  const [detail, setDetail] = useState<MailDetail | null>(null);
  const [error, setError] = useState('');
  /** undefined while it loads, null when the mail has no design. */
  const [html, setHtml] = useState<string | null | undefined>(undefined);
  const [asText, setAsText] = useState(false);

  useEffect(() => {
    const sameSession = sessionGuard();
    const current = () => sameSession();
    setDetail(null);
    setError('');
    setHtml(undefined);
    getMailCached(provider, item.id).then(
      (mail) => current() && setDetail(mail),
      (err: unknown) => current() && setError(errorText(err)),
    );
    liveMailHtmlCached(provider, item.id).then(
      (text) => current() && setHtml(text || null),
      () => current() && setHtml(null),
    );
  }, [provider, item.id]);

  const subject = item.subject || translate('mail.noSubject');
  const design = html && !asText ? html : null;
  const plain = detail ? detail.body || translate('mail.noBody') : translate('common.loading');
  return (
    <Modal title={subject} onClose={onClose}>
      <div className="mail-preview">
        <MailHeader from={detail?.from ?? item.from} to={detail?.to ?? item.to} cc={detail?.cc} date={item.date} provider={provider} />
        {error ? (
          <p className="error">{error}</p>
        ) : (
          <>
            {design ? <MailFrame html={design} maxHeight={PREVIEW_MAX_HEIGHT} /> : null}
            {!design ? <div className="mail-plain">{html === undefined && !asText ? translate('common.loading') : plain}</div> : null}
            {html ? (
              <button type="button" className="link-btn small mail-view-toggle" onClick={() => setAsText(!asText)}>
                {translate(asText ? 'mail.asDesign' : 'mail.asText')}
              </button>
            ) : null}
          </>
        )}
        <MailAttachmentChips files={detail?.attachments} />
        <MailReplyBox provider={provider} id={item.id} m={detail ?? item} onSent={forgetMailLists} />
        <div className="row mail-preview-actions">
          <button type="button" className="btn" onClick={onClose}>
            {translate('common.close')}
          </button>
          <span className="grow" />
          {pin ? <PinToGridButton payload={{ kind: 'mail', provider, id: item.id, subject: item.subject, from: addressName(item.from) }} name={subject} /> : null}
          <button
            type="button"
            className="btn primary"
            onClick={() => {
              onClose();
              onPick(provider, item);
            }}
          >
            {pickLabel}
          </button>
        </div>
      </div>
    </Modal>
  );
}
