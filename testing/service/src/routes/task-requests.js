// Tasks (issues), their comments and history, sub-tasks, the task inbox and its seen marks, and
// per-conversation task settings, in memory. Who may read a task follows its visibility; every change
// reaches everyone who may read it as an `issue.updated` account event.
import { randomUUID } from 'node:crypto';
import { fail, json } from '../http.js';
import { defineSlice, state } from '../state.js';
import { conversation as conversationRecord, findPerson, ids } from '../directory.js';
import { requireUser } from '../sessions.js';
import { publishAccountEvent } from '../socket.js';
import { addInboxItem, dropFromInboxes, inboxItems, INBOX_REASONS, markInboxSeen, notifyInbox } from '../task-inbox.js';
import { attachmentRecord } from './files.js';
import { bodyOf, needText, newId, nowIso } from './feature-kit.js';
import { checkColumns, checkIntake, fieldsByColumns } from './task-columns.js';

const API = '/api/v1';
const TASK_FIELDS = [
  'title', 'ownerId', 'assigneeIds', 'dueDate', 'originMessageId', 'topicId', 'fields', 'visibility',
  'conversationId', 'status', 'waitingOnOrgId', 'attachmentIds', 'viewerIds',
];
const STATUSES = ['open', 'in_progress', 'waiting', 'done', 'cancelled'];
const REVIEWS = ['pending', 'approved', 'changes', 'human', 'deploy'];
const CLOSED = new Set(['done', 'cancelled']);
const MAX_COMMENT = 20_000;
const MAX_NOTE = 4000;
const MAX_COMMENT_FILES = 10;
const MAX_TASK_FILES = 20;
// The history kind each changed field leaves.
const HISTORY = {
  status: 'status', assigneeIds: 'assignees', ownerId: 'owner', dueDate: 'due', title: 'title',
  waitingOnOrgId: 'waiting', visibility: 'visibility', conversationId: 'moved', attachmentIds: 'attachments',
};

// `events`: task id -> its comments and history in the order they happened.
defineSlice('tasks', () => ({ issues: new Map(), columns: new Map(), intake: new Map(), events: new Map() }));

function conversationById(id) {
  return state.directory.conversations.find((c) => c.id === id) ?? null;
}

function conversationOf(user, id) {
  const conv = conversationById(id);
  if (!conv || !conv.memberIds.includes(user.id)) throw fail(404, 'not_found', 'Conversación no encontrada');
  return conv;
}

/** Who has the task: its listed assignees, else its owner; a personal task is always its owner's. */
const assigneesOf = (issue) =>
  issue.assigneeIds && (issue.assigneeIds.length > 0 || issue.conversationId !== null) ? issue.assigneeIds : issue.ownerId ? [issue.ownerId] : [];

/** Everyone who may read the task: its chat as far as its visibility lets them, and its named viewers. */
export function readersOf(issue) {
  if (issue.conversationId === null) return issue.ownerId ? [issue.ownerId] : [];
  const members = conversationById(issue.conversationId)?.memberIds ?? [];
  const named = [issue.createdBy, issue.ownerId, ...assigneesOf(issue), ...(issue.viewerIds ?? [])].filter(Boolean);
  let readers;
  if (issue.visibility === 'private') readers = named.filter((id) => members.includes(id) || (issue.viewerIds ?? []).includes(id));
  else if (issue.visibility === 'org') readers = [...members.filter((id) => findPerson(id)?.orgId === issue.visibleOrgId), ...named];
  else readers = [...members, ...(issue.viewerIds ?? [])];
  return [...new Set(readers)];
}

const canRead = (user, issue) => readersOf(issue).includes(user.id);

/** Deleting: never a ticket's task; its creator, or whoever manages its chat when the chat is in a workspace. */
function mayDelete(user, issue) {
  if (issue.integrationId) return false;
  if (issue.createdBy === user.id) return true;
  const conv = conversationById(issue.conversationId);
  return !!conv?.workspaceId && conv.adminIds.includes(user.id);
}

