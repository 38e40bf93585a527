// The dialog that posts a branch's result into its parent: the last word of a thread, or for a side
// chat a suggested summary, made by the assistant only when the user allows it for this one summary.
import { useEffect, useRef, useState } from 'react';
import type { Conversation } from '../../core/entities';
import { clientStore, useClientStore } from '../../core/store/clientStore';
import { errorText, translate, useLanguage } from '../../frame/i18n';
import { isSideChat, sessionGuard } from '../../frame/kit';
import { Modal } from '../../frame/overlays';
import { navigate } from '../../frame/router';
import './threads.css';

const SUMMARY_MIN = 2;
const SUMMARY_MAX = 4000;

interface Suggestion {
  summary: string;
  source: string;
}

/** The body of the branch's last loaded text message that is not deleted. */
function lastTextOf(conversationId: string): string {
  const messages = clientStore.getState().conversations[conversationId]?.messages ?? [];
  for (let i = messages.length - 1; i >= 0; i--) {
    const m = messages[i];
    if ((m.kind ?? 'text') === 'text' && !m.deletedAt && m.body.trim()) return m.body;
  }
  return '';
}

export interface ReturnResultDialogProps {
  conv: Conversation;
  parentName: string;
  onClose: () => void;
}

export function ReturnResultDialog({ conv, parentName, onClose }: ReturnResultDialogProps) {
  useLanguage();
  const side = isSideChat(conv);
  const me = useClientStore((s) => s.data?.me);
  const [summary, setSummary] = useState(() => (side ? '' : lastTextOf(conv.id)));
  const [source, setSource] = useState<string | null>(null);
  const [suggesting, setSuggesting] = useState(false);
  const [publishing, setPublishing] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const alive = useRef(true);

  const ask = (aiConsent: boolean) =>
    clientStore.request<Suggestion>(`/conversations/${encodeURIComponent(conv.id)}/return/suggest`, { method: 'POST', json: { aiConsent } });

  useEffect(() => {
    alive.current = true;
    if (side) {
      const sameSession = sessionGuard();
      const current = () => alive.current && sameSession();
      // Without consent the service never hands the chat to a model; a failure falls back to the last message.
      ask(false).then(
        (answer) => {
          if (!current()) return;
          setSummary((now) => (now ? now : answer.summary ?? ''));
          setSource(answer.source ?? 'fallback');
        },
        () => {
          if (!current()) return;
          setSummary((now) => (now ? now : lastTextOf(conv.id)));
          setSource('fallback');
        },
      );
    }
    return () => {
      alive.current = false;
    };
  }, []);

  const summarise = async () => {
    setSuggesting(true);
    setError(null);
    const sameSession = sessionGuard();
    try {
      const answer = await ask(true);
      if (!alive.current || !sameSession()) return;
      setSummary(answer.summary ?? '');
      setSource(answer.source ?? 'fallback');
    } catch (failure) {
      if (!alive.current || !sameSession()) return;
      setError(errorText(failure));
    }
    setSuggesting(false);
  };

  const trimmed = summary.trim();
  const canPublish = !publishing && !suggesting && trimmed.length >= SUMMARY_MIN && trimmed.length <= SUMMARY_MAX;

  const publish = async () => {
    if (!canPublish) return;
    setPublishing(true);
    setError(null);
    const sameSession = sessionGuard();
    try {
      const { parentId } = await clientStore.returnResult(conv.id, trimmed);
      if (!sameSession()) return;
      const parent = clientStore.getState().data?.conversations.find((c) => c.id === parentId);
      onClose();
      navigate(`/c/${parentId}${parent?.lastMessageSeq ? `?m=${parent.lastMessageSeq}` : ''}`);
    } catch (failure) {
      if (!alive.current || !sameSession()) return;
      setError(errorText(failure));
      setPublishing(false);
    }
  };

  return (
    <Modal title={translate(side ? 'side.return' : 'lin.returnTitle')} onClose={onClose}>
      <p className="hint">{translate(side ? 'side.returnBody' : 'lin.returnBody', { name: parentName })}</p>
      {side ? (
        <div className="return-ai">
          <p className="small muted">{translate('ai.sideDisclosure')}</p>
          <button type="button" className="btn small return-ai-allow" disabled={publishing || suggesting || source === null} onClick={() => void summarise()}>
            {translate(suggesting ? 'side.suggesting' : 'ai.allowSummary')}
          </button>
        </div>
      ) : null}
      {side ? (
        <p className="small muted return-status">
          {source === null
            ? translate('side.suggesting')
            : source === 'ai'
              ? `✨ ${translate('side.suggested')} · ${translate('side.returnEdit')}`
              : `${translate('side.suggestedFallback')} · ${translate('side.returnEdit')}`}
        </p>
      ) : null}
      <textarea className="input return-summary" rows={5} value={summary} readOnly={suggesting} aria-label={translate(side ? 'side.return' : 'lin.returnTitle')} onChange={(event) => setSummary(event.target.value)} />
      {side && trimmed ? (
        <div className="return-preview">
          <span className="small muted">{translate('side.previewInGroup')}</span>
          <div className="merged-card is-side">
            <b>{'↩ '}{translate('side.fromSidechat')}</b>
            <p>{`${me?.name ?? ''} · ${trimmed}`}</p>
          </div>
        </div>
      ) : null}
      {error ? <p className="error">{error}</p> : null}
      <div className="modal-actions">
        <button type="button" className="btn" onClick={onClose}>
          {translate('common.cancel')}
        </button>
        <button type="button" className="btn primary return-publish" disabled={!canPublish} onClick={() => void publish()}>
          {translate(side ? 'side.publish' : 'lin.returnSend')}
        </button>
      </div>
    </Modal>
  );
}
