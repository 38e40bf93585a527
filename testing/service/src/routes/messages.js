// Message pages, the event log of each conversation, and posting messages. Every stored message is
// one `message.created` event; events are numbered per conversation (`eventSeq`) and messages by
// `seq`. A post that repeats a `clientMessageId` answers the message already stored, so a client that
// lost an answer can post again safely. In test mode the log can be cut (replay no longer possible),
// events and messages of other people injected, conversations added and the sends' answers scripted.
import { randomUUID } from 'node:crypto';
import { ids } from '../directory.js';
import { empty, fail, json } from '../http.js';
import { requireUser } from '../sessions.js';
import { attachmentRecord } from './files.js';
import { publishConversationEvent } from '../socket.js';
import { defineSlice, state } from '../state.js';
import { systemFixtures } from '../system-fixtures.js';
import { attachLinks, dropConversationLinks } from '../link-records.js';

const API = '/api/v1';
const MAX_BODY = 8000;

// Per conversation: the events still held and the number below which the log was cut.
defineSlice('eventLog', () => {
  const logs = {};
  for (const [conversationId, messages] of Object.entries(state.directory.messages)) {
    logs[conversationId] = {
      cutAfter: 0,
      events: messages.map((message) => ({ type: 'message.created', conversationId, eventSeq: message.seq, message })),
    };
  }
  return { logs, sendFaults: [], hangMs: 300 };
});

function logOf(conversationId) {
  state.eventLog.logs[conversationId] ??= { cutAfter: 0, events: [] };
  return state.eventLog.logs[conversationId];
}

export function findConversation(conversationId) {
  return state.directory.conversations.find((c) => c.id === conversationId) ?? null;
}

/** The conversation of a request, when the person is a member; 404 otherwise. */
export function memberConversation(user, conversationId) {
  const conversation = findConversation(conversationId);
  if (!conversation || !conversation.memberIds.includes(user.id)) throw fail(404, 'not_found', 'Conversación no encontrada');
  return conversation;
}

/** A member's conversation, or a workspace group that an administrator of one of its organizations may read without taking part. */
function readableConversation(user, conversationId) {
  const conversation = findConversation(conversationId);
  const workspace = conversation?.workspaceId ? state.directory.workspaces.find((w) => w.id === conversation.workspaceId) : null;
  const overseen = workspace?.organizationIds.some((orgId) => ['owner', 'admin'].includes(state.directory.organizations.find((o) => o.id === orgId)?.roles[user.id]));
  return overseen ? conversation : memberConversation(user, conversationId);
}

export function messagesOf(conversationId) {
  state.directory.messages[conversationId] ??= [];
  return state.directory.messages[conversationId];
}

/** Numbers the event, keeps it in the log and hands it to the members' sockets. */
export function appendEvent(conversation, fields) {
  conversation.lastEventSeq += 1;
  const event = { ...fields, conversationId: conversation.id, eventSeq: conversation.lastEventSeq };
  logOf(conversation.id).events.push(event);
  publishConversationEvent(event);
  return event;
}

/** Called with (user, conversation, message) after a person's own new message is stored. */
const sentListeners = [];

export function onMessageSent(listener) {
  sentListeners.push(listener);
}

/** Stores a message of anyone (people, bots, the assistant) and announces it. */
export function storeMessage(conversation, authorId, fields) {
  const list = messagesOf(conversation.id);
  const seq = (list[list.length - 1]?.seq ?? 0) + 1;
  const message = {
    id: randomUUID(),
    conversationId: conversation.id,
    seq,
    kind: fields.kind ?? 'text',
    authorId,
    body: fields.body ?? '',
    createdAt: new Date().toISOString(),
    editedAt: null,
    deletedAt: null,
    clientMessageId: fields.clientMessageId ?? null,
    replyTo: fields.replyTo ?? null,
    forwarded: fields.forwarded ?? null,
    attachments: [...(fields.attachmentIds ?? []), ...(fields.forwardAttachmentIds ?? [])].map(attachmentRecord),
    mentions: fields.mentions ?? [],
    refs: fields.refs ?? [],
    reactions: [],
    topicId: fields.topicId ?? null,
    ...(fields.viewOnce ? { viewOnce: true } : {}),
    // A branch's result posted back into its parent.
    ...(fields.mergedFrom ? { mergedFrom: fields.mergedFrom, mergedKind: fields.mergedKind ?? null } : {}),
  };
  attachLinks(conversation, message);
  list.push(message);
  // The author has read everything up to the message they wrote when they had read all before it.
  const reads = (state.directory.reads[conversation.id] ??= {});
  const read = reads[authorId] ?? { seq: 0, revision: 0 };
  if (read.seq >= seq - 1) reads[authorId] = { seq, revision: read.revision + 1 };
  appendEvent(conversation, { type: 'message.created', message });
  return message;
}