/** A change only the task's creator may make: moving a chat's task elsewhere, or choosing who sees it. */
function checkCreatorChange(user, issue, body) {
  if (body.conversationId !== undefined && (issue.conversationId === null || issue.createdBy !== user.id)) {
    throw fail(403, 'forbidden', 'Solo quien creó la tarea puede moverla a otro chat');
  }
  if (body.visibility !== undefined && body.visibility !== issue.visibility && issue.createdBy !== user.id) {
    throw fail(403, 'forbidden', 'Solo quien creó la tarea decide quién la ve');
  }
}

function visibleIssue(user, id) {
  const issue = state.tasks.issues.get(id);
  if (!issue || !canRead(user, issue)) throw fail(404, 'not_found', 'Tarea no encontrada');
  return issue;
}

/** The task's readers hear it changed; those `before` held who can no longer read it hear it is gone. */
function announce(issue, before = []) {
  const readers = readersOf(issue);
  for (const userId of readers) publishAccountEvent(userId, { type: 'issue.updated', issue });
  for (const userId of before) {
    if (!readers.includes(userId)) publishAccountEvent(userId, { type: 'issue.hidden', issueId: issue.id, conversationId: issue.conversationId });
  }
}

/** The inbox items a change leaves: new assignees hear they got it, the creator that a review waits, and
 * whoever asked for the review and the assignees that it was answered. */
function notifyChange(actor, issue, before) {
  const given = assigneesOf(issue).filter((id) => !before.assignees.includes(id));
  notifyInbox(given, { issueId: issue.id, reason: 'assigned', actorId: actor.id });
  if (issue.review === before.review) return;
  if (issue.review === 'pending') notifyInbox([issue.createdBy, issue.requestedBy], { issueId: issue.id, reason: 'review', actorId: actor.id });
  else if (issue.review !== null) {
    notifyInbox([issue.reviewRequestedBy, ...assigneesOf(issue)], { issueId: issue.id, reason: 'reviewed', actorId: actor.id });
  }
}

function addEvent(issue, actorId, kind, payload, createdAt = nowIso()) {
  const events = state.tasks.events.get(issue.id) ?? [];
  events.push({ id: newId('ev'), kind, actorId, createdAt, payload });
  state.tasks.events.set(issue.id, events);
  issue.commentCount = events.filter((e) => e.kind === 'comment').length;
}

function idList(value, name, max) {
  if (value === undefined) return [];
  if (!Array.isArray(value) || value.some((v) => typeof v !== 'string') || value.length > max) {
    throw fail(400, 'invalid_request', `${name} takes at most ${max} ids`);
  }
  return value;
}

/** The task's file records follow its ids; files that ride on a comment join the list once. */
function withFiles(issue, ids) {
  const known = new Set(issue.attachments.map((a) => a.id));
  issue.attachments = [...issue.attachments, ...ids.filter((id) => !known.has(id)).map(attachmentRecord)];
}

const DUE_DATE = /^\d{4}-\d{2}-\d{2}$/;

/** The checks every new task passes: title, due date, how many people it names, and who may own it. */
function checkNewTask(body, conversationId) {
  const title = typeof body.title === 'string' ? body.title.trim() : '';
  if (title.length < 2 || title.length > 200) throw fail(400, 'invalid_request', 'title needs 2 to 200 characters');
  if (body.dueDate !== undefined && body.dueDate !== null && (typeof body.dueDate !== 'string' || !DUE_DATE.test(body.dueDate))) {
    throw fail(400, 'invalid_request', 'dueDate is YYYY-MM-DD');
  }
  const assignees = idList(body.assigneeIds, 'assigneeIds', 20);
  idList(body.viewerIds, 'viewerIds', 50);
  if (!conversationId) return;
  const members = conversationById(conversationId)?.memberIds ?? [];
  const outside = [...assignees, ...(body.ownerId ? [body.ownerId] : [])].filter((id) => !members.includes(id));
  // Outsiders may take part only in a task that hides the chat from them.
  if (outside.length > 0 && (body.visibility ?? 'all') === 'all') throw fail(400, 'invalid_request', 'Los responsables deben estar en el chat');
}

