// The dialog that starts a thread from a message: who it reaches, and a name made from the message.
import { useState } from 'react';
import type { Conversation, Message } from '../../core/entities';
import { clientStore, useClientStore } from '../../core/store/clientStore';
import { errorText, translate, useLanguage } from '../../frame/i18n';
import { orgById, sessionGuard } from '../../frame/kit';
import { Modal } from '../../frame/overlays';
import { navigate } from '../../frame/router';
import { quotedExcerpt, threadKinds, threadName, type ThreadKind } from './threads';
import './threads.css';

const NAME_MIN = 2;
const NAME_MAX = 120;
const REASON_MAX = 300;

const NOTES: Record<ThreadKind, string> = { same: 'derive.sameNote', internal: 'derive.internalNote', directive: 'derive.directiveNote' };

export interface DeriveThreadDialogProps {
  conv: Conversation;
  message: Message;
  onClose: () => void;
  onOpened?: (id: string) => void;
}

export function DeriveThreadDialog({ conv, message, onClose, onOpened }: DeriveThreadDialogProps) {
  useLanguage();
  const data = useClientStore((s) => s.data);
  const [kind, setKind] = useState<ThreadKind>('same');
  const [name, setName] = useState(() => threadName('same', message.body));
  const [reason, setReason] = useState('');
  const [running, setRunning] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const org = data ? (orgById(data, data.me.primaryOrgId)?.name ?? '') : '';
  const trimmed = name.trim();
  const ready = trimmed.length >= NAME_MIN && trimmed.length <= NAME_MAX && reason.trim().length <= REASON_MAX;

  // Another kind names the thread afresh, over whatever was typed.
  const choose = (next: ThreadKind) => {
    setKind(next);
    setName(threadName(next, message.body));
  };

  const create = async () => {
    if (running || !ready) return;
    setRunning(true);
    setError(null);
    const sameSession = sessionGuard();
    try {
      const thread = await clientStore.derive(conv.id, { messageId: message.id, kind, name: trimmed, ...(reason.trim() ? { reason: reason.trim() } : {}) });
      if (!sameSession()) return;
      onClose();
      if (onOpened) onOpened(thread.id);
      else navigate(`/c/${thread.id}`);
    } catch (failure) {
      if (!sameSession()) return;
      setError(errorText(failure));
      setRunning(false);
    }
  };

  return (
    <Modal title={translate('derive.title')} onClose={onClose}>
      <p className="hint">{translate('derive.body')}</p>
      <blockquote className="derive-quote">“{quotedExcerpt(message.body)}”</blockquote>
      <div className="derive-kinds" role="radiogroup">
        {threadKinds(conv).map((k) => (
          <label key={k} className={`derive-kind${k === kind ? ' on' : ''}`}>
            <input type="radio" name="derive-kind" value={k} checked={k === kind} onChange={() => choose(k)} />
            <span>
              <b>{translate(`derive.${k}`, { org })}</b>
              <span className="small muted">{translate(NOTES[k])}</span>
            </span>
          </label>
        ))}
      </div>
      <label className="field">
        <span>{translate('derive.name')}</span>
        <input className="input derive-name" value={name} onChange={(event) => setName(event.target.value)} />
      </label>
      <label className="field">
        <span>{translate('derive.reason')}</span>
        <input className="input derive-reason" value={reason} maxLength={REASON_MAX} onChange={(event) => setReason(event.target.value)} />
      </label>
      {error ? <p className="error">{error}</p> : null}
      <div className="modal-actions">
        <button type="button" className="btn" onClick={onClose}>
          {translate('common.cancel')}
        </button>
        <button type="button" className="btn primary" disabled={running || !ready} onClick={() => void create()}>
          {translate('derive.create')}
        </button>
      </div>
    </Modal>
  );
}
