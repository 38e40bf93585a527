// Changes of single messages, the network-wide search, topics, pins and blocks.
import { fail } from '../http.js';
import { defineSlice, state } from '../state.js';
import { requireUser } from '../sessions.js';
import { findPerson } from '../directory.js';
import { normalizeEmoji } from '../emoji.js';
import { appendEvent, findConversation, memberConversation } from './messages.js';
import { bodyOf, needList, needText, newId, nowIso } from './feature-kit.js';

const API = '/api/v1';
const LOOK = '\u{1F440}';
const DONE = '\u2705';
const CLOSED = ['done', 'cancelled'];

defineSlice('messageExtras', () => ({ pins: {}, topics: {}, blocks: {} }));

/** A stored message the user may read, by id; 404 otherwise. */
export function messageFor(user, id) {
  for (const [conversationId, list] of Object.entries(state.directory.messages)) {
    const message = list.find((m) => m.id === id);
    if (message) {
      memberConversation(user, conversationId);
      return message;
    }
  }
  throw fail(404, 'not_found', 'Mensaje no encontrado');
}

function replaceMessage(message, fields) {
  const list = state.directory.messages[message.conversationId];
  const next = { ...message, ...fields };
  list[list.indexOf(message)] = next;
  return next;
}

function topicsOf(conversationId) {
  return (state.messageExtras.topics[conversationId] ??= []);
}

function topicFor(user, id) {
  for (const [conversationId, list] of Object.entries(state.messageExtras.topics)) {
    const topic = list.find((t) => t.id === id);
    if (topic) {
      memberConversation(user, conversationId);
      return topic;
    }
  }
  throw fail(404, 'not_found', 'Tema no encontrado');
}

const sortedTopics = (conversationId) => [...topicsOf(conversationId)].sort((a, b) => a.position - b.position);

const TOPIC_COLORS = ['blue', 'green', 'orange', 'violet', 'magenta', 'aqua', 'red', 'yellow'];
const MAX_ACTIVE_TOPICS = 50;

/** A trimmed text field of a topic body within its limits; undefined when absent and allowed to be. */
function topicText(body, name, max, required) {
  const value = body[name];
  if (value === undefined && !required) return undefined;
  const trimmed = typeof value === 'string' ? value.trim() : '';
  if (!trimmed || trimmed.length > max) throw fail(400, 'invalid_request', `${name} must have 1 to ${max} characters`);
  return trimmed;
}

/** The topic fields of a create or change body, each checked as the contract gives it. */
function topicFields(body, creating) {
  const fields = { name: topicText(body, 'name', 40, creating), icon: topicText(body, 'icon', 8, false), color: body.color };
  if (fields.color !== undefined && !TOPIC_COLORS.includes(fields.color)) throw fail(400, 'invalid_request', 'color is not a topic colour');
  if (body.archived !== undefined && typeof body.archived !== 'boolean') throw fail(400, 'invalid_request', 'archived must be a boolean');
  const { position } = body;
  if (position !== undefined && !(Number.isInteger(position) && position >= 0 && position <= 1000)) throw fail(400, 'invalid_request', 'position must be 0 to 1000');
  return fields;
}

function needRoomForActive(conversationId) {
  if (topicsOf(conversationId).filter((t) => !t.archivedAt).length >= MAX_ACTIVE_TOPICS) {
    throw fail(409, 'conflict', `Ya hay ${MAX_ACTIVE_TOPICS} temas activos`);
  }
}

/** Every change of a conversation's topics reaches its members with the whole list. */
function topicsChanged(conversationId) {
  const topics = sortedTopics(conversationId);
  // The event keeps the list as it was: later changes edit the stored topics in place.
  appendEvent(findConversation(conversationId), { type: 'topics.changed', topics: topics.map((t) => ({ ...t })) });
  return topics;
}

/** Every occurrence of the text in the body, with the whole body as the snippet. */
function searchResults(messages, q) {
  const needle = q.toLowerCase();
  return messages
    .filter((m) => m.body.toLowerCase().includes(needle))
    .map((m) => {
      const matches = [];
      const haystack = m.body.toLowerCase();
      for (let at = haystack.indexOf(needle); at !== -1; at = haystack.indexOf(needle, at + needle.length)) matches.push([at, q.length]);
      return { message: m, field: 'body', snippet: m.body, matches };
    });
}

/** The look reaction's reminder, kept among the user's reminders so that ✅ can close it. */
function addReactionReminder(user, message, remindAt) {
  const entry = {
    id: newId('rem'), userId: user.id, conversationId: message.conversationId, messageId: message.id, messageSeq: message.seq,
    note: null, remindAt, firedAt: null, doneAt: null, fromLook: true,
  };
  state.timed.reminders.set(entry.id, entry);
  const { userId: _u, fromLook: _l, ...reminder } = entry;
  return reminder;
}