export function makeIssue(user, body, extra) {
  const title = needText(body, 'title', 200);
  if (title.trim().length < 2) throw fail(400, 'invalid_request', 'title needs 2 to 200 characters');
  const at = nowIso();
  const issue = {
    id: newId('issue'),
    title,
    status: 'open',
    statusSince: at,
    review: null,
    reviewAt: null,
    reviewBy: null,
    reviewRequestedBy: null,
    claimedBy: null,
    conversationId: null,
    ownerId: user.id,
    assigneeIds: [],
    createdBy: user.id,
    requestedBy: null,
    createdAt: at,
    updatedAt: at,
    closedAt: null,
    dueDate: null,
    parentIssueId: null,
    topicId: null,
    visibility: 'all',
    visibleOrgId: null,
    viewerIds: [],
    waitingOnOrgId: null,
    integrationId: null,
    originMessageId: null,
    originMessageSeq: null,
    fields: {},
    commentCount: 0,
    attachments: [],
    ...pick(body),
    ...extra,
  };
  if (issue.visibility === 'org' && !issue.visibleOrgId) issue.visibleOrgId = findPerson(user.id)?.orgId ?? null;
  if (Array.isArray(issue.attachmentIds)) withFiles(issue, issue.attachmentIds);
  delete issue.attachmentIds;
  state.tasks.issues.set(issue.id, issue);
  addEvent(issue, user.id, 'created', {}, at);
  return issue;
}

function pick(body) {
  return Object.fromEntries(Object.entries(body).filter(([key]) => TASK_FIELDS.includes(key)));
}

/** A PATCH's review part: a known value or null, a note of 1 to 4000 characters, files only with a note. */
function reviewPart(body) {
  if (!('review' in body)) {
    if (body.reviewNote !== undefined || body.reviewAttachmentIds !== undefined) throw fail(400, 'invalid_request', 'reviewNote goes with review');
    return null;
  }
  if (body.review !== null && !REVIEWS.includes(body.review)) throw fail(400, 'invalid_request', 'Unknown review');
  let note = null;
  if (body.reviewNote !== undefined) {
    if (typeof body.reviewNote !== 'string' || !body.reviewNote.trim() || body.reviewNote.length > MAX_NOTE) {
      throw fail(400, 'invalid_request', 'reviewNote needs 1 to 4000 characters');
    }
    note = body.reviewNote.trim();
  }
  const files = idList(body.reviewAttachmentIds, 'reviewAttachmentIds', MAX_COMMENT_FILES);
  if (files.length > 0 && note === null) throw fail(400, 'invalid_request', 'reviewAttachmentIds go with a reviewNote');
  return { review: body.review, note, files };
}

