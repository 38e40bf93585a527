// One task row: its title, a stall badge, its due date and where it stands; a click hands the task's id
// to the caller, a right click or long press opens its menu, a drag carries the task.
import type { DragEvent } from 'react';
import type { Issue } from '../core/entities';
import { useClientStore } from '../core/store/clientStore';
import { issueIdDragType, setGridDragData } from '../frame/grid/dragData';
import { translate, useLanguage } from '../frame/i18n';
import { contextMenuProps } from '../frame/overlays';
import { issueMenuItems } from './issueActions';
import { dueLabel, issueStage, issueTimeState } from './issueRules';
import { IssueStatePill } from './IssueStatePill';
import './tasks.css';

/** A task's drag: the grid's task kind, for chats and the tray, and its id, for the task board's columns. */
function startTaskDrag(event: DragEvent, task: Issue): void {
  setGridDragData(event, 'task', { id: task.id, title: task.title }, task.title);
  event.dataTransfer?.setData(issueIdDragType, task.id);
}

export function IssueRow({ i, onOpen }: { i: Issue; onOpen: (id: string) => void }) {
  useLanguage();
  const data = useClientStore((s) => s.data);
  const time = issueTimeState(i);
  const stage = issueStage(i);
  const due = time.overdue ? translate('issue.overdue') : time.dueToday ? translate('issue.today') : i.dueDate ? dueLabel(i) : '';
  return (
    <button
      type="button"
      className="card issue-row"
      title={translate('grid.dragTask')}
      draggable
      onDragStart={(event) => startTaskDrag(event, i)}
      onClick={() => onOpen(i.id)}
      {...contextMenuProps(() => issueMenuItems(i, data))}
    >
      <span className="issue-row-title">{i.title}</span>
      {time.stalledDays > 0 ? (
        <span className="small issue-row-stall" title={translate('issue.bottleneck')}>
          {`⏱ ${time.stalledDays === 1 ? translate('issue.stalledOne') : translate('issue.stalled', { n: time.stalledDays })}`}
        </span>
      ) : null}
      {due ? <span className={['muted', 'issue-row-due', time.overdue ? 'is-overdue' : ''].filter(Boolean).join(' ')}>{due}</span> : null}
      {stage !== 'waiting' && stage !== 'done' ? <IssueStatePill i={i} /> : null}
    </button>
  );
}
