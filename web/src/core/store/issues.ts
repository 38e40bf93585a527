// Tasks known to the client and the task inbox.
import type { Conversation, Issue, TaskInboxItem } from '../entities';
import { CallsLayer } from './calls';

export interface IssueFilter {
  workspaceId?: string;
  conversationId?: string;
  mine?: boolean;
  open?: boolean;
}

const CLOSED = new Set<Issue['status']>(['done', 'cancelled']);

/** Whether two values read from JSON are the same, key by key. */
function sameJson(a: unknown, b: unknown): boolean {
  if (a === b) return true;
  if (typeof a !== 'object' || typeof b !== 'object' || a === null || b === null) return false;
  if (Array.isArray(a) !== Array.isArray(b)) return false;
  const ka = Object.keys(a);
  const kb = Object.keys(b);
  if (ka.length !== kb.length) return false;
  const ra = a as Record<string, unknown>;
  const rb = b as Record<string, unknown>;
  return ka.every((k) => Object.hasOwn(rb, k) && sameJson(ra[k], rb[k]));
}

/**
 * The copy of a task to keep: the held one when the service changed it later than the copy that
 * arrives, or when the copy says the same (an event and the inbox item after it both carry the
 * task): screens then see the held object and draw nothing again for it.
 */
export function newerIssue(held: Issue | undefined, incoming: Issue): Issue {
  if (!held) return incoming;
  const a = held.updatedAt ?? '';
  const b = incoming.updatedAt ?? '';
  if (a > b) return held;
  return a === b && sameJson(held, incoming) ? held : incoming;
}

export abstract class IssuesLayer extends CallsLayer {
  /** Tasks hidden from the user by an event, with the revision at which each was hidden. */
  protected issueHiddenRevision = 0;
  protected issueHiddenAt = new Map<string, number>();

  /** Merges fields into a conversation's meta (read markers group). */
  abstract patchConversationMeta(conversationId: string, fields: Partial<Conversation>): void;

  protected override resetOnSignOut(): void {
    super.resetOnSignOut();
    this.issueHiddenAt = new Map();
    this.issueHiddenRevision = 0;
  }

  protected override afterSignIn(generation: number): void {
    super.afterSignIn(generation);
    this.whenIdleInSession(generation, () => this.loadIssues({ open: true }));
    this.whenIdleInSession(generation, () => this.loadTaskInbox());
  }

  /** Merges tasks into `issues`; a personal task of somebody else is never kept, nor a copy older than the held one. */
  putIssues(issues: readonly Issue[]): void {
    if (issues.length === 0) return;
    const me = this.state.data?.me.id;
    const held = this.state.issues;
    // Copied at the first task that changes: nothing new keeps the map, so that what reads it need not draw again.
    let next: Record<string, Issue> | null = null;
    for (const issue of issues) {
      // A list answer can land after the event of a later change: the copy changed last wins.
      if (issue.conversationId === null && (me === undefined || issue.ownerId !== me)) continue;
      const before = (next ?? held)[issue.id];
      const kept = newerIssue(before, issue);
      if (kept === before) continue;
      next ??= { ...held };
      next[issue.id] = kept;
    }
    if (next) this.set({ issues: next });
  }

  /** The conversation's `openIssues`: its held tasks that are neither done nor cancelled. */
  recountIssues(conversationId: string | null | undefined): void {
    if (!conversationId) return;
    let open = 0;
    for (const issue of Object.values(this.state.issues)) {
      if (issue.conversationId === conversationId && !CLOSED.has(issue.status)) open += 1;
    }
    // An unchanged count keeps the bootstrap data, so that screens reading it need not draw again.
    if (this.state.data?.conversations.find((c) => c.id === conversationId)?.openIssues === open) return;
    this.patchConversationMeta(conversationId, { openIssues: open });
  }

  async loadIssues(filter: IssueFilter = {}): Promise<Issue[]> {
    const query = new URLSearchParams();
    if (filter.workspaceId) query.set('workspaceId', filter.workspaceId);
    if (filter.conversationId) query.set('conversationId', filter.conversationId);
    if (filter.mine) query.set('mine', '1');
    if (filter.open) query.set('open', '1');
    const revision = this.issueHiddenRevision;
    const answer = await this.sharedGet<{ issues: Issue[] }>(`/issues?${query}`);
    const kept = answer.issues.filter((issue) => !this.hiddenSince(issue.id, revision));
    this.putIssues(kept);
    return kept;
  }

  /** Whether an `issue.hidden` took the task away after `revision` and nothing brought it back since. */
  protected hiddenSince(issueId: string, revision: number): boolean {
    const hiddenAt = this.issueHiddenAt.get(issueId);
    return hiddenAt !== undefined && hiddenAt > revision && !this.state.issues[issueId];
  }

  /** Replaces the task inbox; a failed load keeps the held inbox and returns it, never failing the caller. */
  async loadTaskInbox(): Promise<TaskInboxItem[]> {
    try {
      const answer = await this.request<{ items: TaskInboxItem[] }>('/issues/inbox');
      this.set({ taskInbox: answer.items });
      return answer.items;
    } catch {
      return this.state.taskInbox;
    }
  }
}
