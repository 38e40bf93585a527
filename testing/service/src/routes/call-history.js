// Call history, transcripts and the audio of transcribed calls, and the public information of call
// links and rooms that a guest's page reads before joining. The history's fixtures are laid down by
// a test control, so that other suites keep the small seed.
import { fail } from '../http.js';
import { defineSlice, state } from '../state.js';
import { call as callRecord, callAsSeenBy, findPerson, ids } from '../directory.js';
import { seedClock } from '../records.js';
import { requireUser } from '../sessions.js';
import { publishAccountEvent } from '../socket.js';
import { newId } from './feature-kit.js';

const API = '/api/v1';
const TRANSCRIPT_AFTER_MS = 400;

// extras: per call id {participantIds, missedBy, summary, segments}; audio: every uploaded segment;
// missed: per user, the calls missed since the calls screen was last seen.
defineSlice('callHistory', () => ({ extras: new Map(), audio: [], missed: {} }));

export function missedCallsOf(userId) {
  return state.callHistory.missed[userId] ?? 0;
}

/** The user's missed-call counter changes; their other devices hear of it. */
function setMissedCalls(userId, missedCalls) {
  state.callHistory.missed[userId] = missedCalls;
  publishAccountEvent(userId, { type: 'calls.missed', missedCalls });
}

/** The calls screen was seen: nothing is missed any more. */
export function markCallsSeen(user) {
  setMissedCalls(user.id, 0);
  return { missedCalls: 0 };
}

const timers = new Set();

function extrasOf(call) {
  return state.callHistory.extras.get(call.id) ?? { participantIds: Object.keys(call.names), missedBy: [], summary: '', segments: [] };
}

function historyItem(call, userId) {
  const extras = extrasOf(call);
  return {
    call: callAsSeenBy(call, userId),
    participantIds: extras.participantIds,
    missed: extras.missedBy.includes(userId),
    durationSec: call.endedAt ? Math.round((Date.parse(call.endedAt) - Date.parse(call.startedAt)) / 1000) : null,
    hasSummary: Boolean(extras.summary),
  };
}

/** A page of the user's calls, newest first, before the given start time. */
export function historyPage(user, limit, before) {
  const mine = Object.values(state.directory.calls)
    .filter((c) => state.directory.conversations.some((v) => v.id === c.conversationId && v.memberIds.includes(user.id)))
    .filter((c) => !before || c.startedAt < before)
    .sort((a, b) => (a.startedAt < b.startedAt ? 1 : -1));
  return { calls: mine.slice(0, limit).map((c) => historyItem(c, user.id)), hasMore: mine.length > limit };
}

export function transcriptOf(call, userId) {
  const extras = extrasOf(call);
  return { call: callAsSeenBy(call, userId), summary: extras.summary, segments: extras.segments };
}

function memberCall(user, id) {
  const call = state.directory.calls[id];
  const conv = call && state.directory.conversations.find((c) => c.id === call.conversationId);
  if (!call || !conv?.memberIds.includes(user.id)) throw fail(404, 'not_found', 'Llamada no encontrada');
  return call;
}

function segmentOf(req, call, by) {
  if (!Buffer.isBuffer(req.body) || req.body.length === 0) throw fail(400, 'invalid_request', 'The audio goes as the raw body');
  const segId = req.headers['x-seg-id'];
  const offsetMs = Number(req.headers['x-offset-ms']);
  const durationMs = Number(req.headers['x-duration-ms']);
  if (typeof segId !== 'string' || !segId || !Number.isInteger(offsetMs) || !Number.isInteger(durationMs)) {
    throw fail(400, 'invalid_request', 'x-seg-id, x-offset-ms and x-duration-ms are required');
  }
  if (call.endedAt) throw fail(409, 'call_ended', 'La llamada terminó');
  const entry = { callId: call.id, by, segId, offsetMs, durationMs, fileType: req.headers['x-file-type'] ?? null, bytes: req.body.length };
  state.callHistory.audio.push(entry);
  return entry;
}

