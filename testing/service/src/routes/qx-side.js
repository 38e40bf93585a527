// The assistant's private side conversation about one chat: a session per user and source key ("c:" and
// a conversation id, or "wa:", an account id, ":" and a chat id), its greeting, questions with quoted
// chat messages, reply drafts in three styles, and suggestions for a set of messages. Every route asks
// for the standing AI consent first; a WhatsApp chat that is private (or no longer linked) answers
// "wa_private". Tests script the next answers and can hold them until they let them go.
import { fail } from '../http.js';
import { defineSlice, state } from '../state.js';
import { findPerson } from '../directory.js';
import { requireUser } from '../sessions.js';
import { bodyOf, needList, newId, nowIso } from './feature-kit.js';
import { memberConversation, messagesOf } from './messages.js';
import { servedChat } from './whatsapp.js';

const API = '/api/v1';
const MAX_TEXT = 2000;
const MAX_QUOTED = 20;
const MAX_SUGGEST = 30;
const TONES = ['me', 'shorter', 'formal', 'more'];
const SERVICE_ID = /^[0-9a-f-]{36}$/i;
// The double's seeded WhatsApp accounts carry readable ids, so an account id is any id without a colon.
const WA_SOURCE = /^wa:([^:\s]+):(\S{3,200})$/;

const GREETING = '¿En qué te ayudo con esta conversación?';
const STARTER_FOLLOW_UPS = ['¿Qué quedó pendiente?', 'Responder por mí'];
const DEFAULT_DRAFTS = [
  { style: 'short', text: 'Gracias, lo reviso y te confirmo.' },
  { style: 'warm', text: '¡Gracias por escribir! Lo reviso hoy mismo y te cuento.' },
  { style: 'action', text: 'Listo, creo la tarea y te aviso cuando quede.', action: { kind: 'task', title: 'Revisar la solicitud' } },
];

defineSlice('qxSide', () => ({
  /** `${userId} ${source}` -> the session's messages, oldest first. */
  sessions: {},
  /** Scripted answers, taken in order: fields of the next asked messages, draft lists, suggestion lists. */
  answers: [],
  drafts: [],
  suggestions: [],
  /** While set, every answer waits at the gate until a test lets it go. */
  hold: false,
}));

let gate = null;
let waiting = 0;

function openGate() {
  const open = gate?.open;
  gate = null;
  open?.();
}

/** Waits while answers are held; the answer was already kept in the session. */
async function held(answer) {
  if (!state.qxSide.hold) return answer;
  if (!gate) {
    let open;
    const opened = new Promise((done) => (open = done));
    gate = { opened, open };
  }
  waiting += 1;
  try {
    await gate.opened;
  } finally {
    waiting -= 1;
  }
  return answer;
}

/** The chat behind a source key, checked for the user: {kind: "c", conversation} or {kind: "wa", jid}. */
export function sideSource(user, source) {
  if (typeof source !== 'string') throw fail(400, 'invalid_request', 'source is c:<id> or wa:<account>:<chat>');
  if (user.aiConsent !== true) throw fail(403, 'ai_consent_required', 'qx necesita tu autorización');
  if (source.startsWith('c:')) {
    const id = source.slice(2);
    if (!SERVICE_ID.test(id)) throw fail(400, 'invalid_request', 'source is c:<id> or wa:<account>:<chat>');
    return { kind: 'c', conversation: memberConversation(user, id.toLowerCase()) };
  }
  const wa = WA_SOURCE.exec(source);
  if (!wa) throw fail(400, 'invalid_request', 'source is c:<id> or wa:<account>:<chat>');
  if (!servedChat(user.id, wa[1], wa[2])) throw fail(404, 'wa_private', 'Este chat de WhatsApp no está disponible');
  return { kind: 'wa', jid: wa[2] };
}

function sessionOf(user, source) {
  return (state.qxSide.sessions[`${user.id} ${source}`] ??= []);
}

/** The chat messages a question quotes, as {id, author, text}; ids the chat does not hold are left out. */
function quotedOf(chat, body) {
  const ids = body.quotedMessageIds;
  if (ids === undefined) return null;
  if (!Array.isArray(ids) || ids.length > MAX_QUOTED || ids.some((id) => typeof id !== 'string')) {
    throw fail(400, 'invalid_request', `quotedMessageIds holds at most ${MAX_QUOTED} ids`);
  }
  const quoted = ids.map((id) => chatMessage(chat, id)).filter(Boolean);
  return quoted.length ? quoted : null;
}

function chatMessage(chat, id) {
  if (chat.kind === 'c') {
    const m = messagesOf(chat.conversation.id).find((x) => x.id === id);
    return m ? { id, author: findPerson(m.authorId)?.name ?? '', text: m.body ?? '' } : null;
  }
  const m = (state.whatsapp.messages[chat.jid] ?? []).find((x) => x.id === id);
  return m ? { id, author: m.author ?? '', text: m.body ?? '' } : null;
}

