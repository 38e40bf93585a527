// Requests of tasks (issues in the service's words), the task inbox and per-conversation task settings.
// Every answer that brings tasks goes through `putIssues`, and the open-task count of each chat a
// change touched is recounted.
import type { Issue, IssueEvent, IssueReview } from '../entities';
import { CallRequestsLayer } from './callRequests';
import { newerIssue } from './issues';

export interface IssueFields {
  title?: string;
  ownerId?: string | null;
  assigneeIds?: string[];
  dueDate?: string | null;
  originMessageId?: string | null;
  topicId?: string | null;
  fields?: Record<string, unknown>;
  visibility?: 'all' | 'org' | 'private';
  conversationId?: string | null;
  status?: Issue['status'];
  waitingOnOrgId?: string | null;
  attachmentIds?: string[];
  viewerIds?: string[];
}

export type ReviewValue = IssueReview | null;

export interface IssueDetail {
  issue: Issue;
  children: Issue[];
  events: IssueEvent[];
}

export abstract class IssueRequestsLayer extends CallRequestsLayer {
  private async stored(path: string, method: string, json: unknown): Promise<Issue> {
    const issue = await this.request<Issue>(path, { method, json });
    this.putIssues([issue]);
    return issue;
  }

  async createIssue(conversationId: string, task: IssueFields & { title: string }): Promise<Issue> {
    const issue = await this.stored(`/conversations/${conversationId}/issues`, 'POST', task);
    this.recountIssues(conversationId);
    return issue;
  }

  createPersonalIssue(task: { title: string; dueDate?: string | null }): Promise<Issue> {
    return this.stored('/issues', 'POST', task);
  }

  async createChildIssue(parentId: string, task: IssueFields & { title: string }): Promise<Issue> {
    const child = await this.stored(`/issues/${parentId}/children`, 'POST', task);
    this.recountIssues(child.conversationId);
    return child;
  }

  async updateIssue(issueId: string, patch: IssueFields): Promise<Issue> {
    const before = this.state.issues[issueId]?.conversationId ?? null;
    const issue = await this.stored(`/issues/${issueId}`, 'PATCH', patch);
    this.recountIssues(issue.conversationId);
    if (before && before !== issue.conversationId) this.recountIssues(before);
    return issue;
  }

  reviewIssue(issueId: string, review: ReviewValue, note?: string, attachmentIds: string[] = []): Promise<Issue> {
    const body: Record<string, unknown> = { review };
    if (note) {
      body.reviewNote = note;
      if (attachmentIds.length > 0) body.reviewAttachmentIds = attachmentIds;
    }
    return this.stored(`/issues/${issueId}`, 'PATCH', body);
  }

  commentIssue(issueId: string, text: string, attachmentIds: string[] = [], toClient = false): Promise<Issue> {
    const body: Record<string, unknown> = { body: text };
    if (attachmentIds.length > 0) body.attachmentIds = attachmentIds;
    if (toClient) body.toClient = true;
    return this.stored(`/issues/${issueId}/comments`, 'POST', body);
  }

  async issueDetail(issueId: string): Promise<IssueDetail> {
    const answer = await this.request<IssueDetail>(`/issues/${issueId}`);
    this.putIssues([answer.issue, ...(answer.children ?? [])]);
    return answer;
  }

  /** Removes the task and the sub-tasks the service deleted with it, and their inbox items. */
  async deleteIssue(issueId: string): Promise<void> {
    const conversationId = this.state.issues[issueId]?.conversationId ?? null;
    const answer = await this.request<{ deleted?: string[] } | null>(`/issues/${issueId}`, { method: 'DELETE' });
    const gone = new Set(answer?.deleted ?? [issueId]);
    const issues = Object.fromEntries(Object.entries(this.state.issues).filter(([id]) => !gone.has(id)));
    this.set({ issues, taskInbox: this.state.taskInbox.filter((item) => !gone.has(item.issueId)) });
    this.recountIssues(conversationId);
  }

  /** The printable report, merged with the held tasks: the newer copy of each wins. */
  async issueReport(): Promise<Issue[]> {
    const generation = this.sessionGeneration;
    const revision = this.issueHiddenRevision;
    const answer = await this.request<{ issues: Issue[] }>('/issues/report');
    this.assertSession(generation);
    const merged: Issue[] = [];
    for (const reported of answer.issues) {
      if (this.hiddenSince(reported.id, revision)) continue;
      merged.push(newerIssue(this.state.issues[reported.id], reported));
    }
    this.putIssues(merged);
    return merged;
  }

  /** The items leave the inbox at once; the service is told after, and a failure changes nothing. */
  async markTaskInboxSeen(issueIds?: string[]): Promise<void> {
    const inbox = this.state.taskInbox;
    let body: { issueIds?: string[] };
    if (issueIds) {
      const held = new Set(inbox.map((item) => item.issueId));
      const kept = [...new Set(issueIds.filter((id) => held.has(id)))];
      if (kept.length === 0) return;
      const seen = new Set(kept);
      this.set({ taskInbox: inbox.filter((item) => !seen.has(item.issueId)) });
      body = { issueIds: kept };
    } else {
      if (inbox.length === 0) return;
      this.set({ taskInbox: [] });
      body = {};
    }
    try {
      await this.request('/issues/inbox/seen', { method: 'POST', json: body });
    } catch {
      // The items were seen here; the service hears of it again at the next change.
    }
  }

  taskColumns(conversationId: string): Promise<{ columns: unknown[]; canEdit: boolean }> {
    return this.request(`/conversations/${conversationId}/task-columns`);
  }

  setTaskColumns(conversationId: string, columns: unknown[]): Promise<{ columns: unknown[]; canEdit: boolean }> {
    return this.request(`/conversations/${conversationId}/task-columns`, { method: 'PUT', json: { columns } });
  }

  ticketIntake(conversationId: string): Promise<{ intake: unknown }> {
    return this.request(`/conversations/${conversationId}/ticket-intake`);
  }

  setTicketIntake(conversationId: string, intake: unknown): Promise<unknown> {
    return this.request(`/conversations/${conversationId}/ticket-intake`, { method: 'PUT', json: { intake } });
  }
}