/** Applies a change as `actor` would: checks it whole first, then stores it with one history entry per field. */
function changeIssue(actor, issue, body) {
  const before = { assignees: assigneesOf(issue), review: issue.review };
  const readersBefore = readersOf(issue);
  const patch = pick(body);
  if (patch.fields !== undefined) patch.fields = fieldsByColumns(patch.fields, columnsOf(patch.conversationId ?? issue.conversationId));
  const review = reviewPart(body);
  if (patch.status !== undefined && !STATUSES.includes(patch.status)) throw fail(400, 'invalid_request', 'Unknown status');
  if (patch.title !== undefined && (typeof patch.title !== 'string' || patch.title.trim().length < 2 || patch.title.length > 200)) {
    throw fail(400, 'invalid_request', 'title needs 2 to 200 characters');
  }
  if (patch.attachmentIds !== undefined) idList(patch.attachmentIds, 'attachmentIds', MAX_TASK_FILES);
  if (patch.assigneeIds !== undefined) idList(patch.assigneeIds, 'assigneeIds', 20);
  if (patch.conversationId) conversationOf(actor, patch.conversationId);
  const at = nowIso();
  for (const [field, value] of Object.entries(patch)) {
    if (field === 'attachmentIds') {
      const byId = new Map(issue.attachments.map((a) => [a.id, a]));
      issue.attachments = value.map((id) => byId.get(id) ?? attachmentRecord(id));
      addEvent(issue, actor.id, 'attachments', { count: value.length }, at);
      continue;
    }
    if (field === 'fields') {
      const changed = Object.keys(value ?? {}).filter((k) => value[k] !== null);
      const removed = Object.keys(value ?? {}).filter((k) => value[k] === null);
      issue.fields = Object.fromEntries(Object.entries({ ...issue.fields, ...value }).filter(([, v]) => v !== null));
      addEvent(issue, actor.id, 'fields', { changed, removed }, at);
      continue;
    }
    const before = issue[field];
    issue[field] = value;
    if (field === 'status' && value !== before) {
      issue.statusSince = at;
      issue.closedAt = CLOSED.has(value) ? at : null;
    }
    if (HISTORY[field] && JSON.stringify(before) !== JSON.stringify(value)) addEvent(issue, actor.id, HISTORY[field], field === 'conversationId' ? {} : { to: value }, at);
  }
  if (review) {
    issue.review = review.review;
    issue.reviewAt = at;
    if (review.review === 'pending') issue.reviewRequestedBy = actor.id;
    else if (review.review !== null) issue.reviewBy = actor.id;
    addEvent(issue, actor.id, 'review', { to: review.review }, at);
    if (review.note !== null) {
      withFiles(issue, review.files);
      addEvent(issue, actor.id, 'comment', { body: review.note, attachmentIds: review.files, toClient: false }, at);
    }
  }
  issue.updatedAt = at;
  announce(issue, readersBefore);
  notifyChange(actor, issue, before);
  return issue;
}

function addComment(user, issue, body) {
  const text = typeof body.body === 'string' ? body.body.trim() : '';
  if (body.body !== undefined && (typeof body.body !== 'string' || body.body.length > MAX_COMMENT)) {
    throw fail(400, 'invalid_request', 'body takes at most 20000 characters');
  }
  const files = idList(body.attachmentIds, 'attachmentIds', MAX_COMMENT_FILES);
  if (!text && files.length === 0) throw fail(400, 'invalid_request', 'Escribe algo o adjunta un archivo');
  withFiles(issue, files);
  addEvent(issue, user.id, 'comment', { body: text, attachmentIds: files, toClient: body.toClient === true });
  issue.updatedAt = nowIso();
  announce(issue);
  return issue;
}

function matchesFilter(issue, user, query) {
  if (query.get('workspaceId') && conversationById(issue.conversationId)?.workspaceId !== query.get('workspaceId')) return false;
  if (query.get('conversationId') && issue.conversationId !== query.get('conversationId')) return false;
  if (query.get('mine') === '1' && !assigneesOf(issue).includes(user.id)) return false;
  if (query.get('open') === '1' && CLOSED.has(issue.status)) return false;
  return true;
}

const columnsOf = (conversationId) => state.tasks.columns.get(conversationId) ?? [];

/** A group's column and intake settings: readable by its members, changed only by those who manage it. */
function registerTaskSettings(app) {
  const group = (user, id) => {
    const conv = conversationOf(user, id);
    if (conv.kind === 'direct') throw fail(400, 'invalid_request', 'Direct chats have no task settings');
    return conv;
  };
  const managed = (user, id) => {
    const conv = group(user, id);
    if (!conv.adminIds.includes(user.id)) throw fail(403, 'forbidden', 'Solo quien administra el grupo puede cambiarlo');
    return conv;
  };
  app.get(`${API}/conversations/:id/task-columns`, (req) => {
    const user = requireUser(req);
    const conv = group(user, req.params.id);
    return { columns: columnsOf(conv.id), canEdit: conv.adminIds.includes(user.id) };
  });
  app.put(`${API}/conversations/:id/task-columns`, (req) => {
    const user = requireUser(req);
    const conv = managed(user, req.params.id);
    const columns = checkColumns(bodyOf(req).columns);
    state.tasks.columns.set(conv.id, columns);
    return { columns, canEdit: true };
  });
  app.get(`${API}/conversations/:id/ticket-intake`, (req) => {
    const user = requireUser(req);
    return { intake: state.tasks.intake.get(group(user, req.params.id).id) ?? null };
  });
  app.put(`${API}/conversations/:id/ticket-intake`, (req) => {
    const user = requireUser(req);
    const conv = managed(user, req.params.id);
    const body = bodyOf(req);
    if (!('intake' in body)) throw fail(400, 'invalid_request', 'intake is required');
    const intake = checkIntake(body.intake, columnsOf(conv.id), conv.memberIds);
    state.tasks.intake.set(conv.id, intake);
    return { intake };
  });
}

