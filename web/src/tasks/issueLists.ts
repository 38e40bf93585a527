// How task lists are cut: top-level tasks, the set the user may see, the filters of the
// tasks screen, its sections, the client a task is for and the text of its fields. Pure functions.
import type { Bootstrap, Issue } from '../core/entities';
import { translate } from '../frame/i18n';
import { conversationTitle, personById } from '../frame/kit';
import { foldForPrefix } from '../frame/kit/text';
import {
  closedIssueOrder, hasRestrictedVisibility, isIssueAssignee, isPersonalIssue, issueAssigneeIds, issueStage, sortByUrgency,
  type IssueStage,
} from './issueRules';

export const PERSONAL = '__personal';
export const NO_OWNER = '__none';

type IssueMap = Readonly<Record<string, Issue>>;

/** The list without the sub-tasks whose parent is known and also in the list. */
export function topLevelIssues(list: readonly Issue[], issues: IssueMap): Issue[] {
  const inList = new Set(list.map((i) => i.id));
  return list.filter((i) => !(i.parentIssueId && issues[i.parentIssueId] && inList.has(i.parentIssueId)));
}

const CLIENT_KEYS = ['cliente', 'empresa', 'client', 'company'];

export function isClientField(name: string): boolean {
  return CLIENT_KEYS.includes(foldForPrefix(name));
}

// The client of each task object the store holds (it replaces a task it changes): screens ask for it
// of every task at each change of one.
const clients = new WeakMap<object, string | null>();

/** Who the task is for: its fields first, then what its ticket brought, key by key. */
export function issueClientName(task: Pick<Issue, 'fields' | 'externalMeta'>): string | null {
  const known = clients.get(task);
  if (known !== undefined) return known;
  const found = clientOf(task);
  clients.set(task, found);
  return found;
}

function clientOf(task: Pick<Issue, 'fields' | 'externalMeta'>): string | null {
  const sources = [task.fields ?? {}, task.externalMeta ?? {}];
  for (const source of sources) {
    const entries = Object.entries(source).map(([name, value]) => [foldForPrefix(name), value] as const);
    for (const key of CLIENT_KEYS) {
      const found = entries.find(([name]) => name === key);
      if (found && typeof found[1] === 'string' && found[1].trim()) return found[1].trim();
    }
  }
  return null;
}

export function fieldValueText(value: unknown): string {
  if (value === undefined || value === null) return '';
  if (value === true) return translate('issue.yes');
  if (value === false) return translate('issue.no');
  return typeof value === 'object' ? JSON.stringify(value) : String(value);
}

/** Tasks the user sees here: personal ones, those of his chats, and those shared with him from elsewhere. */
export function visibleIssues(issues: IssueMap, data: Bootstrap): Issue[] {
  const chats = new Set(data.conversations.map((c) => c.id));
  return Object.values(issues).filter((i) => isPersonalIssue(i) || chats.has(i.conversationId ?? '') || hasRestrictedVisibility(i));
}

/** The chat a task is listed under: its parent's when the parent is known, else its own, else personal. */
export function issueGroupKey(task: Issue, issues: IssueMap): string {
  const parent = task.parentIssueId ? issues[task.parentIssueId] : undefined;
  return (parent ? parent.conversationId : task.conversationId) || PERSONAL;
}

export function groupLabel(key: string, data: Bootstrap): string {
  if (key === PERSONAL) return `🔒 ${translate('issue.personalSection')}`;
  const chat = data.conversations.find((c) => c.id === key);
  if (!chat) return translate('task.sharedWithMe');
  const workspace = chat.workspaceId ? (data.workspaces ?? []).find((w) => w.id === chat.workspaceId) : undefined;
  return [workspace?.name, conversationTitle(data, chat)].filter(Boolean).join(' · ');
}

export type AssigneeFilter = 'mine' | 'byMe' | 'none' | 'all';
export type StatusFilter = 'all' | 'open' | IssueStage;

export interface IssueFilters {
  assignee: AssigneeFilter;
  status: StatusFilter;
  /** "all" or a chat id. */
  group: string;
  search: string;
}

export function matchesAssignee(task: Issue, filter: AssigneeFilter, me: string): boolean {
  if (filter === 'mine') return isIssueAssignee(task, me);
  if (filter === 'byMe') return (task.createdBy === me || task.requestedBy === me) && issueAssigneeIds(task).some((id) => id !== me);
  if (filter === 'none') return !isPersonalIssue(task) && issueAssigneeIds(task).length === 0;
  return true;
}

