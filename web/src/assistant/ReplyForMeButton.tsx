// The reply-for-me button over a chat's composer: a pop-up of drafts qx wrote for the chat, asked once
// and kept while the pop-up closes and opens again; picking one puts it in the composer, never sends it.
import { useEffect, useRef, useState } from 'react';
import { clientStore, useClientStore } from '../core/store/clientStore';
import { translate } from '../frame/i18n';
import { AiConsentBanner } from './AiConsentBanner';
import { sideFailure, useStepGuard } from './sideGuard';
import { QxDot } from './SidePanelButton';
import { ReplyDraftList, ToneChips } from './SidePanelPieces';
import { draftsOf, type SideDraft, type SidePanelHost, type Tone } from './sideSource';
import './sidePanel.css';

export function ReplyForMeButton({ source, host }: { source: string; host: SidePanelHost }) {
  const [open, setOpen] = useState(false);
  const [drafts, setDrafts] = useState<SideDraft[] | null>(null);
  const [busy, setBusy] = useState(false);
  const [needsConsent, setNeedsConsent] = useState(false);
  const lastTone = useRef<Tone | undefined>(undefined);
  const consented = useClientStore((s) => s.data?.me.aiConsent === true);
  const clear = () => {
    setOpen(false);
    setDrafts(null);
    setBusy(false);
    setNeedsConsent(false);
  };
  const { visible, begin } = useStepGuard(source, clear);

  // Another chat: nothing of this one stays.
  const [shownSource, setShownSource] = useState(source);
  if (shownSource !== source) {
    setShownSource(source);
    clear();
  }

  const request = async (tone?: Tone) => {
    lastTone.current = tone;
    const ok = begin();
    setBusy(true);
    try {
      const answer = draftsOf((await clientStore.qxSideReply(source, tone)).drafts);
      if (!ok()) return;
      setNeedsConsent(false);
      setDrafts(answer);
    } catch (error) {
      sideFailure(error, ok, () => setNeedsConsent(true));
    } finally {
      if (ok()) setBusy(false);
    }
  };

  const latest = useRef(request);
  latest.current = request;
  useEffect(() => {
    if (open && needsConsent && consented) void latest.current(lastTone.current);
  }, [open, needsConsent, consented]);

  if (!visible) return null;

  const toggle = () => {
    if (open) {
      setOpen(false);
      return;
    }
    setOpen(true);
    if (drafts === null && !busy) void request();
  };

  return (
    <div className="qx-reply-for-me">
      {open ? (
        <div className="qx-reply-pop" role="dialog" aria-label={translate('qxs.replyForMe')}>
          <div className="row">
            <QxDot />
            <b className="grow">{translate('qxs.replyForMe')}</b>
            <button type="button" className="icon-btn" aria-label={translate('common.close')} onClick={() => setOpen(false)}>
              ×
            </button>
          </div>
          <p className="muted small">{translate('qxs.replyHint')}</p>
          {needsConsent ? <AiConsentBanner /> : null}
          {busy ? (
            <p className="muted small">
              {'✨ '}
              {translate('qxs.thinking')}
            </p>
          ) : null}
          {drafts ? <ReplyDraftList drafts={drafts} host={host} onPicked={() => setOpen(false)} /> : null}
          <ToneChips disabled={busy} onTone={(tone) => void request(tone)} />
        </div>
      ) : null}
      <button type="button" className={`btn small ghost qx-reply-btn${open ? ' on' : ''}`} aria-pressed={open} onClick={toggle}>
        {'✨ '}
        {translate('qxs.replyForMe')}
      </button>
    </div>
  );
}
