// The socket channel at /api/socket.io: a bearer token at the handshake, then `ready`; conversation
// events reach every member's sockets (the author's own included), account events their user's,
// typing goes to the other members, and `message.send` stores a message like the REST post does.
// In test mode the acknowledgement can be scripted, events injected and a user's sockets dropped.
import { findPerson } from './directory.js';
import { fail, json } from './http.js';
import { state } from './state.js';
import { userForAccessToken } from './sessions.js';

let server = null;
/** Scripted acknowledgements of the next `message.send` calls: {mode, code?, message?, times}. */
const ackScripts = [];
/** Users whose new connections wait at the handshake until released: userId -> waiting `next`s. */
const held = new Map();
/** Users whose next handshakes are refused as "unauthorized" whatever their token: userId -> count. */
const refusals = new Map();

const userRoom = (userId) => `user:${userId}`;

function membersOf(conversationId) {
  return state.directory.conversations.find((c) => c.id === conversationId)?.memberIds ?? [];
}

/** Hands a conversation event to the sockets of everyone in the conversation. */
export function publishConversationEvent(event) {
  const members = membersOf(event.conversationId);
  if (server && members.length) server.to(members.map(userRoom)).emit('conv.event', event);
}

/** Hands an account event to the sockets of one user. */
export function publishAccountEvent(userId, event) {
  server?.to(userRoom(userId)).emit('account.event', event);
}

function takeAckScript() {
  const script = ackScripts[0];
  if (!script) return null;
  script.times -= 1;
  if (script.times <= 0) ackScripts.shift();
  return script;
}

function errorAnswer(err) {
  return { error: { code: err.code ?? 'error', message: err.message ?? 'No se pudo enviar' } };
}

/**
 * Registers the channel. `sendMessage(user, conversationId, body)` is the store path of a new
 * message (the REST post's own), returning its answer {message, droppedMentions}.
 */
export function registerSocket(app, { sendMessage }) {
  server = app.io;

  server.use((socket, next) => {
    const user = userForAccessToken(socket.handshake.auth?.token);
    if (!user) return next(new Error('unauthorized'));
    const refuse = refusals.get(user.id) ?? 0;
    if (refuse > 0) {
      refusals.set(user.id, refuse - 1);
      return next(new Error('unauthorized'));
    }
    socket.data.userId = user.id;
    const waiting = held.get(user.id);
    if (waiting) waiting.push(next);
    else next();
  });

  server.on('connection', (socket) => {
    const { userId } = socket.data;
    socket.join(userRoom(userId));

    socket.on('typing', (payload) => {
      const conversationId = payload?.conversationId;
      const members = membersOf(conversationId);
      if (!members.includes(userId)) return;
      const others = members.filter((id) => id !== userId).map(userRoom);
      if (others.length) socket.to(others).emit('typing', { conversationId, userId });
    });

    socket.on('message.send', (payload, ack) => {
      const answer = typeof ack === 'function' ? ack : () => {};
      const script = takeAckScript();
      if (script?.mode === 'error') return answer({ error: { code: script.code, message: script.message } });
      const user = findPerson(userId);
      let result;
      try {
        const { conversationId, ...body } = payload ?? {};
        result = sendMessage(user, conversationId, body);
      } catch (err) {
        return answer(errorAnswer(err));
      }
      // Withheld: the message is stored and announced, but its acknowledgement is lost.
      if (script?.mode === 'withhold') return;
      answer({ ok: true, message: result.message, droppedMentions: result.droppedMentions ?? [] });
    });

    socket.emit('ready');
  });

  app.onReset(() => {
    ackScripts.length = 0;
    refusals.clear();
    releaseAll();
    server.disconnectSockets(true);
  });

  if (app.options.test) registerSocketControls(app);
}

function release(userId) {
  const waiting = held.get(userId) ?? [];
  held.delete(userId);
  for (const next of waiting) next();
}

function releaseAll() {
  for (const userId of [...held.keys()]) release(userId);
}

function requirePerson(userId) {
  if (!findPerson(userId)) throw fail(404, 'not_found', `No person ${userId}`);
  return userId;
}

function registerSocketControls(app) {
  // The acknowledgement of the next `message.send` calls: {mode: "ok" | "withhold" | "error", code?, message?, times = 1}.
  app.post('/__test/socket/acks', (req) => {
    const { mode, code, message, times = 1 } = req.body ?? {};
    if (!['ok', 'withhold', 'error'].includes(mode)) throw fail(400, 'bad_ack', 'mode must be ok, withhold or error');
    ackScripts.push({ mode, code, message, times });
    return json({ queued: ackScripts.length }, 201);
  });

  // Hands an event to the sockets as the service would: {event} of a conversation, or {userId, event} of an account.
  app.post('/__test/socket/conv-event', (req) => {
    const event = req.body?.event;
    if (!event?.conversationId) throw fail(400, 'bad_event', 'event.conversationId is required');
    // `userIds` names who gets it when the double does not hold the conversation (a benchmark's own).
    const userIds = req.body?.userIds;
    if (Array.isArray(userIds)) server?.to(userIds.map(userRoom)).emit('conv.event', event);
    else publishConversationEvent(event);
    return { delivered: true };
  });
  app.post('/__test/socket/account-event', (req) => {
    const { userId, event } = req.body ?? {};
    publishAccountEvent(requirePerson(userId), event);
    return { delivered: true };
  });

  // Someone types: {conversationId, userId} reaches the conversation's other members as the service relays it.
  app.post('/__test/socket/typing', (req) => {
    const { conversationId, userId } = req.body ?? {};
    requirePerson(userId);
    const others = membersOf(conversationId).filter((id) => id !== userId).map(userRoom);
    if (server && others.length) server.to(others).emit('typing', { conversationId, userId });
    return { delivered: others.length > 0 };
  });
  // Cuts a user's sockets as a lost network would; with {hold: true} their reconnections wait until released.
  app.post('/__test/socket/drop', async (req) => {
    const userId = requirePerson(req.body?.userId);
    if (req.body?.hold && !held.has(userId)) held.set(userId, []);
    const sockets = await server.in(userRoom(userId)).fetchSockets();
    for (const socket of sockets) server.sockets.sockets.get(socket.id)?.conn.close();
    return { dropped: sockets.length };
  });
  // Closes the user's sockets from the service's side, as when it ends a session's channel: the
  // library does not reconnect by itself after this.
  app.post('/__test/socket/close', async (req) => {
    const userId = requirePerson(req.body?.userId);
    const sockets = await server.in(userRoom(userId)).fetchSockets();
    for (const socket of sockets) socket.disconnect(true);
    return { closed: sockets.length };
  });
  // Refuses the user's next handshakes as "unauthorized", as for a token the service no longer accepts: {userId, times = 1}.
  app.post('/__test/socket/refuse', (req) => {
    const userId = requirePerson(req.body?.userId);
    refusals.set(userId, (refusals.get(userId) ?? 0) + (req.body?.times ?? 1));
    return { refusing: refusals.get(userId) };
  });
  app.post('/__test/socket/release', (req) => {
    release(requirePerson(req.body?.userId));
    return { released: true };
  });
}
