// The sub-tasks of a task in a dialog of their own, opened from task rows and menus.
import type { Issue } from '../core/entities';
import { useClientStore } from '../core/store/clientStore';
import { translate, useLanguage } from '../frame/i18n';
import { Modal, openOverlay } from '../frame/overlays';
import { openIssueDetail } from './openIssueDetail';
import { SubtasksSection } from './Subtasks';

export function NewSubtaskDialog({ parentId, conversationId, onClose }: { parentId: string; conversationId?: string; onClose: () => void }) {
  useLanguage();
  const parent = useClientStore((s) => s.issues[parentId]);
  if (!parent) return null;
  // Opening a sub-task trades this dialog for that sub-task's detail; closing the detail closes the whole.
  return (
    <Modal title={translate('task.dialogTitle', { title: parent.title })} onClose={onClose}>
      <SubtasksSection parentId={parentId} onOpen={openIssueDetail} conversationId={conversationId} />
      <div className="modal-actions">
        <button type="button" className="btn primary" onClick={onClose}>
          {translate('common.done')}
        </button>
      </div>
    </Modal>
  );
}

export function openNewSubtask(task: Pick<Issue, 'id'>, conversationId?: string): void {
  openOverlay((close) => <NewSubtaskDialog parentId={task.id} conversationId={conversationId} onClose={close} />);
}
