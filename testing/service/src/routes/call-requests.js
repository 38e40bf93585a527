// Calls, rooms, booking pages and meeting providers, in memory. A call's answer is always the call
// as the asking person sees it.
import { randomBytes } from 'node:crypto';
import { fail } from '../http.js';
import { defineSlice, state } from '../state.js';
import { call as callRecord, callAsSeenBy } from '../directory.js';
import { requireUser } from '../sessions.js';
import { bodyOf, needList, needText, newId, nowIso } from './feature-kit.js';
import { appendEvent } from './messages.js';
import { historyPage, markCallsSeen, transcriptOf } from './call-history.js';
import { checkBookingPage } from './booking-limits.js';

const API = '/api/v1';
const MAX_GUESTS = 10;
// The media service is not reachable here: every address of a meeting points at a closed loopback port.
const DEAD_MEDIA = 'https://127.0.0.1:9';

defineSlice('callExtras', () => ({ rooms: [], pages: [], bookings: [], links: new Map(), revokedLinks: new Set(), guests: new Map() }));

function callFor(user, id) {
  const call = state.directory.calls[id];
  const conv = call && state.directory.conversations.find((c) => c.id === call.conversationId);
  // People rung in from outside the chat see the call, not the chat.
  const rung = call?.invited.some((e) => e.userId === user.id);
  if (!call || (!conv?.memberIds.includes(user.id) && !rung)) throw fail(404, 'not_found', 'Llamada no encontrada');
  return call;
}

function deviceKeyOf(req) {
  return needText(bodyOf(req), 'deviceKey', 64);
}

/** The meeting and attendee descriptions in the media SDK's own shape. */
function mediaOf(call, participantId) {
  const meetingId = `meeting-${call.id}`;
  const wss = DEAD_MEDIA.replace('https', 'wss');
  return {
    meeting: {
      Meeting: {
        MeetingId: meetingId,
        MediaRegion: 'us-east-1',
        MediaPlacement: {
          AudioHostUrl: '127.0.0.1:9',
          AudioFallbackUrl: `${wss}/audio/${meetingId}`,
          SignalingUrl: `${wss}/control/${meetingId}`,
          TurnControlUrl: `${DEAD_MEDIA}/turn/${meetingId}`,
          ScreenDataUrl: `${wss}/screen/${meetingId}`,
          ScreenViewingUrl: `${wss}/viewing/${meetingId}`,
          ScreenSharingUrl: `${wss}/sharing/${meetingId}`,
          EventIngestionUrl: `${DEAD_MEDIA}/events/${meetingId}`,
        },
      },
    },
    attendee: {
      Attendee: { AttendeeId: newId('att'), ExternalUserId: `${participantId}#${randomBytes(4).toString('hex')}`, JoinToken: randomBytes(24).toString('base64url') },
    },
  };
}

function joinAnswer(call, user) {
  return { call: callAsSeenBy(call, user.id), ...mediaOf(call, user.id) };
}

/** Tells the conversation's members; a room's call has no conversation to tell. */
function announce(call) {
  const conversation = state.directory.conversations.find((c) => c.id === call.conversationId);
  if (!conversation) return;
  const { devices, myDevices, ...shared } = call;
  appendEvent(conversation, { type: 'call.updated', call: shared });
}

/** The call as a guest's answers describe it. */
function guestView(call) {
  return {
    callId: call.id,
    kind: call.kind,
    startedAt: call.startedAt,
    active: !call.endedAt,
    activeUserIds: call.activeUserIds,
    transcribing: call.transcribing,
    names: call.names,
    guests: call.guests,
  };
}

function joinAsGuest(req, call) {
  const name = bodyOf(req).name;
  if (typeof name !== 'string' || name.trim().length < 1 || name.trim().length > 60) throw fail(400, 'invalid_request', 'name takes 1 to 60 characters');
  if (!call || call.endedAt) throw fail(409, 'call_not_live', 'No hay nadie en la llamada ahora');
  if (call.guests.length >= MAX_GUESTS) throw fail(409, 'call_full', 'La llamada ya tiene el máximo de invitados');
  const guestId = newId('g');
  const secret = randomBytes(24).toString('base64url');
  state.callExtras.guests.set(guestId, { secret, callId: call.id });
  call.guests.push({ id: guestId, name: name.trim() });
  call.names[`guest:${guestId}`] = name.trim();
  announce(call);
  return { guestId, secret, call: guestView(call), ...mediaOf(call, `guest:${guestId}`) };
}