function qxMessage(body, extra = {}) {
  return {
    id: newId('qxs'),
    role: 'qx',
    body,
    quoted: null,
    extra: { pending: [], drafts: [], followUps: [], suggestions: [], ...extra },
    createdAt: nowIso(),
  };
}

function needQuestion(body) {
  const text = body.text;
  if (typeof text !== 'string' || !text.trim() || text.length > MAX_TEXT) throw fail(400, 'invalid_request', `text holds 1 to ${MAX_TEXT} characters`);
  return text.trim();
}

function suggestionsFor(messageIds) {
  const scripted = state.qxSide.suggestions.shift();
  const list = scripted ?? [
    { kind: 'reply', title: 'Responder', draft: 'Gracias, lo reviso.' },
    { kind: 'task', title: 'Crear tarea: revisar la solicitud' },
  ];
  return list.map((s) => ({ id: newId('sg'), forMessageIds: messageIds, ...s }));
}

export default function registerQxSide(app) {
  app.get(`${API}/qx/side`, (req) => {
    const user = requireUser(req);
    const source = req.query.get('source');
    sideSource(user, source);
    return held({ messages: sessionOf(user, source), pending: null });
  });
  app.get(`${API}/qx/side/pending`, (req) => {
    const user = requireUser(req);
    if (user.aiConsent !== true) throw fail(403, 'ai_consent_required', 'qx necesita tu autorización');
    return { pending: {} };
  });
  app.post(`${API}/qx/side/open`, (req) => {
    const user = requireUser(req);
    const { source } = bodyOf(req);
    sideSource(user, source);
    const message = qxMessage(GREETING, { followUps: STARTER_FOLLOW_UPS });
    sessionOf(user, source).push(message);
    return held({ message });
  });
  app.post(`${API}/qx/side`, (req) => {
    const user = requireUser(req);
    const body = bodyOf(req);
    const chat = sideSource(user, body.source);
    const text = needQuestion(body);
    const quoted = quotedOf(chat, body);
    const session = sessionOf(user, body.source);
    session.push({ id: newId('qxs'), role: 'user', body: text, quoted, extra: null, createdAt: nowIso() });
    const { body: answer = 'Entendido.', ...extra } = state.qxSide.answers.shift() ?? {};
    const message = qxMessage(answer, { followUps: STARTER_FOLLOW_UPS, ...extra });
    session.push(message);
    return held({ message });
  });
  app.post(`${API}/qx/side/reply-for-me`, (req) => {
    const user = requireUser(req);
    const body = bodyOf(req);
    const chat = sideSource(user, body.source);
    if (body.tone !== undefined && !TONES.includes(body.tone)) throw fail(400, 'invalid_request', 'tone is me, shorter, formal or more');
    quotedOf(chat, body);
    const drafts = state.qxSide.drafts.shift() ?? DEFAULT_DRAFTS;
    sessionOf(user, body.source).push(qxMessage('Te propongo estas respuestas:', { drafts }));
    return held({ drafts });
  });
  app.post(`${API}/qx/side/suggest`, (req) => {
    const user = requireUser(req);
    const body = bodyOf(req);
    sideSource(user, body.source);
    const messageIds = needList(body, 'messageIds');
    if (messageIds.length < 1 || messageIds.length > MAX_SUGGEST || messageIds.some((id) => typeof id !== 'string')) {
      throw fail(400, 'invalid_request', `messageIds holds 1 to ${MAX_SUGGEST} ids`);
    }
    return held({ suggestions: suggestionsFor(messageIds) });
  });
  app.post(`${API}/qx/side/new`, (req) => {
    const user = requireUser(req);
    const { source } = bodyOf(req);
    sideSource(user, source);
    state.qxSide.sessions[`${user.id} ${source}`] = [];
    return { ok: true };
  });
  app.post(`${API}/qx/side/pending/refresh`, (req) => {
    sideSource(requireUser(req), bodyOf(req).source);
    return { ok: true };
  });

  if (!app.options?.test) return;
  app.resetHooks?.push(openGate);
  // The next side answers: {answers?: [{body, pending?, drafts?, followUps?, suggestions?}], drafts?: [[draft]],
  // suggestions?: [[suggestion without id]]}; {hold: true} keeps every answer back until {hold: false}.
  app.post('/__test/qx/side', (req) => {
    const body = bodyOf(req);
    const slice = state.qxSide;
    for (const name of ['answers', 'drafts', 'suggestions']) if (Array.isArray(body[name])) slice[name].push(...body[name]);
    if (body.hold === true) slice.hold = true;
    if (body.hold === false) {
      slice.hold = false;
      openGate();
    }
    return { held: waiting };
  });
  // How many answers wait at the gate.
  app.get('/__test/qx/side', () => ({ held: waiting }));
}