/** Every message carrying the attachment shows its new record, announced as `message.updated`. */
export function republishAttachment(record) {
  for (const conversation of state.directory.conversations) {
    for (const message of messagesOf(conversation.id)) {
      if (!message.attachments?.some((a) => a.id === record.id)) continue;
      message.attachments = message.attachments.map((a) => (a.id === record.id ? record : a));
      appendEvent(conversation, { type: 'message.updated', message });
    }
  }
}

const isId = (value) => typeof value === 'string' && value.length > 0;

function checkSend(body) {
  if (!body || typeof body !== 'object') throw fail(400, 'bad_request', 'Falta el mensaje');
  const { clientMessageId } = body;
  if (typeof clientMessageId !== 'string' || clientMessageId.length < 8 || clientMessageId.length > 64) {
    throw fail(400, 'bad_request', 'clientMessageId inválido');
  }
  if (typeof body.body !== 'string' || body.body.trim().length > MAX_BODY) throw fail(400, 'bad_request', 'Texto inválido');
  const attachments = [...(body.attachmentIds ?? []), ...(body.forwardAttachmentIds ?? [])];
  if (!attachments.every(isId) || attachments.length > 10) throw fail(400, 'bad_request', 'Adjuntos inválidos');
  if (body.body.trim() === '' && attachments.length === 0) throw fail(400, 'bad_request', 'body_or_attachments');
}

/**
 * Stores a message of the person (REST and socket alike): {message, droppedMentions}. A repeated
 * `clientMessageId` of the same author answers the stored message and stores nothing.
 */
export function sendMessage(user, conversationId, body) {
  const conversation = findConversation(conversationId);
  if (!conversation) throw fail(404, 'not_found', 'Conversación no encontrada');
  if (!conversation.memberIds.includes(user.id)) throw fail(403, 'forbidden', 'No eres parte de esta conversación');
  checkSend(body);
  const stored = messagesOf(conversationId).find((m) => m.authorId === user.id && m.clientMessageId === body.clientMessageId);
  if (stored) return { message: stored, droppedMentions: [] };
  const mentions = Array.isArray(body.mentions) ? body.mentions : [];
  const kept = mentions.filter((m) => m?.userId === 'all' || conversation.memberIds.includes(m?.userId));
  const droppedMentions = mentions.filter((m) => !kept.includes(m)).map((m) => String(m?.userId));
  const message = storeMessage(conversation, user.id, { ...body, kind: undefined, body: body.body.trim(), mentions: kept, forwarded: privateReplySource(body.forwarded) });
  for (const listener of sentListeners) listener(user, conversation, message);
  return { message, droppedMentions };
}

const EXCERPT = 120;

/** A private reply names its source message; the excerpt and number come from the stored message, never from the client. */
function privateReplySource(forwarded) {
  if (!forwarded || typeof forwarded !== 'object' || !forwarded.messageId) return forwarded ?? null;
  const source = Object.values(state.directory.messages).flat().find((m) => m.id === forwarded.messageId);
  const { excerpt: _e, messageSeq: _s, ...rest } = forwarded;
  if (!source) return rest;
  const cut = source.body.length > EXCERPT && /[\uD800-\uDBFF]/.test(source.body[EXCERPT - 1]) ? EXCERPT - 1 : EXCERPT;
  return { ...rest, excerpt: source.body.slice(0, cut), messageSeq: source.seq, fromConversationId: source.conversationId };
}

function queryNumber(query, name, min, max, fallback) {
  const raw = query.get(name);
  if (raw === null) return fallback;
  const value = Number(raw);
  if (!Number.isInteger(value) || value < min || value > max) throw fail(400, 'bad_request', `${name} inválido`);
  return value;
}

const delay = (ms) => new Promise((done) => setTimeout(done, ms));

/**
 * Replaces a conversation's history: {messages: [{authorId, kind, body, createdAt, replyTo, forwarded,
 * topicId, mentions}]} or {count, authorIds?, days = 40} (that many messages spread evenly over the
 * last days), plus {missing?: [seq]} (numbers left out, a history with a hole), {reads?: {userId: seq}},
 * {historyFromSeq?} and {topics?: [{id, name, icon?, color?, archivedAt?}]} (the conversation's topics).
 */
