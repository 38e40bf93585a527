// The assistant qx: turns of the floating panel, runs and undos of the actions it proposes (each token
// works once), transcriptions, its direct chat, the standing AI consent, and its answers inside
// conversations: a person's text in the assistant's chat, or with "@qx", is answered after a set delay
// by a message whose body carries the proposed actions; running or discarding one updates that message.
import { randomUUID } from 'node:crypto';
import { state, defineSlice } from '../state.js';
import { ids, conversation as conversationRecord } from '../directory.js';
import { fail } from '../http.js';
import { requireUser } from '../sessions.js';
import { bodyOf, needText } from './feature-kit.js';
import { appendEvent, findConversation, messagesOf, onMessageSent, storeMessage } from './messages.js';

const API = '/api/v1';
const MAX_TURNS = 20;
const MAX_CONTENT = 4000;
const MENTION = /(^|\s)@qx\b/i;

defineSlice('assistant', () => ({
  /** Scripted answers of the next turns, transcriptions and conversation answers, in order. */
  turns: [],
  transcripts: [],
  answers: [],
  /** How long the assistant takes to answer in a conversation; null: until a test lets the answers go. */
  answerDelayMs: 300,
  /** The answers waiting for that. */
  held: [],
  /** token -> {userId, kind: "run" | "undo", action, used}. */
  tokens: new Map(),
}));

function mint(userId, kind, action) {
  const token = `${kind}-${randomUUID()}`;
  state.assistant.tokens.set(token, { userId, kind, action, used: false });
  return token;
}

const DEFAULT_ACTION = { kind: 'send_message', target: 'Bruno Salazar', text: 'Hola Bruno, ¿cómo va la ruta?' };

/** Proposed actions as the service hands them out: ids, pending status and a run token each. */
function proposed(userId, actions) {
  return (actions ?? []).map((a) => {
    const action = { id: randomUUID(), status: 'pending', error: null, detail: null, link: null, ...a };
    if (action.status === 'pending' && action.token === undefined) action.token = mint(userId, 'run', action);
    return action;
  });
}

function checkTurn(body) {
  if (body.aiConsent !== true) throw fail(403, 'ai_consent_required', 'qx necesita tu autorización');
  const { messages } = body;
  if (!Array.isArray(messages) || messages.length < 1 || messages.length > MAX_TURNS) {
    throw fail(400, 'invalid_request', 'messages holds 1 to 20 turns');
  }
  for (const m of messages) {
    if (!m || !['user', 'assistant'].includes(m.role) || typeof m.content !== 'string' || !m.content.trim() || m.content.length > MAX_CONTENT) {
      throw fail(400, 'invalid_request', 'Every turn has a role and 1 to 4000 characters');
    }
  }
  if (typeof body.timezone !== 'string' || !body.timezone) throw fail(400, 'invalid_request', 'timezone is required');
  if (!['es', 'en'].includes(body.lang)) throw fail(400, 'invalid_request', 'lang is es or en');
}

function assistantChatOf(userId) {
  return state.directory.conversations.find(
    (c) => c.kind === 'direct' && !c.parentId && c.memberIds.length === 2 && c.memberIds.includes(userId) && c.memberIds.includes(ids.assistant),
  );
}

/** Rewrites one action of an assistant message and announces the change. */
function updateAction(messageId, actionId, change) {
  for (const [conversationId, list] of Object.entries(state.directory.messages)) {
    const message = list.find((m) => m.id === messageId);
    if (!message) continue;
    let payload;
    try {
      payload = JSON.parse(message.body);
    } catch {
      return;
    }
    const action = payload.actions?.find((a) => a.id === actionId);
    if (!action) return;
    change(action);
    for (const key of Object.keys(action)) if (action[key] === undefined) delete action[key];
    message.body = JSON.stringify(payload);
    message.editedAt = new Date().toISOString();
    appendEvent(findConversation(conversationId), { type: 'message.updated', message });
    return;
  }
}

/** The assistant's answer to a person's message in a conversation: a text, or the actions it proposes. */
function answer(user, conversation) {
  if (!findConversation(conversation.id)) return;
  const script = state.assistant.answers.shift() ?? {};
  if (typeof script.text === 'string') {
    storeMessage(conversation, ids.assistant, { body: script.text });
    return;
  }
  const payload = {
    k: 'qx.actions',
    forUserId: script.forUserId ?? user.id,
    actions: proposed(user.id, script.actions ?? [DEFAULT_ACTION]),
    ...(script.suggestions ? { suggestions: script.suggestions } : {}),
  };
  storeMessage(conversation, ids.assistant, { body: JSON.stringify(payload) });
}

/** Answers after the set delay; without one the answer waits until a test lets it go. */
function answerLater(user, conversation) {
  const slice = state.assistant;
  if (slice.answerDelayMs === null) {
    slice.held.push({ user, conversation });
    return;
  }
  setTimeout(() => {
    // A reset in between starts another world: nothing of the old one is answered.
    if (state.assistant === slice) answer(user, conversation);
  }, slice.answerDelayMs);
}