/** The guest's call, checked against the secret; a guest no longer in it is told so. */
function guestCallOf(req) {
  const guest = state.callExtras.guests.get(req.params.guestId);
  const secret = bodyOf(req).secret;
  if (!guest) throw fail(404, 'not_found', 'Invitado no encontrado');
  if (typeof secret !== 'string' || secret.length < 20 || secret.length > 100 || secret !== guest.secret) throw fail(403, 'forbidden', 'Clave de invitado no válida');
  const call = state.directory.calls[guest.callId];
  return { call, inCall: call.guests.some((g) => g.id === req.params.guestId) };
}

function addDevice(call, user, deviceKey) {
  const devices = (call.devices[user.id] ??= []);
  if (!devices.some((d) => d.deviceKey === deviceKey)) devices.push({ deviceKey, platform: 'web', label: 'Navegador' });
  if (!call.activeUserIds.includes(user.id)) call.activeUserIds.push(user.id);
  call.names[user.id] = user.name;
  for (const entry of call.invited) if (entry.userId === user.id) entry.joined = true;
}

function newCall(conversationId, kind, user, roomId = null) {
  const call = callRecord(newId('call'), conversationId, kind, user.id, nowIso(), { roomId });
  state.directory.calls[call.id] = call;
  return call;
}

export default function registerCallRequests(app) {
  app.get(`${API}/conversations/:id/call`, (req) => {
    const user = requireUser(req);
    const live = Object.values(state.directory.calls).find((c) => c.conversationId === req.params.id && !c.endedAt);
    return { call: live ? callAsSeenBy(live, user.id) : null };
  });
  app.post(`${API}/conversations/:id/call`, (req) => {
    const user = requireUser(req);
    const conv = state.directory.conversations.find((c) => c.id === req.params.id && c.memberIds.includes(user.id));
    if (!conv) throw fail(404, 'not_found', 'Conversación no encontrada');
    const kind = bodyOf(req).kind;
    if (kind !== 'audio' && kind !== 'video') throw fail(400, 'invalid_request', 'kind must be audio or video');
    const deviceKey = deviceKeyOf(req);
    const call = Object.values(state.directory.calls).find((c) => c.conversationId === conv.id && !c.endedAt) ?? newCall(conv.id, kind, user);
    addDevice(call, user, deviceKey);
    announce(call);
    return joinAnswer(call, user);
  });
  app.post(`${API}/calls/:id/join`, (req) => {
    const user = requireUser(req);
    const call = callFor(user, req.params.id);
    if (call.endedAt) throw fail(409, 'call_ended', 'La llamada terminó');
    addDevice(call, user, deviceKeyOf(req));
    announce(call);
    return joinAnswer(call, user);
  });
  app.post(`${API}/calls/:id/invite`, (req) => {
    const user = requireUser(req);
    const call = callFor(user, req.params.id);
    const userIds = needList(bodyOf(req), 'userIds');
    if (userIds.length < 1 || userIds.length > 20) throw fail(400, 'invalid_request', 'userIds takes 1 to 20 ids');
    for (const id of userIds) if (!call.invitedUserIds.includes(id)) call.invitedUserIds.push(id);
    // Ringing someone again restarts their wait.
    const at = nowIso();
    for (const id of userIds) {
      const entry = call.invited.find((e) => e.userId === id);
      if (entry) Object.assign(entry, { at, joined: false });
      else call.invited.push({ userId: id, at, joined: false });
    }
    announce(call);
    return { call: callAsSeenBy(call, user.id) };
  });
  for (const action of ['decline', 'ringing', 'heartbeat']) {
    app.post(`${API}/calls/:id/${action}`, (req) => {
      const user = requireUser(req);
      const call = callFor(user, req.params.id);
      if (action === 'heartbeat' && !(call.devices[user.id] ?? []).some((d) => d.deviceKey === deviceKeyOf(req))) {
        throw fail(409, 'not_in_call', 'Este dispositivo ya no está en la llamada');
      }
      return { ok: true };
    });
  }
  app.post(`${API}/calls/:id/leave`, (req) => {
    const user = requireUser(req);
    const call = callFor(user, req.params.id);
    const deviceKey = deviceKeyOf(req);
    call.devices[user.id] = (call.devices[user.id] ?? []).filter((d) => d.deviceKey !== deviceKey);
    if (call.devices[user.id].length === 0) call.activeUserIds = call.activeUserIds.filter((id) => id !== user.id);
    if (call.activeUserIds.length === 0) call.endedAt = nowIso();
    announce(call);
    return { call: callAsSeenBy(call, user.id) };
  });
  app.post(`${API}/calls/:id/end`, (req) => {
    const user = requireUser(req);
    const call = callFor(user, req.params.id);
    call.endedAt ??= nowIso();
    call.activeUserIds = [];
    announce(call);
    return { call: callAsSeenBy(call, user.id) };
  });
  app.post(`${API}/calls/:id/transcription`, (req) => {
    const user = requireUser(req);
    const call = callFor(user, req.params.id);
    call.transcribing = bodyOf(req).on === true;
    announce(call);
    return { call: callAsSeenBy(call, user.id) };
  });
  app.post(`${API}/calls/:id/transcript`, (req) => {
    const user = requireUser(req);
    const call = callFor(user, req.params.id);
    const segments = needList(bodyOf(req), 'segments');
    if (segments.length < 1 || segments.length > 50) throw fail(400, 'invalid_request', 'segments takes 1 to 50 entries');
    call.hasTranscript = true;
    return { ok: true };
  });
  app.get(`${API}/calls/:id/transcript`, (req) => {
    const user = requireUser(req);
    return transcriptOf(callFor(user, req.params.id), user.id);
  });
  app.post(`${API}/calls/:id/link`, (req) => {
    const call = callFor(requireUser(req), req.params.id);
    const token = newId('guest');
    state.callExtras.links.set(token, call.id);
    // The service answers the whole address, for the clipboard and the share sheet.
    const scheme = req.raw?.socket?.encrypted ? 'https' : 'http';
    return { url: `${scheme}://${req.headers.host ?? '127.0.0.1'}/llamada/${token}` };
  });
  app.delete(`${API}/calls/:id/link`, (req) => {
    const call = callFor(requireUser(req), req.params.id);
    for (const [token, callId] of state.callExtras.links) {
      if (callId !== call.id) continue;
      state.callExtras.links.delete(token);
      state.callExtras.revokedLinks.add(token);
    }
    return { ok: true };
  });
  app.post(`${API}/calls/:id/share`, (req) => {
    callFor(requireUser(req), req.params.id);
    const { conversationId, what } = bodyOf(req);
    if (!['summary', 'transcript', 'both'].includes(what) || typeof conversationId !== 'string') {
      throw fail(400, 'invalid_request', 'conversationId and what are required');
    }
    return { ok: true };
  });
  app.post(`${API}/calls/seen`, (req) => markCallsSeen(requireUser(req)));
  app.get(`${API}/calls`, (req) => historyPage(requireUser(req), Number(req.query.get('limit') ?? 30), req.query.get('before')));

  // Public: a guest has no session, only the secret its join gave it.
  app.post(`${API}/call-links/:token/join`, (req) => {
    const callId = state.callExtras.links.get(req.params.token);
    if (!callId) throw fail(404, 'link_revoked', 'Este enlace ya no sirve');
    return joinAsGuest(req, state.directory.calls[callId]);
  });
  app.post(`${API}/rooms/:code/join`, (req) => {
    const room = state.callExtras.rooms.find((r) => r.code === req.params.code.toUpperCase());
    if (!room) throw fail(404, 'not_found', 'Sala no encontrada');
    return joinAsGuest(req, Object.values(state.directory.calls).find((c) => c.roomId === room.id && !c.endedAt));
  });
  app.post(`${API}/call-guests/:guestId/heartbeat`, (req) => {
    const { call, inCall } = guestCallOf(req);
    if (!inCall && !call.endedAt) throw fail(409, 'not_in_call', 'Ya no estás en la llamada');
    return guestView(call);
  });
  app.post(`${API}/call-guests/:guestId/leave`, (req) => {
    const { call, inCall } = guestCallOf(req);
    if (inCall) {
      call.guests = call.guests.filter((g) => g.id !== req.params.guestId);
      announce(call);
    }
    return { ok: true };
  });

  app.get(`${API}/rooms`, (req) => {
    const user = requireUser(req);
    const liveCall = (room) => Object.values(state.directory.calls).find((c) => c.roomId === room.id && !c.endedAt);
    return {
      rooms: state.callExtras.rooms
        .filter((r) => r.ownerId === user.id)
        .map((r) => ({ ...r, live: Boolean(liveCall(r)), guests: liveCall(r)?.guests.length ?? 0 })),
    };
  });
  app.post(`${API}/rooms`, (req) => {
    const user = requireUser(req);
    const title = bodyOf(req).title ?? '';
    if (typeof title !== 'string' || title.length > 120) throw fail(400, 'invalid_request', 'title is up to 120 characters');
    const id = newId('room');
    const code = id.slice(-6).toUpperCase();
    const room = { id, code, title, ownerId: user.id, url: `/sala/${code}`, live: false, guests: 0, createdAt: nowIso() };
    state.callExtras.rooms.push(room);
    return room;
  });
  app.delete(`${API}/rooms/:id`, (req) => {
    const user = requireUser(req);
    state.callExtras.rooms = state.callExtras.rooms.filter((r) => !(r.id === req.params.id && r.ownerId === user.id));
    return { ok: true };
  });
  app.post(`${API}/rooms/:id/enter`, (req) => {
    const user = requireUser(req);
    const room = state.callExtras.rooms.find((r) => r.id === req.params.id);
    if (!room) throw fail(404, 'not_found', 'Sala no encontrada');
    const deviceKey = deviceKeyOf(req);
    const call =
      Object.values(state.directory.calls).find((c) => c.roomId === room.id && !c.endedAt) ??
      newCall(`room:${room.id}`, 'video', user, room.id);
    addDevice(call, user, deviceKey);
    return joinAnswer(call, user);
  });

  app.get(`${API}/booking/pages`, (req) => {
    const user = requireUser(req);
    return { pages: state.callExtras.pages.filter((p) => p.ownerId === user.id) };
  });
  app.post(`${API}/booking/pages`, (req) => {
    const user = requireUser(req);
    const body = bodyOf(req);
    checkBookingPage(body);
    if (state.callExtras.pages.some((p) => p.slug === body.slug)) throw fail(409, 'slug_taken', 'Esa dirección ya está en uso');
    const page = { ...body, id: newId('page'), ownerId: user.id, url: `/cita/${body.slug}`, upcoming: 0, hostsStatus: [] };
    state.callExtras.pages.push(page);
    return page;
  });
  app.patch(`${API}/booking/pages/:id`, (req) => {
    const user = requireUser(req);
    const page = state.callExtras.pages.find((p) => p.id === req.params.id && p.ownerId === user.id);
    if (!page) throw fail(404, 'not_found', 'Página no encontrada');
    const body = bodyOf(req);
    checkBookingPage({ ...page, ...body });
    Object.assign(page, body, { id: page.id, ownerId: page.ownerId });
    return page;
  });
  app.get(`${API}/booking/bookings`, (req) => {
    requireUser(req);
    return { bookings: state.callExtras.bookings };
  });
  app.post(`${API}/booking/bookings/:id/cancel`, (req) => {
    requireUser(req);
    const booking = state.callExtras.bookings.find((b) => b.id === req.params.id);
    if (!booking) throw fail(404, 'not_found', 'Reserva no encontrada');
    booking.status = 'cancelled';
    return booking;
  });

}
