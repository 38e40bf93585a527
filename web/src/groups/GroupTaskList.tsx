// The first open tasks of a group under its row, each completed or reopened from its box.
import type { Conversation, Issue } from '../core/entities';
import { clientStore, useClientStore } from '../core/store/clientStore';
import { formatDueDate, translate } from '../frame/i18n';
import { firstName, personById, useMinuteValue } from '../frame/kit';
import { contextMenuProps } from '../frame/overlays';
import { navigate } from '../frame/router';
import { IssueCheckbox, issueMenuItems } from '../tasks';
import { localDateKey } from '../core/calendarKeys';
import './groupTasks.css';

const SHOWN = 3;

export function GroupTaskList({ conv, issues }: { conv: Conversation; issues: Issue[] }) {
  const data = useClientStore((s) => s.data);
  const today = useMinuteValue(localDateKey);
  const openTask = (task: Issue) => navigate(`/c/${conv.id}?issue=${encodeURIComponent(task.id)}`);
  return (
    <div className="group-tasks" role="list">
      {issues.slice(0, SHOWN).map((task) => {
        const owner = task.ownerId && task.ownerId !== data?.me.id && data ? personById(data, task.ownerId) : null;
        const overdue = Boolean(task.dueDate && task.dueDate < today);
        return (
          <div
            key={task.id}
            role="listitem"
            tabIndex={0}
            className="group-task"
            onClick={() => openTask(task)}
            onKeyDown={(event) => {
              if (event.key === 'Enter') openTask(task);
            }}
            {...contextMenuProps(() => issueMenuItems(task, clientStore.getState().data))}
          >
            <IssueCheckbox i={task} size={16} />
            <span className="grow group-task-title">{task.title}</span>
            {task.status === 'in_progress' || task.status === 'waiting' ? (
              <span className="conv-chip">{translate(`issue.st.${task.status}`)}</span>
            ) : null}
            {owner ? <span className="muted">{firstName(owner.name)}</span> : null}
            {task.dueDate ? <span className={overdue ? 'group-task-due is-overdue' : 'group-task-due'}>{formatDueDate(task.dueDate)}</span> : null}
          </div>
        );
      })}
      {issues.length > SHOWN ? (
        <button type="button" className="group-task more link-btn" onClick={() => navigate(`/c/${conv.id}`)}>
          {translate('groups.moreIssues', { n: issues.length - SHOWN })}
        </button>
      ) : null}
    </div>
  );
}
