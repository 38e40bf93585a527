// The rules of the AI flow view: which column a task stands in, what a ticket's card shows (priority,
// client as title, category), and what dropping a card on another column asks of the service. Pure.
import type { Issue } from '../core/entities';
import type { IssueFields, ReviewValue } from '../core/store/issueRequests';
import { translate } from '../frame/i18n';
import { issueClientName } from './issueLists';
import { issueAssigneeIds, issueStage, type PersonResolver } from './issueRules';

export type FlowColumn = 'new' | 'work' | 'review' | 'human' | 'done';

export const flowColumns: readonly FlowColumn[] = ['new', 'work', 'review', 'human', 'done'];

export function flowColumnLabel(column: FlowColumn): string {
  switch (column) {
    case 'new':
      return translate('flow.unassigned');
    case 'work':
      return translate('flow.stageInProgress');
    case 'review':
      return translate('flow.review');
    case 'human':
      return translate('flow.needsPerson');
    case 'done':
      return translate('flow.completed');
  }
}

/** An agent asked a question: the task waits and one of its assignees is an agent. */
export function agentAsks(task: Issue, resolve: PersonResolver): boolean {
  return task.status === 'waiting' && issueAssigneeIds(task).some((id) => resolve(id)?.kind === 'agent');
}

/** The column of a task, or null for a cancelled one, which the view leaves out. */
export function flowColumnOf(task: Issue, asks: boolean): FlowColumn | null {
  const stage = issueStage(task);
  if (stage === 'cancelled') return null;
  if (stage === 'waiting') return 'new';
  if (stage === 'review' || stage === 'human' || stage === 'done') return stage;
  if (stage === 'blocked' && asks) return 'human';
  return 'work';
}

/** When the task came into its column: review and person columns by the review, done by its closing. */
export function flowColumnSince(task: Issue, column: FlowColumn): string | null | undefined {
  if (column === 'review' || column === 'human' || task.review === 'changes') return task.reviewAt;
  if (column === 'done') return task.closedAt || task.reviewAt;
  return task.statusSince;
}

export type PriorityLevel = 'high' | 'mid' | 'low';

const text = (value: unknown) => (value === undefined || value === null ? '' : String(value).trim());

/** The ticket's priority as it came, and its level; none without one. */
export function flowPriority(meta: Issue['externalMeta']): { value: string; level: PriorityLevel } | null {
  const ext = meta ?? {};
  const value = text(ext.Prioridad) || text(ext.prioridad) || text(ext.Priority);
  if (!value) return null;
  if (/alta|urgente|high|crític/i.test(value)) return { value, level: 'high' };
  if (/media|medium/i.test(value)) return { value, level: 'mid' };
  return { value, level: 'low' };
}

const escape = (s: string) => s.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
const ANY_TICKET_MARK = /^ticket\s*#?\S+\s*[·:-]?\s*/iu;

/** The title begins with the ticket mark of the task's own external id ("Ticket #42 · …"). */
export function hasTicketTitle(task: Pick<Issue, 'title' | 'externalId'>): boolean {
  if (!task.externalId) return false;
  return new RegExp(`^ticket\\s*#?${escape(task.externalId)}\\s*[·:-]?\\s*`, 'iu').test(task.title);
}

export interface FlowCardText {
  title: string;
  client: string | null;
  category: string;
}

/** What a card shows: a ticket with a client is titled by the client, the rest of its title its category. */
export function flowCardText(task: Issue): FlowCardText {
  const ext = task.externalMeta ?? {};
  const client = issueClientName(task);
  const ticket = hasTicketTitle(task);
  const category = text(ext['Categoría']) || text(ext.Categoria) || text(ext.Category) || (ticket ? task.title.replace(ANY_TICKET_MARK, '').trim() : '');
  return { title: ticket && client ? client : task.title, client, category };
}

/** One request of a drop, in order; "open" opens the task instead of changing it. */
export type FlowStep = { kind: 'open' } | { kind: 'review'; review: ReviewValue; note?: string } | { kind: 'update'; patch: IssueFields };

export function returnNote(): string {
  return translate('flow.returnedBoardCheck');
}

/** What dropping a task on a column asks for; nothing when it already stands there. */
export function flowDropSteps(task: Issue, from: FlowColumn | null, to: FlowColumn, note: string): FlowStep[] {
  if (from === to) return [];
  const clearReview: FlowStep[] = task.review ? [{ kind: 'review', review: null }] : [];
  switch (to) {
    case 'new':
      return [...clearReview, { kind: 'update', patch: { assigneeIds: [], status: 'open' } }];
    case 'work':
      if (issueAssigneeIds(task).length === 0) return [{ kind: 'open' }];
      if (task.review === 'pending' || task.review === 'human') return [{ kind: 'review', review: 'changes', note }];
      return [...clearReview, { kind: 'update', patch: { status: 'in_progress' } }];
    case 'review':
      return [{ kind: 'review', review: 'pending' }];
    case 'human':
      return [{ kind: 'review', review: 'human' }];
    case 'done':
      return task.review === 'pending' ? [{ kind: 'review', review: 'approved' }] : [{ kind: 'update', patch: { status: 'done' } }];
  }
}
