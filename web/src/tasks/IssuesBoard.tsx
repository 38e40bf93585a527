// Every task the user can see, across chats and personal ones: the filters and their counts, the quick
// form, and the list, cards or status board. The tasks page and the grid's tasks pane both show it, each
// with filters of its own.
import { memo, startTransition, useDeferredValue, useEffect, useMemo, useState, type DragEvent } from 'react';
import type { Bootstrap, Issue } from '../core/entities';
import { clientStore, useClientStore } from '../core/store/clientStore';
import { issueIdDragType } from '../frame/grid/dragData';
import { errorText, translate, useLanguage } from '../frame/i18n';
import { saveIssuePreferences, usePersonalPreferences } from '../frame/preferences';
import type { IssueViewPreferences } from '../frame/preferences/types';
import { openIssueDetail } from './openIssueDetail';
import {
  filterCounts, filterIssues, groupLabel, sectionsByGroup, sectionsByPerson, visibleIssues,
  type AssigneeFilter, type IssueFilters, type StatusFilter,
} from './issueLists';
import { IssueQuickAdd } from './IssueQuickAdd';
import { IssueGroup, IssueRow } from './IssueRow';
import { IssuesFlow } from './IssuesFlow';
import { IssueTable } from './IssueTable';
import { issueStageOrder, issueStatuses, stageIcons, stageLabelFor, statusLabel } from './issueRules';
import { TaskColumnsDialog } from './TaskColumnsDialog';
import { TaskInboxSection } from './TaskInboxSection';
import { taskOpeners } from './taskOpeners';
import { TaskReportButton } from './TaskReportButton';
import './tasks.css';
import { sessionGuard, readKey, writeKey } from '../frame/kit';
import { useWindowedList, windowItems } from '../frame/windowing';
import { useKeptColumns } from './keptColumns';

type View = NonNullable<IssueViewPreferences['view']>;
/** The view in effect: the table and flow views are chosen by their stored flags, the others by the account. */
type ShownView = View | 'table' | 'flow';
type Grouping = NonNullable<IssueViewPreferences['grouping']>;

const TABLE_KEY = 'tolmur.issues.table';
const FLOW_KEY = 'tolmur.issues.flow';
const INBOX_KEY = 'tolmur.issues.inbox-open';

function readFlag(key: string): boolean | null {
  const value = readKey(key);
  return value === null ? null : value === '1';
}

function writeFlag(key: string, on: boolean): void {
  writeKey(key, on ? '1' : '0');
}

const assigneeChoices: { value: AssigneeFilter; label: string; tip?: string }[] = [
  { value: 'mine', label: 'issues.mine' },
  { value: 'byMe', label: 'issues.byMe', tip: 'issues.byMeTip' },
  { value: 'none', label: 'issues.none', tip: 'issues.noneTip' },
  { value: 'all', label: 'issues.all' },
];

const openTask = (id: string) => openIssueDetail(id);

/** A screenful of the shortest rows (a table's, about 40 px), and no fewer than 20. */
const firstRows = () => Math.max(20, Math.ceil(window.innerHeight / 40));

/** How many rows the list and the table draw: a screenful at first, so the page paints at once, then all of them. */
function useRowLimit(): number {
  const [limit, setLimit] = useState(firstRows);
  useEffect(() => {
    const frame = requestAnimationFrame(() => startTransition(() => setLimit(Number.POSITIVE_INFINITY)));
    return () => cancelAnimationFrame(frame);
  }, []);
  return limit;
}