export function matchesStatus(task: Issue, filter: StatusFilter): boolean {
  if (filter === 'all') return true;
  const stage = issueStage(task);
  if (filter === 'open') return stage !== 'done' && stage !== 'cancelled';
  return stage === filter;
}

export interface FilterCounts {
  /** Per assignee choice; "none" counts only the open tasks. */
  assignee: Record<AssigneeFilter, number>;
  /** Per stage, and "open" for those neither done nor cancelled. */
  status: Map<StatusFilter, number>;
  /** Per chat the tasks are listed under, personal ones left out. */
  groups: Map<string, number>;
}

/** What each choice of the filters would keep, counted in one pass: the screen recounts at every change of a task. */
export function filterCounts(list: readonly Issue[], issues: IssueMap, me: string): FilterCounts {
  const assignee: Record<AssigneeFilter, number> = { mine: 0, byMe: 0, none: 0, all: 0 };
  const status = new Map<StatusFilter, number>();
  const groups = new Map<string, number>();
  for (const task of list) {
    const stage = issueStage(task);
    const open = stage !== 'done' && stage !== 'cancelled';
    status.set(stage, (status.get(stage) ?? 0) + 1);
    if (open) status.set('open', (status.get('open') ?? 0) + 1);
    assignee.all += 1;
    if (matchesAssignee(task, 'mine', me)) assignee.mine += 1;
    if (matchesAssignee(task, 'byMe', me)) assignee.byMe += 1;
    if (open && matchesAssignee(task, 'none', me)) assignee.none += 1;
    const key = issueGroupKey(task, issues);
    if (key !== PERSONAL) groups.set(key, (groups.get(key) ?? 0) + 1);
  }
  return { assignee, status, groups };
}

/** The words a search looks in: the title, then each field's name and value. */
function searchText(task: Issue): string {
  const fields = Object.entries(task.fields ?? {}).map(([name, value]) => `${name} ${fieldValueText(value)}`);
  return [task.title, ...fields].join(' ').toLocaleLowerCase();
}

export function filterIssues(list: readonly Issue[], filters: IssueFilters, issues: IssueMap, me: string): Issue[] {
  const needle = filters.search.trim().toLocaleLowerCase();
  const kept = list.filter(
    (i) =>
      matchesAssignee(i, filters.assignee, me) &&
      matchesStatus(i, filters.status) &&
      (filters.group === 'all' || issueGroupKey(i, issues) === filters.group) &&
      (!needle || searchText(i).includes(needle)),
  );
  return filters.status === 'done' || filters.status === 'cancelled' ? kept.sort(closedIssueOrder) : sortByUrgency(kept);
}

export interface IssueSection {
  key: string;
  label: string;
  tasks: Issue[];
}

/** One section per chat of the top-level tasks: the fullest first, then by label. */
export function sectionsByGroup(list: readonly Issue[], issues: IssueMap, data: Bootstrap): IssueSection[] {
  const byKey = new Map<string, Issue[]>();
  for (const task of topLevelIssues(list, issues)) {
    const key = issueGroupKey(task, issues);
    const held = byKey.get(key);
    if (held) held.push(task);
    else byKey.set(key, [task]);
  }
  return [...byKey]
    .map(([key, tasks]) => ({ key, label: groupLabel(key, data), tasks }))
    .sort((a, b) => b.tasks.length - a.tasks.length || a.label.localeCompare(b.label));
}

/** One section per assignee, a task standing under each of its people: mine first, unassigned last. */
export function sectionsByPerson(list: readonly Issue[], data: Bootstrap): IssueSection[] {
  const me = data.me.id;
  const byKey = new Map<string, Issue[]>();
  for (const task of list) {
    const people = issueAssigneeIds(task);
    for (const key of people.length > 0 ? people : [NO_OWNER]) {
      const held = byKey.get(key);
      if (held) held.push(task);
      else byKey.set(key, [task]);
    }
  }
  const label = (key: string) => {
    if (key === NO_OWNER) return translate('issue.noOwner');
    const name = personById(data, key)?.name ?? translate('common.participant');
    return key === me ? `${name} ${translate('common.you')}` : name;
  };
  const rank = (key: string) => (key === me ? 0 : key === NO_OWNER ? 2 : 1);
  return [...byKey]
    .map(([key, tasks]) => ({ key, label: label(key), tasks }))
    .sort((a, b) => rank(a.key) - rank(b.key) || a.label.localeCompare(b.label));
}
