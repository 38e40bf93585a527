// One task row: its completion box, its title, a stall badge, its due date and where it stands; a click
// or Enter hands the task's id to the caller, a right click or long press opens its menu, a drag carries the task.
import type { DragEvent } from 'react';
import type { Issue } from '../core/entities';
import { useClientStore } from '../core/store/clientStore';
import { issueIdDragType, setGridDragData } from '../frame/grid/dragData';
import { translate, useLanguage } from '../frame/i18n';
import { contextMenuProps } from '../frame/overlays';
import { issueMenuItems } from './issueActions';
import { IssueCheckbox } from './IssueCheckbox';
import { dueLabel, hasRestrictedVisibility, isIssueClosed, isPersonalIssue, issueStage, issueTimeState, visibilityLabel } from './issueRules';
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
  const isNew = useClientStore((s) => s.taskInbox.some((item) => item.issueId === i.id));
  const time = issueTimeState(i);
  const stage = issueStage(i);
  const closed = isIssueClosed(i);
  const due = time.overdue ? translate('issue.overdue') : time.dueToday ? translate('issue.today') : i.dueDate ? dueLabel(i) : '';
  const lock = isPersonalIssue(i) ? translate('issue.personalOption') : hasRestrictedVisibility(i) && data ? visibilityLabel(i, data) : '';
  const classes = ['card', 'issue-row', time.stalledDays > 0 || time.overdue ? 'is-jam' : '', closed ? 'is-done' : '', isNew ? 'is-new' : ''];
  return (
    <div
      role="button"
      tabIndex={0}
      className={classes.filter(Boolean).join(' ')}
      title={translate('grid.dragTask')}
      draggable
      onDragStart={(event) => startTaskDrag(event, i)}
      onClick={() => onOpen(i.id)}
      onKeyDown={(event) => {
        if (event.key !== 'Enter' || event.target !== event.currentTarget) return;
        event.preventDefault();
        onOpen(i.id);
      }}
      {...contextMenuProps(() => issueMenuItems(i, data))}
    >
      <IssueCheckbox i={i} />
      <span className="issue-row-line">
        {isNew ? <span className="issue-new-dot" title={translate('issue.new')} aria-label={translate('issue.new')} /> : null}
        {lock ? <span aria-label={lock}>🔒 </span> : null}
        <span className="issue-row-title">{i.title}</span>
      </span>
      {time.stalledDays > 0 ? (
        <span className="small issue-row-stall" title={translate('issue.bottleneck')}>
          {`⏱ ${time.stalledDays === 1 ? translate('issue.stalledOne') : translate('issue.stalled', { n: time.stalledDays })}`}
        </span>
      ) : null}
      {due ? <span className={['muted', 'issue-row-due', time.overdue ? 'is-overdue' : ''].filter(Boolean).join(' ')}>{due}</span> : null}
      {stage !== 'waiting' && stage !== 'done' ? <IssueStatePill i={i} /> : null}
    </div>
  );
}
