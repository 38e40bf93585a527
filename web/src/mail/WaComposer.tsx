// The reply box of a WhatsApp chat. It shows only for an account that may reply from here; file links
// dropped on the chat join the text and can be turned off right after the reply went out.
import { useEffect, useRef, useState } from 'react';
import { clientStore } from '../core/store/clientStore';
import { errorText, translate } from '../frame/i18n';
import { copyText } from '../frame/kit';
import { showToast } from '../frame/overlays';
import { fileLinkShareText, formatLinkDate, revokeFileLink, type FileLinkRecord } from '../files';
import { sendsOnEnter } from './mailPieces';
import { canSendFrom, useWaAccount } from './useWaAccount';
import { setWaSendEnabled } from './waAccounts';
import { waVisibilityGuard } from '../frame/privacy/waPrivacyGuard';
import { useWaPrivacyReset } from '../frame/privacy/waPrivacyHooks';

const MAX_TEXT = 4000;
const REVOKE_OFFER_MS = 10_000;

export interface ComposerDraft {
  text: string;
  key: number;
}

export interface ComposerFileDraft {
  link: FileLinkRecord;
  key: number;
}

/** The text with one link's share text taken out, its blank lines folded. */
export function withoutShareText(text: string, share: string): string {
  return text.split(share).join('').replace(/\n{2,}/g, '\n').trim();
}

/** The text with a share text put after it on a line of its own. */
export function withShareText(text: string, share: string): string {
  return text.trim() ? `${text.replace(/\s+$/, '')}\n${share}` : share;
}

function revokeAll(links: readonly FileLinkRecord[]): void {
  Promise.all(links.map((l) => revokeFileLink(l.url))).then(
    () => showToast(translate('flink.revoked')),
    (error: unknown) => showToast(errorText(error)),
  );
}

export function WaComposer({
  accountId,
  jid,
  onSent,
  draft,
  fileDraft,
}: {
  accountId: string;
  jid: string;
  onSent: () => void;
  draft?: ComposerDraft | null;
  fileDraft?: ComposerFileDraft | null;
}) {
  const { acc, reload } = useWaAccount(accountId);
  const [text, setText] = useState('');
  const [busy, setBusy] = useState(false);
  const [links, setLinks] = useState<FileLinkRecord[]>([]);
  const visible = useWaPrivacyReset(() => {
    setText('');
    setBusy(false);
  }, { accountId, jid });

  const draftKey = draft?.key;
  const draftText = draft?.text;
  useEffect(() => {
    if (draftKey !== undefined && draftText !== undefined) setText(draftText);
  }, [draftKey, draftText]);

  // The account as the latest render saw it decides where a dropped link goes.
  const canSend = canSendFrom(acc);
  const sendable = useRef(canSend);
  sendable.current = canSend;
  const fileKey = fileDraft?.key;
  const fileLink = fileDraft?.link;
  useEffect(() => {
    if (fileKey === undefined || !fileLink) return;
    const share = fileLinkShareText(fileLink);
    if (!sendable.current) {
      void copyText(share).then((copied) => {
        if (copied) showToast(translate('flink.copied'));
      });
      return;
    }
    setText((t) => withShareText(t, share));
    setLinks((l) => [...l, fileLink]);
    showToast(translate('flink.ready'));
  }, [fileKey, fileLink]);

  if (!acc || !visible || acc.privacyReady === false) return null;
  if (acc.sendEnabled !== true) {
    return (
      <p className="wa-composer-off small muted" role="status">
        {translate('grid.waReadOnly')}{' '}
        <button
          type="button"
          className="link-btn"
          onClick={() => {
            void setWaSendEnabled(acc, true).then((on) => (on ? reload() : undefined));
          }}
        >
          {translate('grid.waEnable')}
        </button>
      </p>
    );
  }
  if (acc.status !== 'connected') {
    return (
      <p className="wa-composer-off small muted" role="status">
        {translate('grid.waDisconnected')}
      </p>
    );
  }

  const undo = (link: FileLinkRecord) => {
    setText((t) => withoutShareText(t, fileLinkShareText(link)));
    setLinks((l) => l.filter((x) => x !== link));
    void revokeFileLink(link.url).catch(() => undefined);
  };

  const send = async () => {
    const body = text.trim();
    if (!body || busy) return;
    const ok = waVisibilityGuard(accountId, jid);
    if (!ok()) return;
    setBusy(true);
    try {
      const answer = await clientStore.sendWhatsApp(accountId, jid, body);
      if (!ok()) return;
      if (answer.status === 'failed') {
        showToast(`${translate('grid.waFailed')}: ${answer.error ?? ''}`);
        return;
      }
      const used = links.filter((l) => body.includes(l.url));
      setText('');
      setLinks([]);
      const done = translate(answer.status === 'sent' ? 'grid.waSent' : 'grid.waQueued');
      if (used.length) showToast(done, { label: translate('flink.revoke'), run: () => revokeAll(used) }, REVOKE_OFFER_MS);
      else showToast(done);
      onSent();
    } catch (error) {
      if (ok()) showToast(errorText(error));
    } finally {
      if (ok()) setBusy(false);
    }
  };

  return (
    <div className="wa-composer">
      {links.map((link) => (
        <div key={link.url} className="wa-link-chip chip small">
          <span aria-hidden="true">🔗</span> {translate('flink.note', { name: link.name, date: formatLinkDate(link.expiresAt) ?? '' })}{' '}
          <button type="button" className="link-btn" onClick={() => undo(link)}>
            {translate('flink.undo')}
          </button>
        </div>
      ))}
      <div className="row">
        <textarea
          className="input grow"
          rows={1}
          maxLength={MAX_TEXT}
          value={text}
          placeholder={translate('grid.waReplyPh')}
          aria-label={translate('grid.waReplyPh')}
          onChange={(e) => setText(e.target.value)}
          onKeyDown={(e) => {
            if (!sendsOnEnter(e, false)) return;
            e.preventDefault();
            void send();
          }}
        />
        <button type="button" className="btn primary" disabled={busy || !text.trim()} onClick={() => void send()}>
          {translate(busy ? 'grid.replySending' : 'grid.replySend')}
        </button>
      </div>
    </div>
  );
}
