import { useClientStore } from '../core/store/clientStore';
import { openIssueDetail } from './openIssueDetail';
import { firstOpenTaskFrom } from './originTasks';

/** The open task made from a message, as a button under it that opens the task. */
export function OriginTaskLink({ messageId }: { messageId: string }) {
  const task = useClientStore((s) => firstOpenTaskFrom(s.issues, messageId));
  if (!task) return null;
  return (
    <button type="button" className="msg-task" onClick={() => openIssueDetail(task.id)}>
      <span aria-hidden="true">◆</span> {task.title}
    </button>
  );
}
