import { useState } from 'react';
import { translate } from '../frame/i18n';
import { kindLook, type ProposedAction } from './assistantRules';

export interface ProposedActionCardProps {
  a: ProposedAction;
  /** Runs the action; `text` only when the user changed it. */
  onRun: (text?: string) => void;
  onUndo: () => void;
  onDiscard: () => void;
  onOpen: () => void;
  onRedo: () => void;
}

const statusKeys: Partial<Record<ProposedAction['status'], string>> = { done: 'ai.done', undone: 'ai.undone', failed: 'ai.failed' };

/** One action the assistant proposes, with the buttons its state allows. */
export function ProposedActionCard({ a, onRun, onUndo, onDiscard, onOpen, onRedo }: ProposedActionCardProps) {
  const [edit, setEdit] = useState<string | null>(null);
  const look = kindLook(a.kind);
  const pending = a.status === 'pending';
  const message = a.kind === 'send_message';
  const status = statusKeys[a.status];
  const confirm = () => {
    const changed = edit !== null && edit.trim() !== a.text ? edit.trim() : undefined;
    setEdit(null);
    onRun(changed || undefined);
  };
  return (
    <div className={`qx-action is-${a.status}`} data-action-id={a.id} data-kind={a.kind}>
      <div className="qx-action-head">
        {look.glyph ? <span className="qx-action-glyph" aria-hidden="true">{look.glyph}</span> : null}
        <b className="qx-action-target">{a.target}</b>
        {status ? <span className="qx-action-status small muted">{translate(status)}</span> : null}
      </div>
      {edit !== null ? (
        <textarea className="qx-action-edit" rows={3} value={edit} aria-label={translate('ai.edit')} onChange={(e) => setEdit(e.target.value)} />
      ) : (
        <div className="qx-action-text">{a.kind === 'cancel_event' ? <s>{a.text}</s> : a.text}</div>
      )}
      {a.detail ? <div className="qx-action-detail small muted">{a.detail}</div> : null}
      {a.error ? <div className="qx-action-error small error">{a.error}</div> : null}
      {pending ? (
        <div className="qx-action-buttons">
          <button type="button" className={`btn small ${a.kind === 'cancel_event' ? 'danger' : 'primary'}`} onClick={confirm}>
            {translate(look.confirm)}
          </button>
          {message && edit === null ? (
            <>
              <button type="button" className="btn small" onClick={() => setEdit(a.text)}>
                {translate('ai.edit')}
              </button>
              <button type="button" className="btn small" onClick={onRedo}>
                {translate('ai.redo')}
              </button>
            </>
          ) : null}
          <button type="button" className="btn small ghost" onClick={onDiscard}>
            {translate('ai.discard')}
          </button>
        </div>
      ) : a.status === 'done' && (a.link || a.undoToken) ? (
        <div className="qx-action-buttons">
          {a.link ? (
            <button type="button" className="btn small" onClick={onOpen}>
              {translate('ai.openIt')}
            </button>
          ) : null}
          {a.undoToken ? (
            <button type="button" className="btn small" onClick={onUndo}>
              {translate('ai.undo')}
            </button>
          ) : null}
        </div>
      ) : null}
    </div>
  );
}