function closeLookReminders(user, message) {
  const closed = [];
  for (const r of state.timed.reminders.values()) {
    if (r.userId !== user.id || !r.fromLook || r.messageId !== message.id || r.doneAt) continue;
    r.doneAt = nowIso();
    closed.push(r.id);
  }
  return closed;
}

/**
 * A reaction of the user set or taken back; 👀 with a time sets a reminder, ✅ closes the user's look
 * reminders on the message and names an open task that came from it.
 */
function react(user, messageId, raw, on, remindAt) {
  const message = messageFor(user, messageId);
  const emoji = normalizeEmoji(raw);
  if (!emoji) throw fail(400, 'invalid_emoji', 'Emoji no válido');
  const reactions = (message.reactions ?? []).map((r) => (r.emoji === emoji ? { ...r, userIds: r.userIds.filter((id) => id !== user.id) } : r));
  if (on) {
    const entry = reactions.find((r) => r.emoji === emoji);
    if (entry) entry.userIds.push(user.id);
    else reactions.push({ emoji, userIds: [user.id] });
  }
  const updated = replaceMessage(message, { reactions: reactions.filter((r) => r.userIds.length > 0 || (r.external?.length ?? 0) > 0) });
  const answer = { message: updated };
  if (on && emoji === LOOK && typeof remindAt === 'string') answer.reminder = addReactionReminder(user, message, remindAt);
  if (on && emoji === DONE) {
    answer.closedReminderIds = closeLookReminders(user, message);
    const issue = [...state.tasks.issues.values()].find((i) => i.originMessageId === message.id && !CLOSED.includes(i.status));
    if (issue) answer.openIssueId = issue.id;
  }
  appendEvent(findConversation(message.conversationId), { type: 'message.updated', message: updated });
  return answer;
}

/** The changed message goes to every member as `message.updated`. */
function announced(message) {
  appendEvent(findConversation(message.conversationId), { type: 'message.updated', message });
  return message;
}

/** Whether either of the two people blocked the other. */
export function isBlockedBetween(a, b) {
  const { blocks } = state.messageExtras;
  return (blocks[a] ?? []).includes(b) || (blocks[b] ?? []).includes(a);
}

