// Meeting providers: connections per user, the consent trip bound to the browser's proof, and new
// meetings that are idempotent by key and land on the calendar and in the chat.
import { randomBytes } from 'node:crypto';
import { fail } from '../http.js';
import { defineSlice, state } from '../state.js';
import { requireUser } from '../sessions.js';
import { bodyOf, needText } from './feature-kit.js';
import { sendMessage } from './messages.js';
import { addEvent } from './timed-requests.js';
import { registerConnectionControl, registerConsentTrip } from './consent-trip.js';

const API = '/api/v1';
const PROVIDERS = ['google', 'microsoft', 'zoom'];
const LABELS = { google: 'Google Meet', microsoft: 'Microsoft Teams', zoom: 'Zoom' };
const JOIN_HOSTS = { google: 'https://meet.google.com', microsoft: 'https://teams.microsoft.com/l/meetup-join', zoom: 'https://us02web.zoom.us/j' };

defineSlice('meetingProviders', () => ({
  connections: new Map(), // userId -> Map(provider -> "active" | "reconnect")
  flows: new Map(), // consent flow id -> {userId, provider, challenge}
  receipts: new Map(), // receipt -> {userId, provider, challenge}, usable once
  meetings: new Map(), // userId + key -> {body, answer}
}));

function connectionsOf(userId) {
  const held = state.meetingProviders.connections;
  if (!held.has(userId)) held.set(userId, new Map());
  return held.get(userId);
}

function knownProvider(provider) {
  if (!PROVIDERS.includes(provider)) throw fail(404, 'not_found', 'Proveedor desconocido');
  return provider;
}

/** The body fields that make a meeting; a retry must send the same ones. */
const sameRequest = (a, b) => ['provider', 'conversationId', 'title', 'startsAt', 'durationMin', 'timezone', 'share'].every((k) => a[k] === b[k]);

function createMeeting(user, body) {
  const provider = body.provider;
  if (!PROVIDERS.includes(provider)) throw fail(400, 'invalid_request', 'provider is required');
  const key = needText(body, 'idempotencyKey', 200);
  const stored = state.meetingProviders.meetings.get(`${user.id}:${key}`);
  if (stored) {
    if (!sameRequest(stored.body, body)) throw fail(409, 'idempotency_mismatch', 'La clave ya se usó con otra reunión');
    return stored.answer;
  }
  const status = connectionsOf(user.id).get(provider);
  if (status === 'reconnect') throw fail(409, 'reconnect_required', 'Vuelve a conectar la cuenta del proveedor');
  if (status !== 'active') throw fail(409, 'not_connected', 'Conecta primero el proveedor');
  const title = typeof body.title === 'string' ? body.title.trim() : '';
  if (title.length < 2 || title.length > 200) throw fail(400, 'invalid_request', 'title holds 2 to 200 characters');
  const duration = Number(body.durationMin);
  if (!Number.isInteger(duration) || duration < 5 || duration > 480) throw fail(400, 'invalid_request', 'durationMin is 5 to 480');
  if (body.startsAt !== null && (typeof body.startsAt !== 'string' || Number.isNaN(Date.parse(body.startsAt)))) {
    throw fail(400, 'invalid_request', 'startsAt is an ISO instant or null');
  }
  const startsAt = body.startsAt ?? new Date().toISOString();
  const endsAt = new Date(Date.parse(startsAt) + duration * 60_000).toISOString();
  const joinUrl = `${JOIN_HOSTS[provider]}/${randomBytes(6).toString('hex')}`;
  const event = addEvent(user, body.conversationId, {
    title, description: null, location: joinUrl, startsAt, endsAt, timezone: body.timezone || 'UTC', inviteeIds: [user.id],
  });
  const message = body.share ? sendMessage(user, body.conversationId, { body: `📹 ${title}\n${joinUrl}`, clientMessageId: `meeting-${key}` }) : null;
  const answer = { status: 'created', provider, joinUrl, startsAt, eventId: event.id, messageId: message?.message.id ?? null };
  state.meetingProviders.meetings.set(`${user.id}:${key}`, { body: { ...body }, answer });
  return answer;
}

export default function registerMeetingProviders(app) {
  app.get(`${API}/meetings/connections`, (req) => {
    const user = requireUser(req);
    const held = connectionsOf(user.id);
    return {
      connections: PROVIDERS.map((provider) => {
        const status = held.get(provider) ?? 'none';
        return { provider, label: LABELS[provider], available: true, status, accountEmail: status === 'none' ? null : user.email, unavailableReason: null };
      }),
    };
  });
  registerConsentTrip(app, {
    base: `${API}/meetings`,
    trips: () => state.meetingProviders,
    knownProvider,
    title: (provider) => `Permitir a tolmur crear reuniones en ${LABELS[provider] ?? provider}`,
    backTo: '/ajustes',
    connect: (user, provider) => {
      connectionsOf(user.id).set(provider, 'active');
      return { provider };
    },
  });
  app.delete(`${API}/meetings/connections/:provider`, (req) => {
    const user = requireUser(req);
    connectionsOf(user.id).delete(req.params.provider);
    return { ok: true };
  });
  app.post(`${API}/meetings`, (req) => createMeeting(requireUser(req), bodyOf(req)));

  if (app.options?.test) {
    registerConnectionControl(app, '/__test/meetings/connection', { knownProvider, connectionsOf });
  }
}
