// The comment composer of a task, with its files; the full form makes the whole dialog a drop target.
import { useEffect, useRef, useState, type RefObject } from 'react';
import type { Issue } from '../core/entities';
import { clientStore } from '../core/store/clientStore';
import { errorText, translate } from '../frame/i18n';
import { showToast } from '../frame/overlays';
import { UploadChips, UploadControls, useIssueUploads, type IssueUploads } from './useIssueUploads';

export const maxCommentLength = 20_000;
const COUNTER_FROM = 15_000;

/** Files dragged over the dialog light it up; a drop outside the note and the composer joins the comment. */
function useDialogDrop(anchor: RefObject<HTMLElement | null>, uploads: IssueUploads, enabled: boolean) {
  const add = uploads.add;
  useEffect(() => {
    const modal = enabled ? anchor.current?.closest<HTMLElement>('.modal') : null;
    if (!modal) return;
    let depth = 0;
    const carriesFiles = (event: DragEvent) => Array.from(event.dataTransfer?.types ?? []).includes('Files');
    const onEnter = (event: DragEvent) => {
      if (!carriesFiles(event)) return;
      depth += 1;
      modal.classList.add('is-file-drag');
    };
    const onLeave = (event: DragEvent) => {
      if (!carriesFiles(event)) return;
      depth = Math.max(0, depth - 1);
      if (depth === 0) modal.classList.remove('is-file-drag');
    };
    const onOver = (event: DragEvent) => {
      if (carriesFiles(event)) event.preventDefault();
    };
    const onDrop = (event: DragEvent) => {
      depth = 0;
      modal.classList.remove('is-file-drag');
      // The note and the composer take their own drops.
      if (event.target instanceof Element && event.target.closest('.state-bar-note, .task-reply')) return;
      const files = Array.from(event.dataTransfer?.files ?? []);
      if (files.length === 0) return;
      event.preventDefault();
      void add(files);
      anchor.current?.scrollIntoView({ block: 'nearest' });
    };
    modal.addEventListener('dragenter', onEnter);
    modal.addEventListener('dragleave', onLeave);
    modal.addEventListener('dragover', onOver);
    modal.addEventListener('drop', onDrop);
    return () => {
      modal.classList.remove('is-file-drag');
      modal.removeEventListener('dragenter', onEnter);
      modal.removeEventListener('dragleave', onLeave);
      modal.removeEventListener('dragover', onOver);
      modal.removeEventListener('drop', onDrop);
    };
  }, [anchor, add, enabled]);
}

export function TaskReply({ task, compact = false, onSent }: { task: Issue; compact?: boolean; onSent?: () => void }) {
  const [text, setText] = useState('');
  const [toClient, setToClient] = useState(false);
  const [busy, setBusy] = useState(false);
  const uploads = useIssueUploads(task.id);
  const root = useRef<HTMLDivElement>(null);
  useDialogDrop(root, uploads, !compact);
  const ticket = !!task.integrationId;
  const body = text.trim();
  // A file still uploading would miss the comment it was dropped on.
  const canSend = !busy && !uploads.uploading && (body !== '' || uploads.files.length > 0);

  const send = async () => {
    if (!canSend) return;
    setBusy(true);
    try {
      await clientStore.commentIssue(task.id, body, uploads.files.map((f) => f.id), ticket && toClient);
      setText('');
      setToClient(false);
      uploads.clear();
      onSent?.();
    } catch (error) {
      showToast(errorText(error));
    } finally {
      setBusy(false);
    }
  };

  const status = text.length > COUNTER_FROM ? `${text.length}/${maxCommentLength}` : busy ? translate('common.loading') : compact ? '' : translate('issue.dragHint');
  const sendLabel = ticket && toClient ? 'issue.sendToClient' : ticket ? 'issue.commentInternal' : 'issue.comment';
  return (
    <div ref={root} className={['task-reply', compact ? 'is-compact' : '', ticket && toClient ? 'is-to-client' : ''].filter(Boolean).join(' ')}>
      <div className="issue-drop-notice" aria-hidden="true">
        {translate('issue.dropHere')}
      </div>
      <textarea
        rows={compact ? 1 : 3}
        maxLength={maxCommentLength}
        value={text}
        placeholder={translate(compact ? 'task.cardComment' : 'issue.commentPh')}
        aria-label={translate(compact ? 'task.cardComment' : 'issue.commentPh')}
        onChange={(event) => setText(event.currentTarget.value)}
        onPaste={uploads.onPaste}
        onDrop={uploads.onDrop}
        onKeyDown={(event) => {
          if (event.key !== 'Enter' || event.nativeEvent.isComposing) return;
          if (event.ctrlKey || event.metaKey || (compact && !event.shiftKey)) {
            event.preventDefault();
            void send();
          }
        }}
      />
      <UploadChips uploads={uploads} />
      <div className="row task-reply-bar">
        <UploadControls uploads={uploads} />
        <span className="grow small muted task-reply-status">{status}</span>
        {ticket ? (
          <label className="to-client" title={translate('issue.toClientTip')}>
            <input type="checkbox" checked={toClient} onChange={(event) => setToClient(event.currentTarget.checked)} />
            {`📨 ${translate('issue.toClientToggle')}`}
          </label>
        ) : null}
        <button type="button" className="primary" disabled={!canSend} onClick={() => void send()}>
          {translate(sendLabel)}
        </button>
      </div>
    </div>
  );
}