export function IssuesBoard() {
  useLanguage();
  const data = useClientStore((s) => s.data);
  const issues = useClientStore((s) => s.issues);
  const prefs = usePersonalPreferences();
  const [flow, setFlow] = useState(() => readFlag(FLOW_KEY) === true);
  const [table, setTable] = useState(() => readFlag(TABLE_KEY) === true);
  const [inboxOpen, setInboxOpen] = useState(() => readFlag(INBOX_KEY) ?? !flow);
  const [columnsOpen, setColumnsOpen] = useState(false);
  const [assignee, setAssignee] = useState<AssigneeFilter>(flow ? 'all' : 'mine');
  const [status, setStatus] = useState<StatusFilter>('all');
  const [group, setGroup] = useState('all');
  const [search, setSearch] = useState('');
  const [chosen, setChosen] = useState<IssueViewPreferences>({});
  const [moving, setMoving] = useState<ReadonlyMap<string, Issue['status']>>(new Map());
  const [error, setError] = useState('');
  const [loaded, setLoaded] = useState(false);

  useEffect(() => {
    const sameSession = sessionGuard();
    clientStore.loadIssues().then(
      () => sameSession() && setLoaded(true),
      (failure: unknown) => {
        if (!sameSession()) return;
        setError(errorText(failure));
        setLoaded(true);
      },
    );
  }, []);

  const visible = useMemo(() => (data ? visibleIssues(issues, data) : []), [issues, data]);
  // One object while the choices stay: a new one at each render would have the deferred value follow
  // every change of a task with a second render of the whole screen.
  const filters = useMemo<IssueFilters>(() => ({ assignee, status, group, search }), [assignee, status, group, search]);
  // The controls answer at once; the long list follows them when the page has time.
  const shown = useDeferredValue(filters);
  const filtered = useMemo(() => (data ? filterIssues(visible, shown, issues, data.me.id) : []), [visible, shown, issues, data]);
  const limit = useRowLimit();
  if (!data) return null;
  const me = data.me.id;
  const saved: View = chosen.view ?? prefs.issues?.view ?? 'list';
  const view: ShownView = flow ? 'flow' : table ? 'table' : saved;
  const grouping: Grouping = chosen.grouping ?? prefs.issues?.grouping ?? 'group';

  const save = (change: IssueViewPreferences) => {
    setChosen((held) => ({ ...held, ...change }));
    void saveIssuePreferences(change);
  };
  const chooseView = (next: ShownView) => {
    if (next === 'flow') {
      writeFlag(FLOW_KEY, true);
      setFlow(true);
      setAssignee('all');
      return;
    }
    writeFlag(FLOW_KEY, false);
    setFlow(false);
    writeFlag(TABLE_KEY, next === 'table');
    setTable(next === 'table');
    if (next !== 'table') save({ view: next });
  };
  const managesGroup = data.conversations.some((c) => c.canManage && c.kind !== 'direct');
  const columnsChat = data.conversations.find((c) => c.id === group && c.canManage && c.kind !== 'direct')?.id;

  const drop = (event: DragEvent, column: Issue['status']) => {
    event.preventDefault();
    const id = event.dataTransfer.getData(issueIdDragType);
    const task = id ? issues[id] : undefined;
    if (!task || moving.has(id) || task.status === column) return;
    setMoving((held) => new Map(held).set(id, column));
    setError('');
    clientStore
      .updateIssue(id, { status: column })
      .catch((failure: unknown) => setError(errorText(failure)))
      .finally(() =>
        setMoving((held) => {
          const next = new Map(held);
          next.delete(id);
          return next;
        }),
      );
  };

  return (
    <div className="issues-board" data-inbox-open={inboxOpen ? '1' : '0'} data-loaded={loaded ? '1' : '0'} data-shown={`${shown.search}|${shown.status}`} data-rows={filtered.length}>
      <Toolbar
        data={data}
        visible={visible}
        issues={issues}
        filters={filters}
        grouping={grouping}
        view={view}
        onAssignee={setAssignee}
        onStatus={setStatus}
        onGroup={setGroup}
        onSearch={setSearch}
        onGrouping={(next) => save({ grouping: next })}
        onView={chooseView}
        onColumns={managesGroup ? () => setColumnsOpen(true) : undefined}
      />
      {columnsOpen ? <TaskColumnsDialog conversationId={columnsChat} onClose={() => setColumnsOpen(false)} /> : null}
      <TaskInboxSection
        open={inboxOpen}
        onToggle={(next) => {
          writeFlag(INBOX_KEY, next);
          setInboxOpen(next);
        }}
        onOpen={openTask}
      />
      {status === 'done' || status === 'cancelled' ? null : <IssueQuickAdd defaultDest={group === 'all' ? undefined : group} />}
      {error ? (
        <p className="error-line" role="alert">
          {error}
        </p>
      ) : null}
      {filtered.length === 0 ? <p className="empty muted">{translate('issue.empty')}</p> : null}
      {view === 'flow' ? (
        <IssuesFlow data={data} issues={issues} tasks={filtered} visible={visible} group={shown.group} onError={setError} />
      ) : view === 'table' ? (
        filtered.length > 0 ? <IssueTable tasks={filtered} onOpen={openTask} limit={limit} /> : null
      ) : view === 'board' ? (
        <Board data={data} filters={shown} tasks={filtered} moving={moving} onDrop={drop} />
      ) : filtered.length > 0 ? (
        <Sections data={data} issues={issues} tasks={filtered} grouping={grouping} cards={view === 'cards'} me={me} limit={limit} />
      ) : null}
    </div>
  );
}

