// The rules every task surface shares: the derived stage and its labels, who has a task, its time state,
// date keys and the urgency order. Pure functions over the task; the clock is read at every call.
import type { Bootstrap, Issue, IssueReview, Person } from '../core/entities';
import { dictionaries } from '../frame/i18n/dictionaries';
import { currentLanguage, translate, type Language } from '../frame/i18n';
import { firstName, formatShortDate, orgById, personById } from '../frame/kit';
import { isIssueClosed } from './isIssueClosed';
import { localDateKey } from '../core/calendarKeys';

export { isIssueClosed };

export type IssueStage = 'waiting' | 'assigned' | 'processing' | 'blocked' | 'returned' | 'deploying' | 'review' | 'human' | 'done' | 'cancelled';

export const issueStatuses: readonly Issue['status'][] = ['open', 'in_progress', 'waiting', 'done', 'cancelled'];

export const issueStageOrder: readonly IssueStage[] = ['waiting', 'assigned', 'processing', 'blocked', 'returned', 'deploying', 'review', 'human', 'done', 'cancelled'];

export const stageIcons: Readonly<Record<IssueStage, string>> = {
  deploying: '🚀',
  waiting: '📥',
  assigned: '🕒',
  processing: '⚙️',
  blocked: '⏸',
  returned: '↩',
  review: '👀',
  human: '🙋',
  done: '✅',
  cancelled: '✖',
};

const STALL_DAYS = 2;
const DAY_MS = 86_400_000;

/** A text of the task dictionary in a given language rather than the current one. */
function textIn(language: Language, key: string): string {
  return (language === 'en' ? dictionaries.en[key] : undefined) ?? dictionaries.es[key] ?? key;
}

export function isPersonalIssue(task: Pick<Issue, 'conversationId'>): boolean {
  return !task.conversationId;
}

/**
 * The listed assignees; without the field, the owner alone. An empty list stays empty, except on a
 * personal task: only its owner sees it, so it is the owner's whatever the list says.
 */
export function issueAssigneeIds(task: Pick<Issue, 'assigneeIds' | 'ownerId' | 'conversationId'>): string[] {
  if (task.assigneeIds && (task.assigneeIds.length > 0 || !isPersonalIssue(task))) return task.assigneeIds;
  return task.ownerId ? [task.ownerId] : [];
}

export function isIssueAssignee(task: Pick<Issue, 'assigneeIds' | 'ownerId' | 'conversationId'>, userId: string): boolean {
  return issueAssigneeIds(task).includes(userId);
}

export function issueStage(task: Issue): IssueStage {
  if (task.status === 'cancelled') return 'cancelled';
  if (task.status === 'done' || task.review === 'approved') return 'done';
  if (task.review === 'pending') return 'review';
  if (task.review === 'human') return 'human';
  if (task.review === 'deploy') return 'deploying';
  if (task.claimedBy) return 'processing';
  if (task.review === 'changes') return 'returned';
  if (task.status === 'waiting') return 'blocked';
  if (task.status === 'in_progress') return 'processing';
  return issueAssigneeIds(task).length > 0 ? 'assigned' : 'waiting';
}

export type PersonResolver = (id: string) => Pick<Person, 'kind' | 'name'> | null | undefined;


export function issueStageLabel(stage: IssueStage, language: Language, task?: Issue, resolve?: PersonResolver): string {
  const t = (key: string) => textIn(language, key);
  const people = task && resolve ? issueAssigneeIds(task).map((id) => resolve(id)).filter((p): p is Pick<Person, 'kind' | 'name'> => !!p) : [];
  const agentAssigned = people.some((p) => p.kind === 'agent');
  const isAgent = (id: string | null | undefined) => !!id && !!resolve && resolve(id)?.kind === 'agent';
  const agentReview = isAgent(task?.reviewRequestedBy) || (stage === 'human' && isAgent(task?.reviewBy));
  const claimed = !!task?.claimedBy;
  if (stage === 'deploying') {
    if (claimed && agentAssigned) return t('stage.aiDeploying');
    return t(agentAssigned ? 'stage.aiDeploys' : 'stage.deploying');
  }
  if (stage === 'processing' && claimed) return t(agentAssigned ? 'stage.aiWorking' : 'stage.claimed');
  if (stage === 'processing' && agentAssigned) return t('stage.aiWorking');
  if (stage === 'assigned' && agentAssigned) return t('stage.aiAssigned');
  if (stage === 'blocked' && agentAssigned) return t('stage.aiAsks');
  if (stage === 'returned' && (agentAssigned || agentReview)) return t('stage.aiFix');
  if (stage === 'review' && people.length > 0 && !agentAssigned) return `${t('stage.reviewBy')} ${people.map((p) => firstName(p.name)).join(', ')}`;
  if (stage === 'human' && agentReview) return t('stage.aiHuman');
  return t(`stage.${stage}`);
}

/** The resolver screens use: the signed-in user as "Yo", everyone else from the bootstrap data. */
export function personResolver(data: Pick<Bootstrap, 'me' | 'people'>): PersonResolver {
  return (id) => (id === data.me.id ? { kind: 'human', name: translate('issue.me') } : personById(data, id));
}

export function stageLabelFor(stage: IssueStage, task?: Issue, data?: Pick<Bootstrap, 'me' | 'people'> | null): string {
  return issueStageLabel(stage, currentLanguage(), task, data ? personResolver(data) : undefined);
}

export function reviewLabel(review: IssueReview | null | undefined): string {
  return translate(review ? `review.${review}` : 'review.none');
}

export function statusLabel(status: string): string {
  return translate(`issue.st.${status}`);
}