export default function registerTaskRequests(app) {
  app.post(`${API}/conversations/:id/issues`, (req) => {
    const user = requireUser(req);
    conversationOf(user, req.params.id);
    const body = bodyOf(req);
    checkNewTask(body, req.params.id);
    if (body.fields !== undefined) body.fields = fieldsByColumns(body.fields, columnsOf(req.params.id));
    const owner = body.ownerId ?? body.assigneeIds?.[0] ?? user.id;
    const issue = makeIssue(user, { ...body, ownerId: owner, assigneeIds: body.assigneeIds ?? (body.ownerId ? [body.ownerId] : []) }, { conversationId: req.params.id });
    notifyChange(user, issue, { assignees: [], review: issue.review });
    return issue;
  });
  app.post(`${API}/issues`, (req) => {
    const user = requireUser(req);
    const { title, dueDate } = bodyOf(req);
    checkNewTask({ title, dueDate }, null);
    return makeIssue(user, { title, dueDate: dueDate ?? null }, { conversationId: null, ownerId: user.id });
  });
  app.get(`${API}/issues`, (req) => {
    const user = requireUser(req);
    return { issues: [...state.tasks.issues.values()].filter((i) => canRead(user, i) && matchesFilter(i, user, req.query)) };
  });
  app.get(`${API}/issues/report`, (req) => {
    const user = requireUser(req);
    return { issues: [...state.tasks.issues.values()].filter((i) => canRead(user, i)) };
  });
  app.get(`${API}/issues/inbox`, (req) => {
    const user = requireUser(req);
    const items = inboxItems(user.id).filter((item) => {
      const issue = state.tasks.issues.get(item.issueId);
      return issue && canRead(user, issue);
    });
    return { items };
  });
  app.post(`${API}/issues/inbox/seen`, (req) => {
    const user = requireUser(req);
    const { issueIds } = bodyOf(req);
    if (issueIds !== undefined) idList(issueIds, 'issueIds', 500);
    markInboxSeen(user.id, issueIds ?? null);
    return { ok: true };
  });
  app.post(`${API}/issues/:id/children`, (req) => {
    const user = requireUser(req);
    const parent = visibleIssue(user, req.params.id);
    const body = bodyOf(req);
    const place = body.conversationId ?? parent.conversationId;
    if (body.conversationId) conversationOf(user, body.conversationId);
    if (body.visibility !== undefined && !['all', 'org', 'private'].includes(body.visibility)) throw fail(400, 'invalid_request', 'Unknown visibility');
    checkNewTask(body, place);
    const members = conversationById(place)?.memberIds ?? [];
    // People from outside the chat see the task as its viewers, never the chat.
    const outsiders = (body.assigneeIds ?? []).filter((id) => !members.includes(id));
    const viewerIds = [...new Set([...(body.viewerIds ?? []), ...outsiders])];
    const owner = body.assigneeIds?.[0] ?? user.id;
    const child = makeIssue(user, { ...body, ownerId: owner, viewerIds }, { parentIssueId: parent.id, conversationId: place });
    notifyChange(user, child, { assignees: [], review: child.review });
    return child;
  });
  app.get(`${API}/issues/:id`, (req) => {
    const user = requireUser(req);
    const issue = visibleIssue(user, req.params.id);
    const children = [...state.tasks.issues.values()].filter((i) => i.parentIssueId === issue.id && canRead(user, i));
    return { issue, children, events: state.tasks.events.get(issue.id) ?? [] };
  });
  app.patch(`${API}/issues/:id`, (req) => {
    const user = requireUser(req);
    const issue = visibleIssue(user, req.params.id);
    const body = bodyOf(req);
    checkCreatorChange(user, issue, body);
    return changeIssue(user, issue, body);
  });
  app.delete(`${API}/issues/:id`, (req) => {
    const user = requireUser(req);
    const issue = visibleIssue(user, req.params.id);
    if (!mayDelete(user, issue)) throw fail(403, 'forbidden', 'Solo quien creó la tarea o administra el grupo puede eliminarla');
    const deleted = [issue.id, ...[...state.tasks.issues.values()].filter((i) => i.parentIssueId === issue.id).map((i) => i.id)];
    for (const id of deleted) {
      const gone = state.tasks.issues.get(id);
      for (const userId of gone ? readersOf(gone) : []) publishAccountEvent(userId, { type: 'issue.hidden', issueId: id, conversationId: gone.conversationId });
      state.tasks.issues.delete(id);
      state.tasks.events.delete(id);
    }
    dropFromInboxes(deleted);
    return { deleted };
  });
  app.post(`${API}/issues/:id/comments`, (req) => {
    const user = requireUser(req);
    return addComment(user, visibleIssue(user, req.params.id), bodyOf(req));
  });
  registerTaskSettings(app);
  if (app.options?.test) registerControls(app);
}