/** The call's members in it hear that the segment is being transcribed, and then its lines. */
function transcribe(call, entry) {
  const listeners = call.activeUserIds;
  for (const userId of listeners) publishAccountEvent(userId, { type: 'call.processing', callId: call.id, segId: entry.segId, userId: entry.by });
  const timer = setTimeout(() => {
    timers.delete(timer);
    const segments = [{ resultId: `${entry.segId}-1`, speakerUserId: entry.by, text: `(${Math.round(entry.durationMs / 1000)} s de audio)` }];
    for (const userId of listeners) publishAccountEvent(userId, { type: 'call.transcript', callId: call.id, segId: entry.segId, userId: entry.by, segments });
  }, TRANSCRIPT_AFTER_MS);
  timers.add(timer);
  call.hasTranscript = true;
}

function guestOf(req) {
  const guest = state.callExtras.guests.get(req.params.guestId);
  const secret = req.headers['x-guest-secret'];
  if (!guest) throw fail(404, 'not_found', 'Invitado no encontrado');
  if (typeof secret !== 'string' || secret !== guest.secret) throw fail(403, 'forbidden', 'Clave de invitado no válida');
  return guest;
}

function organizationName(personId) {
  const orgId = findPerson(personId)?.orgId;
  return state.directory.organizations.find((o) => o.id === orgId)?.name ?? null;
}

/** What a guest's page shows before joining: who invites, and whether anyone is in the call. */
function guestInformation(call, title, hostId, kind) {
  return { title: title || null, hostName: findPerson(hostId)?.name ?? '', orgName: organizationName(hostId), active: Boolean(call && !call.endedAt), kind };
}

// On the fixtures' clock, so that the history sorts with the seeded live call the same way every run.
const minutesAgo = seedClock(false);

/** The history a test asks for: one call of each kind the calls screen tells apart, or `count` plain ones. */
function seedHistory({ count }) {
  const { ana, bruno, convDirect, convOps } = ids;
  const names = { [ana]: 'Ana Restrepo', [bruno]: 'Bruno Salazar' };
  const add = (conversationId, kind, startedAgo, lastedSec, extras = {}, fields = {}) => {
    const startedAt = minutesAgo(startedAgo);
    const record = callRecord(newId('call'), conversationId, kind, bruno, startedAt, {
      endedAt: new Date(Date.parse(startedAt) + lastedSec * 1000).toISOString(),
      names,
      ...fields,
    });
    state.directory.calls[record.id] = record;
    state.callHistory.extras.set(record.id, { participantIds: Object.keys(record.names), missedBy: [], summary: '', segments: [], ...extras });
    return record;
  };
  if (count) {
    const made = Array.from({ length: count }, (_, i) => add(convDirect, 'audio', 120 + i * 10, 60));
    return { startedAts: made.map((c) => c.startedAt) };
  }
  const made = {
    missed: add(convDirect, 'audio', 600, 30, { missedBy: [ana], participantIds: [bruno] }, { names: { [bruno]: names[bruno] } }),
    alone: add(convOps, 'video', 500, 45, { participantIds: [ana] }, { names: { [ana]: names[ana] } }),
    summary: add(convOps, 'audio', 400, 307, {
      summary: 'Acordamos el envío del jueves.\nBruno confirma el camión.',
      segments: [
        { resultId: 'r1', startMs: 4000, speakerUserId: bruno, speakerName: 'Bruno Salazar', text: '¿Salimos el jueves?' },
        { resultId: 'r2', startMs: 65000, speakerUserId: ana, speakerName: 'Ana Restrepo', text: 'Sí, a las seis.' },
      ],
    }, { hasTranscript: true }),
    transcriptOnly: add(convDirect, 'video', 300, 125, {
      segments: [{ resultId: 't1', startMs: 1500, speakerUserId: null, speakerName: 'Invitada', text: 'Hola a todos.' }],
    }, { hasTranscript: true }),
    plain: add(convDirect, 'audio', 200, 125),
  };
  setMissedCalls(ana, missedCallsOf(ana) + 1);
  return Object.fromEntries(Object.entries(made).map(([key, c]) => [key, { id: c.id, startedAt: c.startedAt }]));
}