interface ToolbarProps {
  data: Bootstrap;
  visible: Issue[];
  issues: Readonly<Record<string, Issue>>;
  filters: IssueFilters;
  grouping: Grouping;
  view: ShownView;
  onAssignee: (value: AssigneeFilter) => void;
  onStatus: (value: StatusFilter) => void;
  onGroup: (value: string) => void;
  onSearch: (value: string) => void;
  onGrouping: (value: Grouping) => void;
  onView: (value: ShownView) => void;
  /** Opens the group's columns and tickets; absent for a user who manages no group. */
  onColumns?: () => void;
}

function Toolbar({ data, visible, issues, filters, grouping, view, onAssignee, onStatus, onGroup, onSearch, onGrouping, onView, onColumns }: ToolbarProps) {
  const me = data.me.id;
  const counts = useMemo(() => filterCounts(visible, issues, me), [visible, issues, me]);
  const groups = counts.groups;
  const groupOptions = [...groups].map(([key, n]) => ({ key, label: groupLabel(key, data), n })).sort((a, b) => a.label.localeCompare(b.label));
  const seg = <T extends string>(value: T, current: T, label: string, onPress: (value: T) => void, tip?: string, extra?: string) => (
    <button key={value} type="button" className={value === current ? 'on' : ''} aria-pressed={value === current} title={tip} onClick={() => onPress(value)}>
      {label}
      {extra !== undefined ? <span className="muted">{` ${extra}`}</span> : null}
    </button>
  );
  return (
    <div className="issues-toolbar row wrap">
      <div className="seg" role="group" aria-label={translate('issues.assignees')}>
        {assigneeChoices.map((c) => seg(c.value, filters.assignee, translate(c.label), onAssignee, c.tip ? translate(c.tip) : undefined, String(counts.assignee[c.value])))}
      </div>
      <select className="input" aria-label={translate('issues.status')} value={filters.status} onChange={(event) => onStatus(event.target.value as StatusFilter)}>
        <option value="all">{translate('issues.allStatuses')}</option>
        <option value="open">{`${translate('issues.open')} · ${counts.status.get('open') ?? 0}`}</option>
        {issueStageOrder.map((stage) => (
          <option key={stage} value={stage}>
            {`${stageIcons[stage]} ${stageLabelFor(stage)} · ${counts.status.get(stage) ?? 0}`}
          </option>
        ))}
      </select>
      <select className="input" aria-label={translate('issues.group')} value={filters.group} onChange={(event) => onGroup(event.target.value)}>
        <option value="all">{translate('issues.allGroups')}</option>
        {groupOptions.map((g) => (
          <option key={g.key} value={g.key}>{`${g.label} · ${g.n}`}</option>
        ))}
      </select>
      <input
        className="input grow"
        type="search"
        aria-label={translate('issues.search')}
        placeholder={translate('issues.search')}
        value={filters.search}
        onChange={(event) => onSearch(event.target.value)}
      />
      <div className="seg" role="group" aria-label={translate('issue.groupBy')}>
        {seg<Grouping>('group', grouping, translate('issue.byGroup'), onGrouping)}
        {seg<Grouping>('assignee', grouping, translate('issue.byPerson'), onGrouping)}
      </div>
      <div className="seg" role="group" aria-label={translate('issues.view')}>
        {seg<ShownView>('list', view, translate('issues.list'), onView)}
        {seg<ShownView>('cards', view, translate('issues.cards'), onView)}
        {seg<ShownView>('board', view, translate('issues.board'), onView)}
        {seg<ShownView>('table', view, translate('issues.table'), onView, translate('issues.tableTip'))}
        {seg<ShownView>('flow', view, `🤖 ${translate('issues.flow')}`, onView, translate('issues.flowTip'))}
      </div>
      {onColumns ? (
        <button type="button" className="btn issues-columns-btn" title={translate('issues.columnsTip')} onClick={onColumns}>
          {`⚙ ${translate('issues.columns')}`}
        </button>
      ) : null}
      <TaskReportButton />
    </div>
  );
}

