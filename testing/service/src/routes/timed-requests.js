// Scheduled messages, reminders and calendar events with their comments, in memory.
import { fail } from '../http.js';
import { publishAccountEvent } from '../socket.js';
import { defineSlice, state } from '../state.js';
import { requireUser } from '../sessions.js';
import { bodyOf, needText, newId, nowIso } from './feature-kit.js';
import { appendEvent, findConversation, sendMessage, storeMessage } from './messages.js';

const API = '/api/v1';
const RSVP = ['yes', 'no', 'maybe'];
const MAX_NOTE = 300;
const HELD = ['pending', 'sending', 'failed'];

defineSlice('timed', () => ({ scheduled: new Map(), reminders: new Map(), events: new Map(), comments: new Map() }));

function memberConversation(user, id) {
  const conv = state.directory.conversations.find((c) => c.id === id);
  if (!conv || !conv.memberIds.includes(user.id)) throw fail(404, 'not_found', 'Conversación no encontrada');
  return conv;
}

function own(map, user, id, what) {
  const entry = state.timed[map].get(id);
  if (!entry || entry.userId !== user.id) throw fail(404, 'not_found', `${what} no encontrado`);
  return entry;
}

function needTime(body, name) {
  const value = body[name];
  if (typeof value !== 'string' || Number.isNaN(Date.parse(value))) throw fail(400, 'invalid_request', `${name} must be an ISO timestamp`);
  return value;
}

function publicEntry({ userId: _user, fromLook: _look, ...rest }) {
  return rest;
}

const byTime = (field) => (a, b) => (a[field] < b[field] ? -1 : a[field] > b[field] ? 1 : 0);

function noteOf(body) {
  const note = body.note ?? null;
  if (note !== null && (typeof note !== 'string' || note.length > MAX_NOTE)) throw fail(400, 'invalid_request', `note holds at most ${MAX_NOTE} characters`);
  return note;
}

/** The scheduled message goes out now as its author's message; its author hears of it. */
function sendScheduled(entry) {
  const user = state.directory.people.find((p) => p.id === entry.userId);
  sendMessage(user, entry.conversationId, {
    body: entry.body, clientMessageId: `scheduled-${entry.id}`, mentions: entry.mentions, replyTo: entry.replyTo,
  });
  entry.status = 'sent';
  publishAccountEvent(entry.userId, { type: 'scheduled.updated', scheduled: publicEntry(entry) });
}

function messageSeqOf(conversationId, messageId) {
  if (!messageId) return null;
  return (state.directory.messages[conversationId] ?? []).find((m) => m.id === messageId)?.seq ?? null;
}

function eventFor(user, id) {
  const event = state.timed.events.get(id);
  if (!event) throw fail(404, 'not_found', 'Evento no encontrado');
  memberConversation(user, event.conversationId);
  return event;
}

function eventTitle(body) {
  const title = typeof body.title === 'string' ? body.title.trim() : '';
  if (title.length < 2 || title.length > 200) throw fail(400, 'invalid_request', 'title holds 2 to 200 characters');
  return title;
}

function eventLocation(body) {
  const location = body.location ?? null;
  if (location !== null && (typeof location !== 'string' || location.length > 500)) throw fail(400, 'invalid_request', 'location holds at most 500 characters');
  return location;
}

/** The event's fields from a body; invitees who stay keep their answers. */
function eventFields(body, held = []) {
  const startsAt = needTime(body, 'startsAt');
  const endsAt = needTime(body, 'endsAt');
  if (Date.parse(endsAt) <= Date.parse(startsAt)) throw fail(400, 'invalid_request', 'endsAt must be after startsAt');
  const inviteeIds = [...new Set(Array.isArray(body.inviteeIds) ? body.inviteeIds.filter((id) => typeof id === 'string') : [])];
  return {
    title: eventTitle(body),
    description: body.description ?? null,
    location: eventLocation(body),
    startsAt,
    endsAt,
    timezone: needText(body, 'timezone', 64),
    invitees: inviteeIds.map((userId) => ({ userId, rsvp: held.find((i) => i.userId === userId)?.rsvp ?? 'pending' })),
  };
}

/** Every change of an event reaches the conversation's members as calendar.updated. */
function announce(event) {
  const conversation = findConversation(event.conversationId);
  if (conversation) appendEvent(conversation, { type: 'calendar.updated', event });
  return event;
}