export default function registerMessageRequests(app) {
  app.patch(`${API}/messages/:id`, (req) => {
    const user = requireUser(req);
    const message = messageFor(user, req.params.id);
    if (message.authorId !== user.id) throw fail(403, 'forbidden', 'Solo el autor edita su mensaje');
    const body = bodyOf(req);
    const fields = { body: needText(body, 'body', 8000).trim(), editedAt: nowIso() };
    if (body.mentions) fields.mentions = body.mentions;
    if (body.refs) fields.refs = body.refs;
    return announced(replaceMessage(message, fields));
  });
  app.delete(`${API}/messages/:id`, (req) => {
    const user = requireUser(req);
    const message = messageFor(user, req.params.id);
    if (message.authorId !== user.id) throw fail(403, 'forbidden', 'Solo el autor borra su mensaje');
    return announced(replaceMessage(message, { body: '', deletedAt: nowIso(), attachments: [], mentions: [], refs: [] }));
  });
  for (const method of ['put', 'delete']) {
    app[method](`${API}/messages/:id/reactions/:emoji`, (req) =>
      react(requireUser(req), req.params.id, req.params.emoji, method === 'put', bodyOf(req).remindAt),
    );
  }
  if (app.options.test) {
    // Someone else reacts: {userId, emoji, on = true}; the members see `message.updated`.
    app.post('/__test/messages/:id/reactions', (req) => {
      const { userId, emoji, on = true } = req.body ?? {};
      const user = state.directory.people.find((p) => p.id === userId);
      if (!user) throw fail(400, 'bad_request', 'userId names nobody');
      return react(user, req.params.id, emoji, on, undefined);
    });
  }
  for (const method of ['post', 'delete']) {
    app[method](`${API}/messages/:id/pin`, (req) => {
      const user = requireUser(req);
      const message = messageFor(user, req.params.id);
      const pins = (state.messageExtras.pins[message.conversationId] ?? []).filter((id) => id !== message.id);
      if (method === 'post') pins.push(message.id);
      state.messageExtras.pins[message.conversationId] = pins;
      appendEvent(findConversation(message.conversationId), { type: 'pins.changed', messageIds: pins });
      return { messageIds: pins };
    });
  }
  app.get(`${API}/conversations/:id/pins`, (req) => {
    const user = requireUser(req);
    memberConversation(user, req.params.id);
    const ids = state.messageExtras.pins[req.params.id] ?? [];
    return { messages: (state.directory.messages[req.params.id] ?? []).filter((m) => ids.includes(m.id)) };
  });
  app.get(`${API}/search/messages`, (req) => {
    const user = requireUser(req);
    const q = req.query.get('q') ?? '';
    const mine = state.directory.conversations.filter((c) => c.memberIds.includes(user.id));
    const all = mine.flatMap((c) => state.directory.messages[c.id] ?? []);
    const limit = Number(req.query.get('limit') ?? 20);
    const before = req.query.get('before');
    // Newest first, each page older than the last one shown.
    const newestFirst = [...all].sort((a, b) => (a.createdAt < b.createdAt ? 1 : a.createdAt > b.createdAt ? -1 : 0));
    const results = q ? searchResults(newestFirst, q).filter((r) => !before || r.message.createdAt < before) : [];
    return { results: results.slice(0, limit), hasMore: results.length > limit };
  });
  app.get(`${API}/conversations/:id/topics`, (req) => {
    memberConversation(requireUser(req), req.params.id);
    return { topics: sortedTopics(req.params.id) };
  });
  app.post(`${API}/conversations/:id/topics`, (req) => {
    const user = requireUser(req);
    memberConversation(user, req.params.id);
    const fields = topicFields(bodyOf(req), true);
    needRoomForActive(req.params.id);
    const list = topicsOf(req.params.id);
    const topic = {
      id: newId('topic'),
      conversationId: req.params.id,
      name: fields.name,
      icon: fields.icon ?? null,
      color: fields.color ?? 'blue',
      archivedAt: null,
      position: list.reduce((top, t) => Math.max(top, t.position + 1), 0),
      createdBy: user.id,
    };
    list.push(topic);
    return { topics: topicsChanged(req.params.id), topic };
  });
  app.put(`${API}/conversations/:id/topics/order`, (req) => {
    memberConversation(requireUser(req), req.params.id);
    const ids = needList(bodyOf(req), 'ids');
    if (ids.length < 1 || ids.length > 100) throw fail(400, 'invalid_request', 'ids must hold 1 to 100 ids');
    for (const topic of topicsOf(req.params.id)) if (ids.includes(topic.id)) topic.position = ids.indexOf(topic.id);
    return { topics: topicsChanged(req.params.id) };
  });
  app.patch(`${API}/topics/:id`, (req) => {
    const topic = topicFor(requireUser(req), req.params.id);
    const body = bodyOf(req);
    const { name, icon, color } = topicFields(body, false);
    if (body.archived === false && topic.archivedAt) needRoomForActive(topic.conversationId);
    if (name !== undefined) topic.name = name;
    if (icon !== undefined) topic.icon = icon;
    if (color !== undefined) topic.color = color;
    if (body.archived !== undefined) topic.archivedAt = body.archived ? (topic.archivedAt ?? nowIso()) : null;
    if (body.position !== undefined) topic.position = body.position;
    return { topics: topicsChanged(topic.conversationId) };
  });
  app.delete(`${API}/topics/:id`, (req) => {
    const topic = topicFor(requireUser(req), req.params.id);
    const list = topicsOf(topic.conversationId);
    list.splice(list.indexOf(topic), 1);
    let cleared = 0;
    const messages = state.directory.messages[topic.conversationId] ?? [];
    for (let i = 0; i < messages.length; i++) {
      if (messages[i].topicId === topic.id) {
        messages[i] = { ...messages[i], topicId: null, topicBy: null };
        cleared += 1;
      }
    }
    return { topics: topicsChanged(topic.conversationId), cleared };
  });
  app.put(`${API}/messages/:id/topic`, (req) => {
    const user = requireUser(req);
    const message = messageFor(user, req.params.id);
    const { topicId } = bodyOf(req);
    if (topicId !== null && !topicsOf(message.conversationId).some((t) => t.id === topicId)) throw fail(404, 'not_found', 'Tema no encontrado');
    return announced(replaceMessage(message, { topicId, topicBy: topicId ? user.id : null }));
  });
  // A block counts in either direction: people I blocked and people who blocked me.
  app.get(`${API}/blocks`, (req) => {
    const user = requireUser(req);
    const people = state.directory.people.filter((p) => p.id !== user.id && isBlockedBetween(user.id, p.id));
    return { userIds: people.map((p) => p.id) };
  });
  if (app.options.test) {
    // {userId, blockedId}: the first person blocks the second.
    app.post('/__test/blocks', (req) => {
      const { userId, blockedId } = req.body ?? {};
      if (!findPerson(userId) || !findPerson(blockedId)) throw fail(400, 'bad_request', 'userId and blockedId name people');
      const list = (state.messageExtras.blocks[userId] ??= []);
      if (!list.includes(blockedId)) list.push(blockedId);
      return { ok: true };
    });
  }
}
