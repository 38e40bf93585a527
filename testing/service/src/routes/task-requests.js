// Tasks (issues), their comments and sub-tasks, the task inbox's seen marks and per-conversation task
// settings, in memory.
import { fail } from '../http.js';
import { defineSlice, state } from '../state.js';
import { requireUser } from '../sessions.js';
import { bodyOf, needText, newId, nowIso } from './feature-kit.js';

const API = '/api/v1';
const TASK_FIELDS = [
  'title', 'ownerId', 'assigneeIds', 'dueDate', 'originMessageId', 'topicId', 'fields', 'visibility',
  'conversationId', 'status', 'waitingOnOrgId', 'attachmentIds', 'viewerIds', 'review', 'reviewNote', 'reviewAttachmentIds',
];
const STATUSES = ['open', 'in_progress', 'waiting', 'done', 'cancelled'];

defineSlice('tasks', () => ({ issues: new Map(), columns: new Map(), intake: new Map(), comments: new Map() }));

function conversationOf(user, id) {
  const conv = state.directory.conversations.find((c) => c.id === id);
  if (!conv || !conv.memberIds.includes(user.id)) throw fail(404, 'not_found', 'Conversación no encontrada');
  return conv;
}

function visibleIssue(user, id) {
  const issue = state.tasks.issues.get(id);
  const visible =
    issue && (issue.conversationId === null ? issue.ownerId === user.id : state.directory.conversations.some((c) => c.id === issue.conversationId && c.memberIds.includes(user.id)));
  if (!visible) throw fail(404, 'not_found', 'Tarea no encontrada');
  return issue;
}

function makeIssue(user, body, extra) {
  const title = needText(body, 'title', 200);
  if (title.trim().length < 2) throw fail(400, 'invalid_request', 'title needs 2 to 200 characters');
  const at = nowIso();
  const issue = {
    id: newId('issue'),
    title,
    status: 'open',
    review: null,
    conversationId: null,
    ownerId: user.id,
    assigneeIds: [],
    createdBy: user.id,
    createdAt: at,
    updatedAt: at,
    closedAt: null,
    dueDate: null,
    parentIssueId: null,
    topicId: null,
    visibility: 'all',
    fields: {},
    commentCount: 0,
    attachments: [],
    ...pick(body),
    ...extra,
  };
  state.tasks.issues.set(issue.id, issue);
  return issue;
}

function pick(body) {
  return Object.fromEntries(Object.entries(body).filter(([key]) => TASK_FIELDS.includes(key)));
}

function settingsRoute(app, name, map, key, fallback) {
  app.get(`${API}/conversations/:id/${name}`, (req) => {
    const user = requireUser(req);
    conversationOf(user, req.params.id);
    const value = state.tasks[map].get(req.params.id) ?? fallback;
    return key === 'columns' ? { columns: value, canEdit: true } : { [key]: value };
  });
  app.put(`${API}/conversations/:id/${name}`, (req) => {
    const user = requireUser(req);
    conversationOf(user, req.params.id);
    const body = bodyOf(req);
    if (!(key in body)) throw fail(400, 'invalid_request', `${key} is required`);
    if (key === 'columns' && (!Array.isArray(body.columns) || body.columns.length > 30)) throw fail(400, 'invalid_request', 'columns takes at most 30');
    state.tasks[map].set(req.params.id, body[key]);
    return key === 'columns' ? { columns: body.columns, canEdit: true } : { [key]: body[key] };
  });
}

export default function registerTaskRequests(app) {
  app.post(`${API}/conversations/:id/issues`, (req) => {
    const user = requireUser(req);
    conversationOf(user, req.params.id);
    return makeIssue(user, bodyOf(req), { conversationId: req.params.id });
  });
  app.post(`${API}/issues`, (req) => {
    const user = requireUser(req);
    const { title, dueDate } = bodyOf(req);
    return makeIssue(user, { title, dueDate: dueDate ?? null }, { conversationId: null, ownerId: user.id });
  });
  app.get(`${API}/issues/report`, (req) => {
    const user = requireUser(req);
    const issues = [...state.tasks.issues.values()].filter((i) => {
      try {
        return visibleIssue(user, i.id);
      } catch {
        return false;
      }
    });
    return { issues };
  });
  app.post(`${API}/issues/inbox/seen`, (req) => {
    requireUser(req);
    const { issueIds } = bodyOf(req);
    if (issueIds !== undefined && !Array.isArray(issueIds)) throw fail(400, 'invalid_request', 'issueIds must be a list');
    return { ok: true };
  });
  app.post(`${API}/issues/:id/children`, (req) => {
    const user = requireUser(req);
    const parent = visibleIssue(user, req.params.id);
    const body = bodyOf(req);
    return makeIssue(user, body, { parentIssueId: parent.id, conversationId: body.conversationId ?? parent.conversationId });
  });
  app.get(`${API}/issues/:id`, (req) => {
    const user = requireUser(req);
    const issue = visibleIssue(user, req.params.id);
    const children = [...state.tasks.issues.values()].filter((i) => i.parentIssueId === issue.id);
    return { issue, children, events: state.tasks.comments.get(issue.id) ?? [] };
  });
  app.patch(`${API}/issues/:id`, (req) => {
    const user = requireUser(req);
    const issue = visibleIssue(user, req.params.id);
    const patch = pick(bodyOf(req));
    if (patch.status !== undefined && !STATUSES.includes(patch.status)) throw fail(400, 'invalid_request', 'Unknown status');
    if (patch.conversationId) conversationOf(user, patch.conversationId);
    Object.assign(issue, patch, { updatedAt: nowIso() });
    if (patch.status === 'done' || patch.status === 'cancelled') issue.closedAt = issue.updatedAt;
    return issue;
  });
  app.delete(`${API}/issues/:id`, (req) => {
    const user = requireUser(req);
    const issue = visibleIssue(user, req.params.id);
    const deleted = [issue.id, ...[...state.tasks.issues.values()].filter((i) => i.parentIssueId === issue.id).map((i) => i.id)];
    for (const id of deleted) state.tasks.issues.delete(id);
    return { deleted };
  });
  app.post(`${API}/issues/:id/comments`, (req) => {
    const user = requireUser(req);
    const issue = visibleIssue(user, req.params.id);
    const body = bodyOf(req);
    const text = needText(body, 'body', 4000);
    const events = state.tasks.comments.get(issue.id) ?? [];
    events.push({ id: newId('ev'), kind: 'comment', authorId: user.id, body: text, toClient: body.toClient === true, at: nowIso() });
    state.tasks.comments.set(issue.id, events);
    issue.commentCount = events.length;
    issue.updatedAt = nowIso();
    return issue;
  });
  settingsRoute(app, 'task-columns', 'columns', 'columns', []);
  settingsRoute(app, 'ticket-intake', 'intake', 'intake', null);
}
