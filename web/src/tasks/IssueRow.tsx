// One task row: its completion box, its title with where it stands and who has it, its sub-task count,
// stall badge, due date and state; a click or Enter hands the task's id to the caller, a right click or
// long press opens its menu, a drag carries the task.
import { memo, type DragEvent, type KeyboardEvent } from 'react';
import type { Bootstrap, Issue } from '../core/entities';
import { useClientStore } from '../core/store/clientStore';
import { issueIdDragType, setGridDragData } from '../frame/grid/dragData';
import { translate, useLanguage } from '../frame/i18n';
import { conversationTitle, PersonAvatar, personById } from '../frame/kit';
import { contextMenuProps } from '../frame/overlays';
import { issueMenuItems, type IssueMenuOpeners } from './issueActions';
import { IssueCheckbox } from './IssueCheckbox';
import { issueChildren } from './issueChildren';
import { fieldValueText, isClientField, issueClientName } from './issueLists';
import {
  dueLabel, hasRestrictedVisibility, isIssueClosed, isPersonalIssue, issueAssigneeIds, issueStage, issueTimeState, visibilityLabel,
} from './issueRules';
import { IssueStatePill } from './IssueStatePill';
import './tasks.css';
import { TaskTopicTag } from './TaskTopicTag';

const MAX_FIELDS = 4;

/** A task's drag: the grid's task kind, for chats and the tray, and its id, for the task board's columns. */
export function startTaskDrag(event: DragEvent, task: Issue): void {
  setGridDragData(event, 'task', { id: task.id, title: task.title }, task.title);
  event.dataTransfer?.setData(issueIdDragType, task.id);
}

/** How every task row and card opens its task: a click, or Enter on the row itself (not on a control in it). */
export function openTaskProps(id: string, onOpen: (id: string) => void) {
  return {
    onClick: () => onOpen(id),
    onKeyDown: (event: KeyboardEvent) => {
      if (event.key !== 'Enter' || event.target !== event.currentTarget) return;
      event.preventDefault();
      onOpen(id);
    },
  };
}

function assigneeNames(task: Issue, data: Bootstrap | null): string {
  const ids = issueAssigneeIds(task);
  if (ids.length === 0) return translate('issue.noOwner');
  return ids
    .map((id) => {
      const person = data ? personById(data, id) : null;
      if (!person) return translate('common.participant');
      return person.kind === 'agent' ? `🤖 ${person.name}` : person.name;
    })
    .join(', ');
}

export interface IssueRowProps {
  i: Issue;
  showWhere?: boolean;
  showOwner?: boolean;
  child?: boolean;
  hideFields?: boolean;
  onOpen: (id: string) => void;
  /** The dialogs its menu and its "＋" lead to; without them the row offers neither. */
  openers?: IssueMenuOpeners;
}

