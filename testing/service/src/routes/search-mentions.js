// Search inside a conversation, the mention inbox and the opening of view-once messages, all read
// from the stored messages themselves.
import { fail } from '../http.js';
import { state } from '../state.js';
import { requireUser } from '../sessions.js';
import { appendEvent, findConversation, memberConversation, messagesOf } from './messages.js';
import { nowIso } from './feature-kit.js';
import { messageFor } from './message-requests.js';

const API = '/api/v1';
const SEARCH_PAGE = 30;
const MENTION_PAGE = 50;
/** A view-once message older than this can no longer be opened. */
const VIEW_ONCE_DAYS = 14;

/** Case and accents folded one character for one, so that positions in the folded text hold in the original. */
export function foldSameLength(text) {
  let out = '';
  for (const ch of text) {
    const first = ch.normalize('NFD')[0].toLowerCase();
    out += first.length === ch.length ? first : ch;
  }
  return out;
}

/** Every place of the folded needle in the text, as [start, length] pairs. */
function matchesIn(text, needle) {
  const hay = foldSameLength(text);
  const out = [];
  for (let at = hay.indexOf(needle); at !== -1; at = hay.indexOf(needle, at + needle.length)) out.push([at, needle.length]);
  return out;
}

/** The query split into an optional author filter ("from:" a quoted name or a word) and the words searched. */
export function parseQuery(q) {
  const found = /(^|\s)from:(?:"([^"]*)"|(\S+))/i.exec(q);
  const from = found ? (found[2] ?? found[3]).trim() : null;
  const rest = (found ? q.slice(0, found.index) + found[1] + q.slice(found.index + found[0].length) : q).replace(/\s+/g, ' ').trim();
  return { from: from ? foldSameLength(from) : null, text: foldSameLength(rest) };
}

function authorMatches(authorId, from) {
  const name = state.directory.people.find((p) => p.id === authorId)?.name;
  if (!name) return false;
  const folded = foldSameLength(name);
  return folded.startsWith(from) || folded.split(/\s+/).some((word) => word.startsWith(from));
}

/** The results of one message: its text, then each attachment's name, then each voice note's transcript. */
function messageResults(m, text) {
  const summary = { id: m.id, seq: m.seq, authorId: m.authorId, createdAt: m.createdAt };
  if (!text) return [{ message: summary, field: 'text', snippet: m.body, matches: [] }];
  const out = [];
  const inBody = matchesIn(m.body, text);
  if (inBody.length) out.push({ message: summary, field: 'text', snippet: m.body, matches: inBody });
  for (const a of m.attachments ?? []) {
    const inName = matchesIn(a.name ?? '', text);
    if (inName.length) out.push({ message: summary, field: 'attachment', snippet: a.name, matches: inName });
    const spoken = a.kind === 'voice' ? a.transcript?.text : null;
    const inVoice = spoken ? matchesIn(spoken, text) : [];
    if (inVoice.length) out.push({ message: summary, field: 'transcript', snippet: spoken, matches: inVoice });
  }
  return out.slice(0, 1);
}

function searchable(m) {
  return (m.kind ?? 'text') === 'text' && !m.deletedAt && !m.viewOnce;
}

export function searchConversation(conversationId, q, before, limit) {
  const { from, text } = parseQuery(q);
  if (!from && text.length < 2) return { results: [], hasMore: false };
  const results = [];
  const list = messagesOf(conversationId);
  const visibleFrom = findConversation(conversationId)?.historyFromSeq ?? 0;
  for (let i = list.length - 1; i >= 0 && results.length <= limit; i--) {
    const m = list[i];
    if (m.seq <= visibleFrom) break;
    if (m.seq >= before || !searchable(m) || (from && !authorMatches(m.authorId, from))) continue;
    results.push(...messageResults(m, text));
  }
  return { results: results.slice(0, limit), hasMore: results.length > limit };
}

function readSeq(conversationId, userId) {
  return state.directory.reads[conversationId]?.[userId]?.seq ?? 0;
}