function person(id) {
  const found = findPerson(id);
  if (!found) throw fail(400, 'bad_request', `Unknown person ${id}`);
  return found;
}

function registerControls(app) {
  // A task stored as given: {createdBy, ...task fields, attachmentIds?}; answers it.
  app.post('/__test/issues', (req) => {
    const body = req.body ?? {};
    const creator = person(body.createdBy);
    const { attachmentIds = [], ...fields } = body;
    const issue = makeIssue(creator, { title: fields.title ?? 'Tarea' }, { ...fields, attachmentIds });
    return json(issue, 201);
  });
  // What the double holds of a task: {issue, events}.
  app.get('/__test/issues/:id', (req) => {
    const issue = state.tasks.issues.get(req.params.id);
    if (!issue) throw fail(404, 'not_found', 'Tarea no encontrada');
    return { issue, events: state.tasks.events.get(issue.id) ?? [] };
  });
  // Someone else changes a task as its PATCH would: {actorId, patch}.
  app.post('/__test/issues/:id/change', (req) => {
    const issue = state.tasks.issues.get(req.params.id);
    if (!issue) throw fail(404, 'not_found', 'Tarea no encontrada');
    return changeIssue(person(req.body?.actorId), issue, req.body?.patch ?? {});
  });
  // A long past: {count, actorId} entries alternating comments and status changes, a minute apart.
  app.post('/__test/issues/:id/events', (req) => {
    const issue = state.tasks.issues.get(req.params.id);
    if (!issue) throw fail(404, 'not_found', 'Tarea no encontrada');
    const { count = 1, actorId = issue.createdBy } = req.body ?? {};
    const start = Date.now() - count * 60_000;
    for (let n = 0; n < count; n += 1) {
      const at = new Date(start + n * 60_000).toISOString();
      if (n % 2 === 0) addEvent(issue, actorId, 'comment', { body: `Avance ${n + 1}`, attachmentIds: [], toClient: false }, at);
      else addEvent(issue, actorId, 'status', { to: n % 4 === 1 ? 'in_progress' : 'open' }, at);
    }
    return { events: state.tasks.events.get(issue.id).length };
  });
  // Many tasks for load tests: {count, chats = 1, childShare = 0.2, createdBy = Ana}. The tasks spread over
  // `chats` new groups of the creator's workspace with Bruno in them; every fifth task (by childShare) is a
  // sub-task of the task before it; they carry a field Tipo and alternate the creator and Bruno as assignees.
  app.post('/__test/issues/fixture', (req) => {
    const { count = 1, chats = 1, childShare = 0.2, createdBy = ids.ana } = req.body ?? {};
    const creator = person(createdBy);
    const chatIds = Array.from({ length: chats }, (_v, n) => {
      const id = randomUUID();
      const workspace = state.directory.workspaces.find((w) => w.memberIds.includes(creator.id));
      state.directory.conversations.push({ ...conversationRecord(id, 'group', `Proyecto ${n + 1}`, workspace?.id ?? null, [creator.id, ids.bruno]), lastEventSeq: 0 });
      state.directory.messages[id] = [];
      return id;
    });
    const every = childShare > 0 ? Math.round(1 / childShare) : 0;
    let parent = null;
    for (let n = 0; n < count; n += 1) {
      const conversationId = chatIds[n % chats];
      const child = every > 0 && n % every === every - 1 && parent;
      const assignee = n % 2 === 0 ? creator.id : ids.bruno;
      const issue = makeIssue(creator, { title: `Tarea ${n + 1}` }, {
        conversationId: child ? parent.conversationId : conversationId,
        parentIssueId: child ? parent.id : null,
        ownerId: assignee,
        assigneeIds: [assignee],
        status: STATUSES[n % 3],
        fields: { Tipo: n % 7 === 0 ? 'Bug' : 'Mejora' },
        dueDate: n % 5 === 0 ? '2030-01-15' : null,
      });
      if (!child) parent = issue;
    }
    return json({ conversationIds: chatIds, count }, 201);
  });
  // An item of a user's task inbox, pushed as the service would: {userId, issueId, reason = "assigned", actorId?}.
  app.post('/__test/issues/inbox', (req) => {
    const { userId, issueId, reason = 'assigned', actorId } = req.body ?? {};
    person(userId);
    if (!INBOX_REASONS.includes(reason)) throw fail(400, 'bad_request', `Unknown reason ${reason}`);
    addInboxItem(userId, { issueId, reason, actorId });
    return { ok: true };
  });
  // A group's task settings as its manager would save them: {columns?, intake?}, checked the same way.
  app.post('/__test/conversations/:id/task-settings', (req) => {
    const conv = conversationById(req.params.id);
    if (!conv) throw fail(404, 'not_found', 'Conversación no encontrada');
    const body = req.body ?? {};
    if (body.columns !== undefined) state.tasks.columns.set(conv.id, checkColumns(body.columns));
    if (body.intake !== undefined) state.tasks.intake.set(conv.id, checkIntake(body.intake, columnsOf(conv.id), conv.memberIds));
    return { columns: columnsOf(conv.id), intake: state.tasks.intake.get(conv.id) ?? null };
  });
  // A help-desk ticket arrives in a group as its integration would bring it: {title, externalId?,
  // externalMeta?, fields?}. The group's intake gives it its people, status and fields; without one it
  // waits unassigned. Whoever it lands on finds it in the task inbox.
  app.post('/__test/conversations/:id/ticket', (req) => {
    const conv = conversationById(req.params.id);
    if (!conv) throw fail(404, 'not_found', 'Conversación no encontrada');
    const { title = 'Ticket', externalId = null, externalMeta = null, fields = {} } = req.body ?? {};
    const intake = state.tasks.intake.get(conv.id) ?? null;
    const assigneeIds = intake?.assigneeIds ?? [];
    const issue = makeIssue(person(conv.adminIds[0]), { title }, {
      conversationId: conv.id,
      integrationId: 'int-tickets',
      externalId,
      externalMeta,
      ownerId: assigneeIds[0] ?? null,
      assigneeIds,
      status: intake?.status ?? 'open',
      fields: { ...fieldsByColumns(fields, columnsOf(conv.id)), ...(intake?.fields ?? {}) },
      createdBy: null,
    });
    announce(issue);
    notifyInbox(assigneeIds, { issueId: issue.id, reason: 'ticket' });
    return json(issue, 201);
  });
}