/** Whole 24-hour periods since a time, up to `now`; an unreadable time gives 0. */
export function daysSince(iso: string | null | undefined, now = Date.now()): number {
  const at = iso ? Date.parse(iso) : Number.NaN;
  if (Number.isNaN(at)) return 0;
  return Math.floor((now - at) / DAY_MS);
}

// Kept apart so that lists which only mark overdue tasks do not load the task rules.
export { localDateKey };

export interface IssueTimeState {
  stalledDays: number;
  overdue: boolean;
  dueToday: boolean;
}

/** The task's time state at `now`, whose calendar day is `today`. */
export function issueTimeState(task: Issue, now = Date.now(), today = localDateKey(new Date(now))): IssueTimeState {
  if (isIssueClosed(task)) return { stalledDays: 0, overdue: false, dueToday: false };
  const days = daysSince(task.statusSince, now);
  return {
    stalledDays: days >= STALL_DAYS ? days : 0,
    overdue: !!task.dueDate && task.dueDate < today,
    dueToday: task.dueDate === today,
  };
}

/** A due date at local noon, so that no time zone moves it to another day. */
export function dueDateAtNoon(dueDate: string): Date {
  return new Date(`${dueDate}T12:00:00`);
}

export function dueLabel(task: Pick<Issue, 'dueDate'>): string {
  if (!task.dueDate) return translate('issue.noDue');
  return formatShortDate(dueDateAtNoon(task.dueDate));
}

function urgencyOrder(a: Issue, ta: IssueTimeState, b: Issue, tb: IssueTimeState): number {
  if (ta.overdue !== tb.overdue) return ta.overdue ? -1 : 1;
  if (ta.stalledDays !== tb.stalledDays) return tb.stalledDays - ta.stalledDays;
  const da = a.dueDate || '9';
  const db = b.dueDate || '9';
  if (da !== db) return da < db ? -1 : 1;
  const pa = a.status === 'in_progress' ? 0 : 1;
  const pb = b.status === 'in_progress' ? 0 : 1;
  if (pa !== pb) return pa - pb;
  const ca = a.createdAt ?? '';
  const cb = b.createdAt ?? '';
  return ca === cb ? 0 : ca > cb ? -1 : 1;
}

/** Open tasks: overdue first, then the longer stalled, the sooner due, those in progress, the newer. */
export function issueUrgencyOrder(a: Issue, b: Issue): number {
  return urgencyOrder(a, issueTimeState(a), b, issueTimeState(b));
}

/**
 * Sorts the list in place in the urgency order. Each task's time state is read once, against one clock
 * reading, rather than twice per comparison: a screen re-sorts thousands of tasks at each change of one.
 */
export function sortByUrgency(list: Issue[]): Issue[] {
  const now = Date.now();
  const today = localDateKey(new Date(now));
  const keyed = list.map((task) => ({ task, time: issueTimeState(task, now, today) }));
  keyed.sort((x, y) => urgencyOrder(x.task, x.time, y.task, y.time));
  keyed.forEach((entry, at) => (list[at] = entry.task));
  return list;
}

/** Closed tasks: the latest closed first, those without a closing time last. */
export function closedIssueOrder(a: Issue, b: Issue): number {
  const ca = a.closedAt ?? '';
  const cb = b.closedAt ?? '';
  if (ca === cb) return 0;
  if (!ca) return 1;
  if (!cb) return -1;
  return ca > cb ? -1 : 1;
}

/** How long ago, in the largest fitting unit: "ahora", minutes, hours or days. */
export function ageText(iso: string | null | undefined): string {
  if (!iso) return '';
  const at = Date.parse(iso);
  if (Number.isNaN(at)) return '';
  const minutes = Math.max(0, Math.round((Date.now() - at) / 60_000));
  if (minutes < 1) return translate('issue.now');
  if (minutes < 60) return `${minutes} min`;
  if (minutes < 1440) return `${Math.round(minutes / 60)} h`;
  return `${Math.round(minutes / 1440)} d`;
}

export function hasRestrictedVisibility(task: Pick<Issue, 'visibility'>): boolean {
  return task.visibility === 'org' || task.visibility === 'private';
}

export function visibilityLabel(task: Pick<Issue, 'visibility' | 'visibleOrgId'>, data: Bootstrap): string {
  if (task.visibility === 'org') return translate('task.visOrg', { org: orgById(data, task.visibleOrgId)?.name ?? '' });
  return translate(task.visibility === 'private' ? 'task.visPrivate' : 'task.visAll');
}

/** The people a task of the chat can be given to, in the chat's order; agents only with their organization. */
export function issueCandidates(data: Bootstrap, conversationId: string | null | undefined, withAgents: boolean): Person[] {
  if (!conversationId) return [];
  const conversation = data.conversations.find((c) => c.id === conversationId);
  const people = (conversation?.memberIds ?? []).map((id) => personById(data, id)).filter((p): p is Person => !!p);
  return people.filter((p) => (p.kind ?? 'human') === 'human' || (withAgents && p.kind === 'agent' && !!p.orgId));
}

export function conversationAgents(data: Bootstrap, conversationId: string | null | undefined): Person[] {
  return conversationId ? memberAgents(data, data.conversations.find((c) => c.id === conversationId)?.memberIds) : [];
}

/** The agents among a chat's members that a task can be given to: those with their organization. */
export function memberAgents(data: Pick<Bootstrap, 'people'>, memberIds: readonly string[] | undefined): Person[] {
  return (memberIds ?? []).map((id) => personById(data, id)).filter((p): p is Person => p?.kind === 'agent' && !!p.orgId);
}