export function seedConversation(conversation, body) {
  const { messages: given, count, authorIds, days = 40, missing = [], reads = {}, historyFromSeq, topics } = body ?? {};
  const now = Date.now();
  let specs;
  if (Array.isArray(given)) {
    specs = given.map((m, i) => ({ ...m, createdAt: m.createdAt ?? new Date(now - (given.length - i) * 60_000).toISOString() }));
  } else if (Number.isInteger(count) && count > 0) {
    const authors = authorIds?.length ? authorIds : conversation.memberIds;
    const span = days * 86_400_000;
    specs = Array.from({ length: count }, (_, i) => ({
      authorId: authors[i % authors.length],
      body: `Mensaje ${i + 1}`,
      createdAt: new Date(now - span + Math.round(((i + 1) * span) / count)).toISOString(),
    }));
  } else {
    throw fail(400, 'bad_seed', 'messages or count is required');
  }
  const holes = new Set(missing);
  dropConversationLinks(conversation);
  let seq = 0;
  const list = specs.map((spec) => {
    do seq += 1;
    while (holes.has(seq));
    return {
      id: randomUUID(), conversationId: conversation.id, seq, kind: spec.kind ?? 'text', authorId: spec.authorId ?? null,
      body: spec.body ?? '', createdAt: spec.createdAt, editedAt: null, deletedAt: null, clientMessageId: null,
      replyTo: spec.replyTo ?? null, forwarded: spec.forwarded ?? null, attachments: (spec.attachmentIds ?? []).map(attachmentRecord), mentions: spec.mentions ?? [],
      refs: spec.refs ?? [], reactions: spec.reactions ?? [], topicId: spec.topicId ?? null, ...(spec.viewOnce ? { viewOnce: true } : {}),
    };
  });
  for (const message of list) attachLinks(conversation, message);
  state.directory.messages[conversation.id] = list;
  state.eventLog.logs[conversation.id] = {
    cutAfter: 0,
    events: list.map((message, i) => ({ type: 'message.created', conversationId: conversation.id, eventSeq: i + 1, message })),
  };
  conversation.lastEventSeq = list.length;
  if (historyFromSeq !== undefined) conversation.historyFromSeq = historyFromSeq;
  const marks = (state.directory.reads[conversation.id] = {});
  for (const [userId, read] of Object.entries(reads)) marks[userId] = { seq: read, revision: 1 };
  if (Array.isArray(topics)) {
    state.messageExtras.topics[conversation.id] = topics.map((t, position) => ({
      conversationId: conversation.id, icon: null, color: 'blue', archivedAt: null, position, createdBy: null, ...t,
    }));
  }
  return { lastSeq: seq, lastEventSeq: conversation.lastEventSeq };
}

export default function registerMessages(app) {
  // The newest page, or the page before a message number: {messages, hasMore, lastEventSeq}.
  app.get(`${API}/conversations/:id/messages`, (req) => {
    const conversation = readableConversation(requireUser(req), req.params.id);
    const limit = queryNumber(req.query, 'limit', 1, 100, 50);
    const before = queryNumber(req.query, 'before', 1, Number.MAX_SAFE_INTEGER, null);
    const visible = messagesOf(conversation.id).filter((m) => m.seq > (conversation.historyFromSeq ?? 0));
    const older = before === null ? visible : visible.filter((m) => m.seq < before);
    const messages = older.slice(-limit);
    return { messages, hasMore: older.length > messages.length, lastEventSeq: conversation.lastEventSeq };
  });

  // The events after a number: {events, resetRequired}; replay is refused below the cut.
  app.get(`${API}/conversations/:id/events`, (req) => {
    const conversation = memberConversation(requireUser(req), req.params.id);
    const after = queryNumber(req.query, 'after', 0, Number.MAX_SAFE_INTEGER, null);
    if (after === null) throw fail(400, 'bad_request', 'after es obligatorio');
    const limit = queryNumber(req.query, 'limit', 1, 500, 200);
    const log = logOf(conversation.id);
    if (after < log.cutAfter) return { events: [], resetRequired: true };
    return { events: log.events.filter((e) => e.eventSeq > after).slice(0, limit), resetRequired: false };
  });

  app.post(`${API}/conversations/:id/messages`, async (req) => {
    const user = requireUser(req);
    const fault = state.eventLog.sendFaults.shift() ?? 'ok';
    if (fault === 'unavailable') throw fail(503, 'unavailable', 'Servicio no disponible');
    if (fault === 'hang') {
      await delay(state.eventLog.hangMs);
      req.raw.socket.destroy();
      return empty();
    }
    const answer = sendMessage(user, req.params.id, req.body);
    if (fault === 'lost') {
      req.raw.socket.destroy();
      return empty();
    }
    return json(answer, 201);
  });

  if (app.options.test) registerControls(app);
}