const whenText = (iso) => new Date(iso).toISOString().slice(0, 16).replace('T', ' ');

/** Stores a new event of the user in the conversation and announces it with its system message. */
export function addEvent(user, conversationId, body) {
  const conversation = memberConversation(user, conversationId);
  const event = {
    id: newId('ev'),
    conversationId,
    organizerId: user.id,
    originMessageId: body.originMessageId ?? null,
    cancelledAt: null,
    commentCount: 0,
    lastComments: [],
    ...eventFields(body),
  };
  state.timed.events.set(event.id, event);
  storeMessage(conversation, user.id, {
    kind: 'system',
    body: JSON.stringify({ k: 'event.created', eventId: event.id, title: event.title, when: whenText(event.startsAt) }),
  });
  return announce(event);
}

export default function registerTimedRequests(app) {
  app.get(`${API}/scheduled`, (req) => {
    const user = requireUser(req);
    const held = [...state.timed.scheduled.values()].filter((s) => s.userId === user.id && HELD.includes(s.status));
    return { scheduled: held.sort(byTime('sendAt')).map(publicEntry) };
  });
  app.get(`${API}/reminders`, (req) => {
    const user = requireUser(req);
    const open = [...state.timed.reminders.values()].filter((r) => r.userId === user.id && !r.doneAt);
    return { reminders: open.sort(byTime('remindAt')).map(publicEntry) };
  });
  app.post(`${API}/conversations/:id/scheduled`, (req) => {
    const user = requireUser(req);
    memberConversation(user, req.params.id);
    const body = bodyOf(req);
    const entry = {
      id: newId('sch'),
      userId: user.id,
      conversationId: req.params.id,
      body: needText(body, 'body', 8000),
      sendAt: needTime(body, 'sendAt'),
      mentions: body.mentions ?? [],
      replyTo: body.replyTo ?? null,
      status: 'pending',
    };
    state.timed.scheduled.set(entry.id, entry);
    return publicEntry(entry);
  });
  app.patch(`${API}/scheduled/:id`, (req) => {
    const entry = own('scheduled', requireUser(req), req.params.id, 'Mensaje programado');
    const body = bodyOf(req);
    if (body.body !== undefined) entry.body = needText(body, 'body', 8000);
    if (body.sendAt !== undefined) {
      entry.sendAt = needTime(body, 'sendAt');
      entry.status = 'pending';
      entry.error = null;
    }
    return publicEntry(entry);
  });
  app.delete(`${API}/scheduled/:id`, (req) => {
    const entry = own('scheduled', requireUser(req), req.params.id, 'Mensaje programado');
    entry.status = 'cancelled';
    return publicEntry(entry);
  });
  app.post(`${API}/scheduled/:id/send`, (req) => {
    const entry = own('scheduled', requireUser(req), req.params.id, 'Mensaje programado');
    sendScheduled(entry);
    return publicEntry(entry);
  });

  app.post(`${API}/reminders`, (req) => {
    const user = requireUser(req);
    const body = bodyOf(req);
    memberConversation(user, body.conversationId);
    const entry = {
      id: newId('rem'),
      userId: user.id,
      conversationId: body.conversationId,
      messageId: body.messageId ?? null,
      messageSeq: messageSeqOf(body.conversationId, body.messageId),
      note: noteOf(body),
      remindAt: needTime(body, 'remindAt'),
      firedAt: null,
      doneAt: null,
    };
    state.timed.reminders.set(entry.id, entry);
    return publicEntry(entry);
  });
  app.post(`${API}/reminders/:id/done`, (req) => {
    const entry = own('reminders', requireUser(req), req.params.id, 'Recordatorio');
    entry.doneAt = nowIso();
    return { ok: true };
  });
  app.post(`${API}/reminders/:id/snooze`, (req) => {
    const entry = own('reminders', requireUser(req), req.params.id, 'Recordatorio');
    entry.remindAt = needTime(bodyOf(req), 'until');
    entry.firedAt = null;
    return { ok: true };
  });

  app.get(`${API}/events`, (req) => {
    const user = requireUser(req);
    const from = req.query.get('from') ?? '';
    const to = req.query.get('to') ?? '\uffff';
    const conversationId = req.query.get('conversationId');
    const events = [...state.timed.events.values()].filter(
      (e) =>
        e.endsAt >= from &&
        e.startsAt <= to &&
        (!conversationId || e.conversationId === conversationId) &&
        state.directory.conversations.some((c) => c.id === e.conversationId && c.memberIds.includes(user.id)),
    );
    return { events };
  });
  app.post(`${API}/conversations/:id/events`, (req) => addEvent(requireUser(req), req.params.id, bodyOf(req)));
  app.get(`${API}/events/:id`, (req) => eventFor(requireUser(req), req.params.id));
  app.patch(`${API}/events/:id`, (req) => {
    const event = eventFor(requireUser(req), req.params.id);
    if (event.cancelledAt) throw fail(409, 'event_cancelled', 'La reunión está cancelada');
    Object.assign(event, eventFields(bodyOf(req), event.invitees));
    return announce(event);
  });
  app.delete(`${API}/events/:id`, (req) => {
    const event = eventFor(requireUser(req), req.params.id);
    event.cancelledAt ??= nowIso();
    return announce(event);
  });
  app.post(`${API}/events/:id/rsvp`, (req) => {
    const user = requireUser(req);
    const event = eventFor(user, req.params.id);
    const { rsvp } = bodyOf(req);
    if (!RSVP.includes(rsvp)) throw fail(400, 'invalid_request', 'rsvp is yes, no or maybe');
    if (!event.invitees.some((i) => i.userId === user.id)) throw fail(403, 'forbidden', 'No estás invitado');
    event.invitees = event.invitees.map((i) => (i.userId === user.id ? { ...i, rsvp } : i));
    return announce(event);
  });
  app.get(`${API}/events/:id/comments`, (req) => {
    const event = eventFor(requireUser(req), req.params.id);
    return { comments: state.timed.comments.get(event.id) ?? [] };
  });
  app.post(`${API}/events/:id/comments`, (req) => {
    const user = requireUser(req);
    const event = eventFor(user, req.params.id);
    const comment = { id: newId('evc'), authorId: user.id, body: needText(bodyOf(req), 'body', 4000).trim(), createdAt: nowIso() };
    const list = state.timed.comments.get(event.id) ?? [];
    list.push(comment);
    state.timed.comments.set(event.id, list);
    event.commentCount = list.length;
    event.lastComments = list.slice(-3).map(({ id, authorId, body }) => ({ id, authorId, body }));
    announce(event);
    return { event, comment };
  });

  if (app.options.test) {
    // An event is about to start: its invitees hear `event.soon` with the minutes left.
    app.post('/__test/events/:id/soon', (req) => {
      const event = state.timed.events.get(req.params.id);
      if (!event) throw fail(404, 'not_found', 'No such event');
      const minutes = Number(req.body?.minutes ?? 10);
      for (const { userId } of event.invitees) publishAccountEvent(userId, { type: 'event.soon', event, minutes });
      return event;
    });
    // Changes an event as another device would (any of its fields), announced as calendar.updated.
    app.patch('/__test/events/:id', (req) => {
      const event = state.timed.events.get(req.params.id);
      if (!event) throw fail(404, 'not_found', 'No such event');
      Object.assign(event, req.body ?? {});
      return announce(event);
    });

    // Time comes for one entry: {scheduledId} sends it ({fail: true, error} marks it failed instead),
    // {reminderId} makes the reminder due.
    app.post('/__test/timed/fire', (req) => {
      const { scheduledId, reminderId, fail: failed = false, error = 'No se pudo enviar' } = req.body ?? {};
      if (scheduledId) {
        const entry = state.timed.scheduled.get(scheduledId);
        if (!entry || !findConversation(entry.conversationId)) throw fail(404, 'not_found', 'No such scheduled message');
        if (failed) {
          entry.status = 'failed';
          entry.error = error;
          publishAccountEvent(entry.userId, { type: 'scheduled.updated', scheduled: publicEntry(entry) });
        } else {
          sendScheduled(entry);
        }
        return publicEntry(entry);
      }
      const reminder = state.timed.reminders.get(reminderId);
      if (!reminder) throw fail(404, 'not_found', 'No such reminder');
      reminder.firedAt = nowIso();
      publishAccountEvent(reminder.userId, { type: 'reminder.due', reminder: publicEntry(reminder) });
      return publicEntry(reminder);
    });
  }
}
