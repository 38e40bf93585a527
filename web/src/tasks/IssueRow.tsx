// One task row: its title and due date; a click hands the task's id to the caller, a drag carries the task.
import type { DragEvent } from 'react';
import type { Issue } from '../core/entities';
import { issueIdDragType, setGridDragData } from '../frame/grid/dragData';
import { formatDueDate, translate } from '../frame/i18n';

/** A task's drag: the grid's task kind, for chats and the tray, and its id, for the task board's columns. */
function startTaskDrag(event: DragEvent, task: Issue): void {
  setGridDragData(event, 'task', { id: task.id, title: task.title }, task.title);
  event.dataTransfer?.setData(issueIdDragType, task.id);
}

export function IssueRow({ i, onOpen }: { i: Issue; onOpen: (id: string) => void }) {
  return (
    <button
      type="button"
      className="card issue-row"
      title={translate('grid.dragTask')}
      draggable
      onDragStart={(event) => startTaskDrag(event, i)}
      onClick={() => onOpen(i.id)}
    >
      <span className="issue-row-title">{i.title}</span>
      {i.dueDate ? <span className="muted issue-row-due">{formatDueDate(i.dueDate)}</span> : null}
    </button>
  );
}