/** Someone else's message that names the person or everyone, with whether they read it and answered it. */
export function mentionsOf(userId, { q = '', pending = false, before = null, limit = MENTION_PAGE } = {}) {
  const needle = foldSameLength(q.trim());
  const items = [];
  for (const conversation of state.directory.conversations) {
    if (!conversation.memberIds.includes(userId)) continue;
    const list = messagesOf(conversation.id);
    const read = readSeq(conversation.id, userId);
    const answeredIds = new Set(list.filter((m) => m.authorId === userId && m.replyTo).map((m) => m.replyTo));
    for (const m of list) {
      if (m.authorId === userId || m.deletedAt || m.seq <= (conversation.historyFromSeq ?? 0)) continue;
      const named = (m.mentions ?? []).filter((x) => x.userId === userId || x.userId === 'all');
      if (named.length === 0) continue;
      const answered = answeredIds.has(m.id);
      if ((pending && answered) || (before && m.createdAt >= before) || (needle && !foldSameLength(m.body).includes(needle))) continue;
      items.push({
        conversationId: conversation.id,
        createdAt: m.createdAt,
        read: m.seq <= read,
        answered,
        all: !named.some((x) => x.userId === userId),
        message: {
          id: m.id, seq: m.seq, authorId: m.authorId, body: m.body, mentions: m.mentions ?? [], refs: m.refs ?? [],
          attachments: (m.attachments ?? []).map((a) => ({ name: a.name })), topicId: m.topicId ?? null,
        },
      });
    }
  }
  items.sort((a, b) => (a.createdAt < b.createdAt ? 1 : a.createdAt > b.createdAt ? -1 : 0));
  return { mentions: items.slice(0, limit), hasMore: items.length > limit };
}

/** Opens a view-once message once per person; its author learns it through `message.updated`. */
export function openViewOnce(user, id) {
  const message = messageFor(user, id);
  if (!message.viewOnce) throw fail(409, 'not_view_once', 'El mensaje no es de una sola vista');
  if (message.authorId === user.id) throw fail(403, 'forbidden', 'Quien lo envió no lo abre');
  if ((message.openedBy ?? []).some((o) => o.userId === user.id)) throw fail(409, 'already_opened', 'Ya lo abriste');
  if (Date.now() - Date.parse(message.createdAt) > VIEW_ONCE_DAYS * 86_400_000) throw fail(410, 'expired', 'Este mensaje ya no se puede abrir');
  const list = messagesOf(message.conversationId);
  const opened = { ...message, openedBy: [...(message.openedBy ?? []), { userId: user.id, at: nowIso() }] };
  list[list.indexOf(message)] = opened;
  appendEvent(findConversation(message.conversationId), { type: 'message.updated', message: opened });
  return {
    body: message.body,
    attachments: (message.attachments ?? []).map((a) => ({ id: a.id, kind: a.kind, url: a.url ?? `${API}/media/${a.id}`, contentType: a.contentType })),
  };
}

function pageSize(query, name, max) {
  const raw = query.get(name);
  const value = raw === null ? max : Number(raw);
  if (!Number.isInteger(value) || value < 1) throw fail(400, 'bad_request', `${name} inválido`);
  return Math.min(value, max);
}

export default function registerSearchMentions(app) {
  app.get(`${API}/conversations/:id/search`, (req) => {
    const user = requireUser(req);
    memberConversation(user, req.params.id);
    const rawBefore = req.query.get('before');
    const before = rawBefore === null ? Infinity : Number(rawBefore);
    if (Number.isNaN(before)) throw fail(400, 'bad_request', 'before inválido');
    return searchConversation(req.params.id, req.query.get('q') ?? '', before, pageSize(req.query, 'limit', SEARCH_PAGE));
  });
  app.get(`${API}/mentions`, (req) => {
    const user = requireUser(req);
    return mentionsOf(user.id, {
      q: req.query.get('q') ?? '',
      pending: req.query.get('pending') === '1',
      before: req.query.get('before'),
      limit: pageSize(req.query, 'limit', MENTION_PAGE),
    });
  });
  app.post(`${API}/messages/:id/open`, (req) => openViewOnce(requireUser(req), req.params.id));
}
