// One task row: its title and due date; a click hands the task's id to the caller.
import type { Issue } from '../core/entities';
import { formatDueDate } from '../frame/i18n';

export function IssueRow({ i, onOpen }: { i: Issue; onOpen: (id: string) => void }) {
  return (
    <button type="button" className="card issue-row" onClick={() => onOpen(i.id)}>
      <span className="issue-row-title">{i.title}</span>
      {i.dueDate ? <span className="muted issue-row-due">{formatDueDate(i.dueDate)}</span> : null}
    </button>
  );
}