function registerControls(app) {
  // A group conversation of its own: {name, memberIds, adminIds?, workspaceId?} -> {id}; the first member created it.
  app.post('/__test/conversations', (req) => {
    const { name = 'Prueba', memberIds = [], adminIds = memberIds.slice(0, 1), workspaceId = ids.wsAndes } = req.body ?? {};
    const id = randomUUID();
    state.directory.conversations.push({
      id, kind: 'group', name, workspaceId, parentId: null, parentMessageId: null, parentMessageSeq: null,
      deriveKind: null, deriveReason: null, returnedAt: null, memberIds, adminIds,
      createdBy: memberIds[0] ?? null, historyFromSeq: 0, linkPreviews: 'large', linkCount: 0, avatarUrl: null,
      level: null, internalOrgId: null, sideIssueId: null, lastEventSeq: 0,
    });
    return json({ id }, 201);
  });

  // A person's directory fields change: {guest?, guestUntil?, title?}.
  app.post('/__test/people/:id', (req) => {
    const person = state.directory.people.find((p) => p.id === req.params.id);
    if (!person) throw fail(404, 'not_found', 'No such person');
    for (const field of ['guest', 'guestUntil', 'title']) if (req.body && field in req.body) person[field] = req.body[field];
    return { ok: true };
  });

  // Another person writes: {authorId, count = 1, body?, mentions?, kind?} stores that many messages, one event each
  // (`kind` "system" with a notice's JSON body makes a live notice).
  // Without `authorId`, {count} appends events that change no message (pins).
  app.post('/__test/conversations/:id/events', (req) => {
    const conversation = findConversation(req.params.id);
    if (!conversation) throw fail(404, 'not_found', 'No such conversation');
    const { authorId, count = 1, body, mentions, kind } = req.body ?? {};
    for (let i = 0; i < count; i++) {
      if (authorId) storeMessage(conversation, authorId, { body: body ?? `Mensaje ${conversation.lastEventSeq + 1}`, mentions, kind });
      else appendEvent(conversation, { type: 'pins.changed', messageIds: [] });
    }
    return { lastEventSeq: conversation.lastEventSeq };
  });

  // Replaces the history (see seedConversation).
  app.post('/__test/conversations/:id/seed', (req) => {
    const conversation = findConversation(req.params.id);
    if (!conversation) throw fail(404, 'not_found', 'No such conversation');
    return seedConversation(conversation, req.body);
  });

  // The history becomes one system message of each kind the view tells apart, written by {authorId}.
  app.post('/__test/conversations/:id/system-fixtures', (req) => {
    const conversation = findConversation(req.params.id);
    if (!conversation) throw fail(404, 'not_found', 'No such conversation');
    const authorId = req.body?.authorId ?? conversation.memberIds[0];
    seedConversation(conversation, { messages: systemFixtures.map(([, body]) => ({ authorId, kind: 'system', body })), reads: req.body?.reads });
    return { fixtures: systemFixtures.map(([shows, body], i) => ({ seq: i + 1, shows, body })) };
  });

  // Cuts the log: events up to the current number can no longer be replayed.
  app.post('/__test/conversations/:id/cut-log', (req) => {
    const conversation = findConversation(req.params.id);
    if (!conversation) throw fail(404, 'not_found', 'No such conversation');
    const log = logOf(conversation.id);
    log.cutAfter = conversation.lastEventSeq;
    log.events = [];
    return { cutAfter: log.cutAfter };
  });

  // How the next message posts end, in order: "ok", "unavailable" (503), "hang" (no answer, then the
  // connection is cut) or "lost" (stored, then the connection is cut before the answer).
  app.post('/__test/messages/faults', (req) => {
    const { plan = [], hangMs } = req.body ?? {};
    if (!plan.every((f) => ['ok', 'unavailable', 'hang', 'lost'].includes(f))) throw fail(400, 'bad_plan', 'Unknown fault');
    state.eventLog.sendFaults = [...plan];
    if (hangMs !== undefined) state.eventLog.hangMs = hangMs;
    return { queued: plan.length };
  });

  // The messages the double holds for a conversation, in order.
  app.get('/__test/conversations/:id/messages', (req) => ({ messages: messagesOf(req.params.id) }));
}