interface SectionsProps {
  data: Bootstrap;
  issues: Readonly<Record<string, Issue>>;
  tasks: Issue[];
  grouping: Grouping;
  cards: boolean;
  me: string;
  limit: number;
}

function Sections({ data, issues, tasks, grouping, cards, me, limit }: SectionsProps) {
  const byGroup = grouping === 'group';
  const sections = byGroup ? sectionsByGroup(tasks, issues, data) : sectionsByPerson(tasks, data);
  const allowed = useMemo(() => new Set(tasks.map((i) => i.id)), [tasks]);
  let left = limit;
  return (
    <>
      {sections.map((section) => {
        const drawn = section.tasks.slice(0, Math.max(0, left));
        left -= drawn.length;
        return (
        <section key={section.key} className="issues-section" data-section={section.key === me ? 'me' : section.key}>
          <p className="eyebrow">{`${section.label} · ${section.tasks.length}`}</p>
          <div className={cards ? 'issue-cards' : 'list'}>
            {drawn.map((i) =>
              byGroup ? (
                <IssueGroup key={i.id} i={i} showWhere={false} onOpen={openTask} allowedIds={allowed} openers={taskOpeners} />
              ) : (
                <IssueRow key={i.id} i={i} showOwner={false} onOpen={openTask} openers={taskOpeners} />
              ),
            )}
          </div>
        </section>
        );
      })}
    </>
  );
}

interface BoardProps {
  data: Bootstrap;
  filters: IssueFilters;
  tasks: Issue[];
  moving: ReadonlyMap<string, Issue['status']>;
  onDrop: (event: DragEvent, column: Issue['status']) => void;
}

const ROW_ESTIMATE = 56;
const ROW_GAP = 8;

function Board({ data, filters, tasks, moving, onDrop }: BoardProps) {
  const parts = [
    translate(assigneeChoices.find((c) => c.value === filters.assignee)?.label ?? 'issues.all'),
    filters.group === 'all' ? translate('issues.allGroups') : groupLabel(filters.group, data),
  ];
  if (filters.status === 'open') parts.push(translate('issues.open'));
  else if (filters.status !== 'all') parts.push(stageLabelFor(filters.status));
  const busy = new Set(moving.values());
  const accepts = (event: DragEvent) => {
    if (!event.dataTransfer.types.includes(issueIdDragType)) return;
    event.preventDefault();
    event.dataTransfer.dropEffect = 'move';
  };
  const columns = useKeptColumns(useMemo(() => new Map(issueStatuses.map((column) => [column, tasks.filter((i) => i.status === column)])), [tasks]));
  return (
    <div className="issues-board-view">
      <h3>{`${translate('issues.board')}: ${parts.join(' · ')}`}</h3>
      <div className="issues-columns">
        {issueStatuses.map((column) => {
          const inColumn = columns.get(column) ?? [];
          return (
            <div
              key={column}
              className={busy.has(column) ? 'issues-column is-busy' : 'issues-column'}
              data-status={column}
              aria-busy={busy.has(column)}
              onDragOver={accepts}
              onDragEnter={accepts}
              onDrop={(event) => onDrop(event, column)}
            >
              <h4>{`${statusLabel(column)} · ${inColumn.length}`}</h4>
              <BoardRows tasks={inColumn} />
            </div>
          );
        })}
      </div>
    </div>
  );
}

/** A column's rows, those near the view drawn; memoized, so a change in another column leaves it as it is. */
const BoardRows = memo(function BoardRows({ tasks }: { tasks: readonly Issue[] }) {
  const keys = useMemo(() => tasks.map((task) => task.id), [tasks]);
  const { parts, drawn, ref, listProps } = useWindowedList({ keys, estimate: ROW_ESTIMATE, gap: ROW_GAP, keyAttribute: 'data-issue-id' });
  return (
    <div ref={ref} className="list" data-drawn={drawn} {...listProps}>
      {windowItems(
        parts,
        (index) => <IssueRow key={tasks[index].id} i={tasks[index]} onOpen={openTask} openers={taskOpeners} />,
        (key, height) => <div key={key} className="window-space" aria-hidden="true" style={{ height }} />,
      )}
    </div>
  );
});
