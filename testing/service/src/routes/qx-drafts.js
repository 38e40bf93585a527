// qx's meeting and mail drafts from a chat: the draft, the free times of a range, the booking and the
// send. Bookings and sends are kept by their idempotency key, so a repeat answers the first outcome.
import { fail } from '../http.js';
import { defineSlice, state } from '../state.js';
import { findPerson } from '../directory.js';
import { requireUser } from '../sessions.js';
import { bodyOf, needList, needText, newId, nowIso } from './feature-kit.js';
import { sideSource } from './qx-side.js';
import { messagesOf } from './messages.js';
import { MAIL_PROVIDERS, mailboxOf } from './mailbox.js';

const API = '/api/v1';
const HOUR_MS = 3_600_000;
const LONGEST_RANGE_MS = 31 * 24 * HOUR_MS;

// `meeting`, `slots` and `mail` replace parts of what is answered next, until a reset.
defineSlice('qxDrafts', () => ({ meeting: {}, slots: null, mail: {}, bookings: new Map(), sends: new Map() }));

function consented(req) {
  const user = requireUser(req);
  if (user.aiConsent !== true) throw fail(403, 'ai_consent_required', 'qx necesita tu autorización');
  return user;
}

/** The source and the chat messages a draft is made of; a conversation's messages must be its own. */
function draftInput(user, body) {
  const source = body.source;
  sideSource(user, source);
  const messageIds = needList(body, 'messageIds');
  if (messageIds.length > 30 || messageIds.some((id) => typeof id !== 'string')) throw fail(400, 'invalid_request', 'messageIds: up to 30 ids');
  const conversationId = source.startsWith('c:') ? source.slice(2) : null;
  const texts = conversationId
    ? messagesOf(conversationId)
        .filter((m) => messageIds.length === 0 || messageIds.includes(m.id))
        .map((m) => m.body ?? '')
    : [];
  return { source, messageIds, conversationId, texts };
}

function meetingDraft(user, input) {
  const conversation = input.conversationId ? state.directory.conversations.find((c) => c.id === input.conversationId) : null;
  const invitees = (conversation?.memberIds ?? [])
    .filter((id) => id !== user.id)
    .map((id) => findPerson(id))
    .filter((p) => p && p.kind !== 'agent')
    .map((p) => ({ id: p.id, name: p.name }));
  const links = [...new Set(input.texts.flatMap((t) => t.match(/https?:\/\/\S+/g) ?? []))];
  const first = input.texts.find((t) => t.trim())?.trim() ?? '';
  return {
    title: first ? `Reunión: ${first.slice(0, 60)}` : 'Reunión',
    durationMin: 60,
    attendeeEmails: [],
    description: links.length ? `Enlaces:\n${links.join('\n')}` : '',
    invitees,
    missingPeople: [],
    links,
    ...state.qxDrafts.meeting,
  };
}

/** Three free times on the first days of the range, at the day's first hour. */
function freeSlots(body) {
  const from = Date.parse(body.from);
  const to = Date.parse(body.to);
  const minutes = body.durationMin;
  if (!Number.isFinite(from) || !Number.isFinite(to) || to <= from || to - from > LONGEST_RANGE_MS) throw fail(400, 'invalid_request', 'from and to: up to 31 days');
  if (!Number.isInteger(minutes) || minutes < 5 || minutes > 480) throw fail(400, 'invalid_request', 'durationMin: 5 to 480');
  if (!Number.isInteger(body.startHour) || !Number.isInteger(body.endHour) || body.startHour < 0 || body.endHour > 24 || body.endHour <= body.startHour) {
    throw fail(400, 'invalid_request', 'startHour and endHour: 0 to 24, the end after the start');
  }
  needText(body, 'timezone', 100);
  const scripted = state.qxDrafts.slots;
  if (scripted) return { provider: 'google', checkedAt: nowIso(), ...scripted };
  const slots = [0, 1, 2]
    .map((day) => from + day * 24 * HOUR_MS + body.startHour * HOUR_MS)
    .filter((start) => start + minutes * 60_000 <= to)
    .map((start) => ({ startsAt: new Date(start).toISOString(), endsAt: new Date(start + minutes * 60_000).toISOString() }));
  return { status: 'ready', provider: 'google', checkedAt: nowIso(), slots };
}