/** Memoized: long lists re-render on every filter change, and most of their rows stay the same. */
export const IssueRow = memo(function IssueRow({ i, showWhere = true, showOwner = true, child = false, hideFields = false, onOpen, openers }: IssueRowProps) {
  useLanguage();
  const data = useClientStore((s) => s.data);
  const isNew = useClientStore((s) => s.taskInbox.some((item) => item.issueId === i.id));
  const parent = useClientStore((s) => (i.parentIssueId ? s.issues[i.parentIssueId] : undefined));
  const children = useClientStore((s) => (i.parentIssueId ? null : issueChildren(s.issues, i.id)));
  const time = issueTimeState(i);
  const stage = issueStage(i);
  const closed = isIssueClosed(i);
  const personal = isPersonalIssue(i);
  const due = time.overdue ? translate('issue.overdue') : time.dueToday ? translate('issue.today') : i.dueDate ? dueLabel(i) : '';
  const lock = personal ? translate('issue.personalOption') : hasRestrictedVisibility(i) && data ? visibilityLabel(i, data) : '';
  const classes = ['card', 'issue-row', child ? 'is-child' : '', time.stalledDays > 0 || time.overdue ? 'is-jam' : '', closed ? 'is-done' : '', isNew ? 'is-new' : ''];
  const chat = data && i.conversationId ? data.conversations.find((c) => c.id === i.conversationId) : undefined;
  const client = issueClientName(i);
  const meta: string[] = [];
  if (client) meta.push(`🏢 ${client}`);
  if (personal) meta.push(translate('issue.personalShort'));
  else if (showOwner) meta.push(assigneeNames(i, data));
  if (!child && i.parentIssueId) meta.push(parent ? `↳ ${parent.title}` : translate('task.ofHidden'));
  if (showWhere && !child && chat && data) meta.push(translate('issue.in', { name: conversationTitle(data, chat) }));
  if (parent && parent.conversationId !== i.conversationId) meta.push(`💬 ${translate('task.inSide')}`);
  if (i.commentCount) meta.push(`💬 ${i.commentCount}`);
  const fields = hideFields ? [] : Object.entries(i.fields ?? {}).filter(([name]) => !isClientField(name)).slice(0, MAX_FIELDS);
  const done = children ? children.filter(isIssueClosed).length : 0;
  const assignees = issueAssigneeIds(i);
  const owner = data && i.ownerId ? personById(data, i.ownerId) : null;
  const canAdd = !!openers?.newSubtask && !closed && !i.parentIssueId && !personal;
  return (
    <div
      role="button"
      tabIndex={0}
      className={classes.filter(Boolean).join(' ')}
      title={translate('grid.dragTask')}
      draggable
      data-issue-id={i.id}
      onDragStart={(event) => startTaskDrag(event, i)}
      {...openTaskProps(i.id, onOpen)}
      {...contextMenuProps(() => issueMenuItems(i, data))}
    >
      {child ? <span className="issue-row-child muted">↳</span> : null}
      <IssueCheckbox i={i} size={child ? 18 : 20} />
      <span className="issue-row-line">
        <span className="issue-row-head">
          {i.externalId ? <span className="muted issue-row-ext">{`#${i.externalId} `}</span> : null}
          {isNew ? <span className="issue-new-dot" title={translate('issue.new')} aria-label={translate('issue.new')} /> : null}
          {lock ? <span aria-label={lock}>🔒 </span> : null}
          <span className="issue-row-title">{i.title}</span>
        </span>
        {meta.length > 0 || i.topicId ? (
          <span className="small muted issue-row-meta">
            {i.topicId ? <TaskTopicTag issueId={i.id} conversationId={i.conversationId} topicId={i.topicId} canEdit={!!chat && chat.canPost !== false} /> : null}
            {meta.join(' · ')}
          </span>
        ) : null}
        {fields.length > 0 ? (
          <span className="small issue-row-fields">
            {fields.map(([name, value]) => (
              <span key={name} className="tag">{`${name} ${fieldValueText(value)}`}</span>
            ))}
          </span>
        ) : null}
      </span>
      {children && children.length > 0 ? (
        <span className={done === children.length ? 'tag issue-row-progress all-done' : 'tag issue-row-progress'} title={translate('task.progress', { done, n: children.length })}>
          {`☑ ${done}/${children.length}`}
        </span>
      ) : null}
      {time.stalledDays > 0 ? (
        <span className="small issue-row-stall" title={translate('issue.bottleneck')}>
          {`⏱ ${time.stalledDays === 1 ? translate('issue.stalledOne') : translate('issue.stalled', { n: time.stalledDays })}`}
        </span>
      ) : null}
      {due ? <span className={['muted', 'issue-row-due', time.overdue ? 'is-overdue' : ''].filter(Boolean).join(' ')}>{due}</span> : null}
      {stage !== 'waiting' && stage !== 'done' ? <IssueStatePill i={i} /> : null}
      {canAdd ? (
        <button
          type="button"
          className="issue-row-add"
          title={translate('task.add')}
          aria-label={translate('task.add')}
          onClick={(event) => {
            event.stopPropagation();
            openers.newSubtask?.(i);
          }}
        >
          ＋
        </button>
      ) : null}
      {showOwner && owner ? (
        <span className="issue-row-owner" title={assigneeNames(i, data)}>
          <PersonAvatar person={owner} size={child ? 20 : 24} />
          {assignees.length > 1 ? <span className="small muted">{`+${assignees.length - 1}`}</span> : null}
        </span>
      ) : null}
    </div>
  );
});

/** A task row followed by its sub-tasks, those of `allowedIds` when given. */
export function IssueGroup({ i, showWhere, showOwner, onOpen, allowedIds, openers }: Omit<IssueRowProps, 'child' | 'hideFields'> & { allowedIds?: ReadonlySet<string> }) {
  const children = useClientStore((s) => issueChildren(s.issues, i.id));
  const shown = allowedIds ? children.filter((c) => allowedIds.has(c.id)) : children;
  return (
    <>
      <IssueRow i={i} showWhere={showWhere} showOwner={showOwner} onOpen={onOpen} openers={openers} />
      {shown.map((c) => (
        <IssueRow key={c.id} i={c} child showWhere={false} showOwner={showOwner} onOpen={onOpen} />
      ))}
    </>
  );
}