/** Pages and bookings of a host as the links panel shows them. */
function seedBooking({ ownerId }) {
  const owner = findPerson(ownerId);
  if (!owner) throw fail(404, 'not_found', `No person ${ownerId}`);
  const base = { description: '', durationMin: 30, hours: { 1: [['09:00', '17:00']] }, timezone: 'America/Bogota', minNoticeMin: 240, horizonDays: 30, ownerId };
  const hour = 3_600_000;
  const at = (ms) => new Date(Date.now() + ms).toISOString();
  state.callExtras.pages.push(
    { ...base, id: 'page-demo', slug: 'demo-andes', title: 'Demo de Andes', mode: 'round_robin', active: true, url: '/cita/demo-andes', upcoming: 2,
      hostsStatus: [{ id: ownerId, name: owner.name, calendar: 'google' }, { id: ids.bruno, name: 'Bruno Salazar', calendar: 'reconnect' }] },
    { ...base, id: 'page-equipo', slug: 'equipo', title: 'Equipo completo', mode: 'collective', durationMin: 60, active: false, url: '/cita/equipo', upcoming: 0,
      hostsStatus: [{ id: ownerId, name: owner.name, calendar: 'none' }] },
  );
  const booking = (id, status, startsIn, fields = {}) => ({
    id, status, startsAt: at(startsIn), endsAt: at(startsIn + hour / 2), guestName: 'Laura Gómez', guestEmail: 'laura@cliente.test',
    pageTitle: 'Demo de Andes', note: '', joinUrl: 'https://meet.invalid/laura', ...fields,
  });
  state.callExtras.bookings.push(
    booking('bk-soon', 'confirmed', 2 * hour, { note: 'Traer cotización' }),
    booking('bk-later', 'confirmed', 48 * hour, { guestName: 'Mario Ruiz', guestEmail: 'mario@cliente.test', joinUrl: '' }),
    booking('bk-cancelled', 'cancelled', 24 * hour, { guestName: 'Sofía Paz', guestEmail: 'sofia@cliente.test' }),
    booking('bk-past', 'confirmed', -24 * hour, { guestName: 'Pedro Lara', guestEmail: 'pedro@cliente.test' }),
  );
  return { pages: 2, bookings: 4 };
}

export default function registerCallHistory(app) {
  app.onReset(() => {
    for (const timer of timers) clearTimeout(timer);
    timers.clear();
  });

  app.post(`${API}/calls/:id/audio`, (req) => {
    const user = requireUser(req);
    const call = memberCall(user, req.params.id);
    const entry = segmentOf(req, call, user.id);
    transcribe(call, entry);
    return { ok: true, segId: entry.segId };
  });
  // Public: the guest's secret travels in a header, as the body is the audio.
  app.post(`${API}/call-guests/:guestId/audio`, (req) => {
    const guest = guestOf(req);
    const call = state.directory.calls[guest.callId];
    const entry = segmentOf(req, call, `guest:${req.params.guestId}`);
    transcribe(call, entry);
    return { ok: true, segId: entry.segId };
  });

  app.get(`${API}/call-links/:token`, (req) => {
    const token = req.params.token;
    if (state.callExtras.revokedLinks.has(token)) throw fail(410, 'link_revoked', 'Este enlace ya no sirve');
    const call = state.directory.calls[state.callExtras.links.get(token)];
    if (!call) throw fail(404, 'not_found', 'Enlace no encontrado');
    const conversation = state.directory.conversations.find((c) => c.id === call.conversationId);
    return guestInformation(call, conversation?.name, call.startedBy, call.kind);
  });
  app.get(`${API}/rooms/:code`, (req) => {
    const room = state.callExtras.rooms.find((r) => r.code === req.params.code.toUpperCase());
    if (!room) throw fail(404, 'not_found', 'Sala no encontrada');
    const call = Object.values(state.directory.calls).find((c) => c.roomId === room.id && !c.endedAt);
    return guestInformation(call, room.title, room.ownerId, 'video');
  });

  if (!app.options.test) return;
  // POST /__test/calls/history {count?}: Ana's history gains a call of each kind (answers their ids and start times), or `count` plain calls (their start times, newest first).
  app.post('/__test/calls/history', (req) => seedHistory(req.body ?? {}));
  // The uploaded audio segments, oldest first.
  app.get('/__test/calls/audio', () => ({ segments: state.callHistory.audio }));
  // POST /__test/booking {ownerId}: two booking pages of that person and four bookings (two to come, one cancelled, one past).
  app.post('/__test/booking', (req) => seedBooking(req.body ?? {}));
}