export default function registerAssistant(app) {
  onMessageSent((user, conversation, message) => {
    if (message.kind !== 'text' || user.id === ids.assistant) return;
    const inChat = conversation.kind === 'direct' && conversation.memberIds.includes(ids.assistant);
    if (inChat || MENTION.test(message.body)) answerLater(user, conversation);
  });

  app.post(`${API}/assistant/turn`, (req) => {
    const user = requireUser(req);
    const body = bodyOf(req);
    checkTurn(body);
    const script = state.assistant.turns.shift() ?? { reply: 'Hola, soy qx. ¿En qué te ayudo?' };
    return {
      reply: script.reply ?? '',
      actions: proposed(user.id, script.actions),
      ...(script.suggestions ? { suggestions: script.suggestions } : {}),
    };
  });

  // {token, text?, messageId?, actionId?} -> {undoToken?, link?}; an undo token undoes the run.
  app.post(`${API}/assistant/run`, (req) => {
    const user = requireUser(req);
    const body = bodyOf(req);
    const token = needText(body, 'token', 8000);
    const held = state.assistant.tokens.get(token);
    if (!held || held.userId !== user.id) throw fail(404, 'not_found', 'Acción desconocida');
    if (held.used) throw fail(409, 'already_used', 'Esa acción ya se usó');
    held.used = true;
    const messageId = typeof body.messageId === 'string' ? body.messageId : null;
    const actionId = typeof body.actionId === 'string' ? body.actionId : null;
    if (held.kind === 'undo') {
      if (messageId && actionId) {
        updateAction(messageId, actionId, (a) => {
          a.status = 'undone';
          a.undoToken = undefined;
        });
      }
      return {};
    }
    const undoToken = held.action.undoable === false ? undefined : mint(user.id, 'undo', held.action);
    const link = held.action.link ?? (held.action.kind === 'create_group' ? `/c/${ids.convOps}` : undefined);
    if (messageId && actionId) {
      setTimeout(() => {
        updateAction(messageId, actionId, (a) => {
          a.status = 'done';
          a.token = undefined;
          if (typeof body.text === 'string') a.text = body.text;
          if (undoToken) a.undoToken = undoToken;
          if (link) a.link = link;
        });
      }, 50);
    }
    return { ...(undoToken ? { undoToken } : {}), ...(link ? { link } : {}) };
  });

  app.post(`${API}/assistant/actions/discard`, (req) => {
    requireUser(req);
    const { messageId, actionId } = bodyOf(req);
    if (typeof messageId !== 'string' || typeof actionId !== 'string') throw fail(400, 'invalid_request', 'messageId and actionId are required');
    updateAction(messageId, actionId, (a) => {
      a.status = 'undone';
      a.token = undefined;
    });
    return {};
  });

  app.post(`${API}/assistant/transcribe`, (req) => {
    requireUser(req);
    if (req.headers['x-ai-consent'] !== '1') throw fail(403, 'ai_consent_required', 'qx necesita tu autorización');
    if (!req.headers['x-file-type']) throw fail(400, 'invalid_request', 'x-file-type is required');
    if (!['es', 'en'].includes(req.query.get('lang'))) throw fail(400, 'invalid_request', 'lang is es or en');
    if (!Buffer.isBuffer(req.body) || req.body.length === 0) throw fail(400, 'invalid_request', 'The recording goes as the raw body');
    const next = state.assistant.transcripts.shift();
    return { text: typeof next === 'string' ? next : 'resume mis pendientes' };
  });

  app.post(`${API}/assistant/chat`, (req) => {
    const user = requireUser(req);
    let chat = assistantChatOf(user.id);
    if (!chat) {
      chat = conversationRecord(randomUUID(), 'direct', null, null, [user.id, ids.assistant]);
      state.directory.conversations.push(chat);
      messagesOf(chat.id);
    }
    return { id: chat.id };
  });

  app.post(`${API}/assistant/consent`, (req) => {
    const user = requireUser(req);
    const { on } = bodyOf(req);
    if (typeof on !== 'boolean') throw fail(400, 'invalid_request', 'on is true or false');
    user.aiConsent = on;
    return { aiConsent: on };
  });

  if (!app.options.test) return;
  // What qx answers next: {turns?, transcripts?, answers?, answerDelayMs?} (null: answers wait), and
  // {answerHeld: true} lets the waiting answers go now.
  app.post('/__test/assistant', (req) => {
    const body = bodyOf(req);
    const slice = state.assistant;
    for (const name of ['turns', 'transcripts', 'answers']) if (Array.isArray(body[name])) slice[name].push(...body[name]);
    if (body.answerDelayMs !== undefined) slice.answerDelayMs = body.answerDelayMs;
    const held = body.answerHeld ? slice.held.splice(0) : [];
    for (const { user, conversation } of held) answer(user, conversation);
    return { answered: held.length };
  });
}
