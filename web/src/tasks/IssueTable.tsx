// The table view: one row per task, one column per field. Dropdown and checkbox columns of an open task's
// own group are edited in place; a failed change stays under the table until the next change.
import { memo, useCallback, useMemo, useState } from 'react';
import type { Bootstrap, Issue } from '../core/entities';
import { clientStore, useClientStore } from '../core/store/clientStore';
import { errorText, translate, useLanguage } from '../frame/i18n';
import { firstName, conversationTitle, personById, sessionGuard } from '../frame/kit';
import { contextMenuProps } from '../frame/overlays';
import { issueMenuItems } from './issueActions';
import { IssueCheckbox } from './IssueCheckbox';
import { fieldValueText } from './issueLists';
import { dueLabel, isIssueClosed, isPersonalIssue, issueAssigneeIds, issueTimeState } from './issueRules';
import { openTaskProps } from './IssueRow';
import { IssueStatePill } from './IssueStatePill';
import { taskColumnsEntry, useMergedTaskColumns, useTaskColumnsVersion } from './taskColumnsCache';
import { columnNamed, columnValue, fieldNamesOf } from './taskFields';
import { TaskFieldInput } from './TaskFieldInput';
import './issueViews.css';

/** The field columns: the groups' columns, then the tasks' other field names. */
export function tableFieldNames(columnNames: readonly string[], tasks: readonly Pick<Issue, 'fields'>[]): string[] {
  const lower = new Set(columnNames.map((n) => n.toLowerCase()));
  return [...columnNames, ...fieldNamesOf(tasks).filter((n) => !lower.has(n.toLowerCase()))];
}

export interface IssueTableProps {
  tasks: readonly Issue[];
  onOpen: (id: string) => void;
  /** How many rows to draw now; the rest follow when the page has time. */
  limit?: number;
}

export function IssueTable({ tasks, onOpen, limit = Number.POSITIVE_INFINITY }: IssueTableProps) {
  useLanguage();
  const data = useClientStore((s) => s.data);
  const columns = useMergedTaskColumns(tasks.map((t) => t.conversationId));
  const version = useTaskColumnsVersion();
  const [error, setError] = useState('');
  const names = useMemo(
    () =>
      tableFieldNames(
        columns.map((c) => c.name),
        tasks,
      ),
    [columns, tasks],
  );
  // Each chat's title, made once per chat rather than once per row at every render.
  const places = useMemo(() => new Map((data?.conversations ?? []).map((chat) => [chat.id, data ? conversationTitle(data, chat) : ''])), [data]);
  const change = useCallback((task: Issue, name: string, value: unknown) => {
    setError('');
    const sameSession = sessionGuard();
    clientStore.updateIssue(task.id, { fields: { [name]: value } }).catch((failure: unknown) => {
      if (sameSession()) setError(errorText(failure));
    });
  }, []);
  if (!data) return null;
  return (
    <div className="issue-table-wrap">
      <table className="issue-table">
        <thead>
          <tr>
            <th>{translate('issue.title')}</th>
            <th>{translate('columns.status')}</th>
            <th>{translate('columns.assignees')}</th>
            <th>{translate('columns.due')}</th>
            {names.map((n) => (
              <th key={n}>{n}</th>
            ))}
            <th>Chat</th>
          </tr>
        </thead>
        <tbody>
          {tasks.slice(0, limit).map((task) => (
            <TableRow
              key={task.id}
              task={task}
              who={assigneeText(task, data)}
              place={placeText(task, places)}
              names={names}
              version={version}
              onOpen={onOpen}
              onChange={change}
            />
          ))}
        </tbody>
      </table>
      {error ? (
        <p className="error-line" role="alert">
          {error}
        </p>
      ) : null}
    </div>
  );
}

interface TableRowProps {
  task: Issue;
  /** The assignees' first names, or "—". */
  who: string;
  /** The chat's title, "🔒" for a personal task. */
  place: string;
  names: readonly string[];
  /** The column cache's version: a row edits by its own group's columns. */
  version: number;
  onOpen: (id: string) => void;
  onChange: (task: Issue, name: string, value: unknown) => void;
}


function assigneeText(task: Issue, data: Bootstrap): string {
  const names = issueAssigneeIds(task).map((id) => firstName(personById(data, id)?.name ?? translate('common.participant')));
  return names.length > 0 ? names.join(', ') : '—';
}

function placeText(task: Issue, places: ReadonlyMap<string, string>): string {
  const title = task.conversationId ? places.get(task.conversationId) : undefined;
  return title !== undefined ? title : isPersonalIssue(task) ? '🔒' : '';
}

/** Memoized, and given texts rather than the bootstrap data, which every task change renews (its chat is recounted). */
const TableRow = memo(function TableRow({ task, who, place, names, onOpen, onChange }: TableRowProps) {
  const closed = isIssueClosed(task);
  const own = task.conversationId ? (taskColumnsEntry(task.conversationId)?.columns ?? []) : [];
  const overdue = issueTimeState(task).overdue;
  return (
    <tr
      tabIndex={0}
      className={closed ? 'issue-table-row is-done' : 'issue-table-row'}
      data-issue-id={task.id}
      {...openTaskProps(task.id, onOpen)}
      {...contextMenuProps(() => issueMenuItems(task, clientStore.getState().data))}
    >
      <td className="issue-table-title">
        <IssueCheckbox i={task} size={18} />
        <span>{task.title}</span>
      </td>
      <td>
        <IssueStatePill i={task} />
      </td>
      <td>{who}</td>
      <td className={overdue ? 'is-overdue' : undefined}>{task.dueDate ? dueLabel(task) : '—'}</td>
      {names.map((name) => {
        const value = columnValue(task.fields, { name });
        const column = columnNamed(own, name);
        const editable = !closed && (column?.type === 'select' || column?.type === 'checkbox');
        return (
          <td key={name} title={fieldValueText(value)} data-field={name}>
            {editable && column ? (
              <TaskFieldInput column={column} value={value} onChange={(next) => onChange(task, column.name, next)} />
            ) : value === undefined ? (
              '—'
            ) : (
              fieldValueText(value)
            )}
          </td>
        );
      })}
      <td>{place}</td>
    </tr>
  );
});