function mailDraft(user, input) {
  const provider = MAIL_PROVIDERS.find((p) => mailboxOf(user.id, p).length > 0) ?? null;
  if (!provider && state.qxDrafts.mail.status === undefined) return { status: 'needs_connect' };
  const first = input.texts.find((t) => t.trim())?.trim() ?? '';
  return {
    status: 'ready',
    provider: provider ?? 'google',
    from: user.email,
    to: [],
    cc: [],
    subject: first ? first.slice(0, 80) : 'Seguimiento',
    body: first ? `Hola,\n\n${first}\n\nSaludos.` : 'Hola,\n\nSaludos.',
    missingPeople: [],
    ...state.qxDrafts.mail,
  };
}

/** A key names one outcome: its repeat answers it, whatever else the repeat says. */
function once(store, key, make) {
  if (typeof key !== 'string' || key.length < 8 || key.length > 100) throw fail(400, 'invalid_request', 'idempotencyKey is required');
  if (!store.has(key)) store.set(key, make());
  return store.get(key);
}

const addressList = (value, name, most) => {
  if (!Array.isArray(value) || value.length > most || value.some((a) => typeof a !== 'string' || !/^[^\s@]+@[^\s@]+\.[^\s@]+$/.test(a))) {
    throw fail(400, 'invalid_request', `${name}: up to ${most} addresses`);
  }
  return value;
};

export default function registerQxDrafts(app) {
  app.post(`${API}/qx/meeting-draft`, (req) => {
    const user = consented(req);
    return meetingDraft(user, draftInput(user, bodyOf(req)));
  });
  app.post(`${API}/qx/calendar/slots`, (req) => {
    const user = consented(req);
    const body = bodyOf(req);
    draftInput(user, body);
    return freeSlots(body);
  });
  app.post(`${API}/qx/calendar/confirm`, (req) => {
    const user = consented(req);
    const body = bodyOf(req);
    const input = draftInput(user, body);
    needText(body, 'title', 200);
    needText(body, 'provider', 40);
    addressList(body.attendeeEmails, 'attendeeEmails', 20);
    if (!Number.isFinite(Date.parse(body.startsAt)) || !(Date.parse(body.endsAt) > Date.parse(body.startsAt))) throw fail(400, 'invalid_request', 'startsAt and endsAt');
    if (body.inviteeIds !== undefined && (!input.conversationId || !Array.isArray(body.inviteeIds))) throw fail(400, 'invalid_request', 'inviteeIds only for conversations');
    return once(state.qxDrafts.bookings, body.idempotencyKey, () => ({ status: 'booked', eventId: newId('qxev'), startsAt: body.startsAt, endsAt: body.endsAt }));
  });
  app.post(`${API}/qx/mail-draft`, (req) => {
    const user = consented(req);
    const body = bodyOf(req);
    if (body.instruction !== undefined && (typeof body.instruction !== 'string' || body.instruction.length > 2000)) throw fail(400, 'invalid_request', 'instruction: up to 2000 characters');
    return mailDraft(user, draftInput(user, body));
  });
  app.post(`${API}/qx/mail-send`, (req) => {
    const user = consented(req);
    const body = bodyOf(req);
    sideSource(user, body.source);
    if (!['google', 'microsoft'].includes(body.provider)) throw fail(400, 'invalid_request', 'provider is google or microsoft');
    if (addressList(body.to, 'to', 50).length === 0) throw fail(400, 'invalid_request', 'to: at least one address');
    addressList(body.cc, 'cc', 20);
    needText(body, 'subject', 300);
    needText(body, 'body', 20_000);
    return once(state.qxDrafts.sends, body.idempotencyKey, () => ({ status: 'sent', id: newId('qxmail') }));
  });

  if (!app.options.test) return;
  // What the drafts answer next: {meeting?, slots?, mail?}, each merged into the default answer
  // (`slots` replaces the free-time answer whole; null gives the default back).
  app.post('/__test/qx/drafts', (req) => {
    const body = bodyOf(req);
    if (body.meeting) state.qxDrafts.meeting = body.meeting;
    if (body.slots !== undefined) state.qxDrafts.slots = body.slots;
    if (body.mail) state.qxDrafts.mail = body.mail;
    return { bookings: state.qxDrafts.bookings.size, sends: state.qxDrafts.sends.size };
  });
}
