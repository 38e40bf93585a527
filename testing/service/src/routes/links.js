// Links shared in conversations, each person's saved and seen marks on them, their summaries, and the
// reading list of links gathered from WhatsApp chats with its assistant digest.
import { fail, Reply } from '../http.js';
import { registerPreview } from '../link-records.js';
import { encodePng } from '../png.js';
import { requireUser } from '../sessions.js';
import { defineSlice, state } from '../state.js';
import { memberConversation } from './messages.js';
import { bodyOf, needList, needText, newId, nowIso } from './feature-kit.js';

const API = '/api/v1';
const SOCIAL = new Set(['x', 'instagram', 'tiktok', 'linkedin', 'facebook']);
const DIGEST_BATCH = 3;

// Reading items per person: {id, url, title, from, chat, host, sharedAt, source, seenAt}.
defineSlice('reading', () => ({ items: new Map() }));

const stateKey = (userId, linkId) => `${userId}:${linkId}`;
const marksOf = (userId, linkId) => state.linkRecords.states.get(stateKey(userId, linkId)) ?? { savedAt: null, seenAt: null };
const withMarks = (userId, record) => ({ ...record, ...marksOf(userId, record.id) });

function kindGroup(record) {
  if (record.kind === 'video' || record.kind === 'short') return 'video';
  if (SOCIAL.has(record.provider) || record.kind === 'post') return 'social';
  if (record.kind === 'article') return 'article';
  if (record.kind === 'doc') return 'doc';
  return 'other';
}

function limitOf(query, fallback) {
  const limit = Number(query.get('limit') ?? fallback);
  if (!Number.isInteger(limit) || limit < 1 || limit > 100) throw fail(400, 'invalid_request', 'limit is 1 to 100');
  return limit;
}

/** The newest first, a page at a time: {list, hasMore}. */
function page(list, field, before, limit) {
  const sorted = [...list].sort((a, b) => (a[field] < b[field] ? 1 : a[field] > b[field] ? -1 : 0));
  const older = before ? sorted.filter((r) => r[field] < before) : sorted;
  return { list: older.slice(0, limit), hasMore: older.length > limit };
}

function linkFor(user, id) {
  const record = state.linkRecords.records.find((r) => r.id === id);
  if (!record) throw fail(404, 'not_found', 'Enlace no encontrado');
  memberConversation(user, record.conversationId);
  return record;
}

const savedOf = (userId) => state.linkRecords.records.map((r) => withMarks(userId, r)).filter((r) => r.savedAt);
const pendingOf = (userId) => savedOf(userId).filter((r) => !r.seenAt).length;
const readingOf = (userId) => {
  if (!state.reading.items.has(userId)) state.reading.items.set(userId, []);
  return state.reading.items.get(userId);
};
const hostOf = (url) => {
  try {
    return new URL(url).hostname.replace(/^www\./, '');
  } catch {
    return url;
  }
};

export default function registerLinks(app) {
  app.get(`${API}/conversations/:id/links`, (req) => {
    const user = requireUser(req);
    memberConversation(user, req.params.id);
    const kind = req.query.get('kind') ?? 'all';
    const q = (req.query.get('q') ?? '').trim().toLowerCase();
    const matches = state.linkRecords.records.filter((r) => {
      if (r.conversationId !== req.params.id) return false;
      if (kind !== 'all' && kindGroup(r) !== kind) return false;
      if (!q) return true;
      return [r.url, r.preview.title, r.preview.description].some((text) => (text ?? '').toLowerCase().includes(q));
    });
    const { list, hasMore } = page(matches, 'createdAt', req.query.get('before'), limitOf(req.query, 40));
    return { links: list.map((r) => withMarks(user.id, r)), hasMore };
  });
  app.get(`${API}/links/saved`, (req) => {
    const user = requireUser(req);
    const wanted = req.query.get('state') ?? 'pending';
    if (!['pending', 'seen', 'all'].includes(wanted)) throw fail(400, 'invalid_request', 'state is pending, seen or all');
    const saved = savedOf(user.id).filter((r) => wanted === 'all' || (wanted === 'seen') === Boolean(r.seenAt));
    const { list, hasMore } = page(saved, 'savedAt', req.query.get('before'), limitOf(req.query, 50));
    return { links: list, hasMore, pending: pendingOf(user.id) };
  });
  app.put(`${API}/links/:id/state`, (req) => {
    const user = requireUser(req);
    const record = linkFor(user, req.params.id);
    const { saved, seen } = bodyOf(req);
    if (saved === undefined && seen === undefined) throw fail(400, 'invalid_request', 'saved_or_seen');
    const marks = { ...marksOf(user.id, record.id) };
    if (saved !== undefined) marks.savedAt = saved ? nowIso() : null;
    if (seen !== undefined) marks.seenAt = seen ? nowIso() : null;
    state.linkRecords.states.set(stateKey(user.id, record.id), marks);
    return withMarks(user.id, record);
  });
  app.post(`${API}/links/:id/summary`, (req) => {
    const user = requireUser(req);
    const record = linkFor(user, req.params.id);
    const { lang } = bodyOf(req);
    if (lang !== 'es' && lang !== 'en') throw fail(400, 'invalid_request', 'lang is es or en');
    const title = record.preview.title ?? record.url;
    const article = record.kind === 'article';
    return { summary: lang === 'es' ? `Resumen de «${title}».` : `Summary of “${title}”.`, basis: article ? 'article' : 'description' };
  });
  // The preview pictures the double keeps for links: a small PNG of any name.
  app.get(`${API}/link-images/:name`, (req) => {
    requireUser(req);
    const raw = Buffer.alloc((1 + 16 * 3) * 9, 0x80);
    for (let y = 0; y < 9; y++) raw[y * 49] = 0;
    return new Reply(200, encodePng(16, 9, 3, raw), { 'content-type': 'image/png' });
  });
  app.get(`${API}/reading`, (req) => {
    const user = requireUser(req);
    const wanted = req.query.get('state') ?? 'pending';
    const source = req.query.get('source') ?? 'all';
    const items = readingOf(user.id).filter((i) => (source === 'all' || i.source === source) && (wanted === 'all' || (wanted === 'seen') === Boolean(i.seenAt)));
    return { items: items.map(({ source: _s, summary: _m, seenAt: _t, ...item }) => item) };
  });
  // A digest of the next few pending items; those it covers count as read.
  app.post(`${API}/reading/digest`, (req) => {
    const user = requireUser(req);
    const pending = readingOf(user.id).filter((i) => !i.seenAt);
    const batch = pending.slice(0, DIGEST_BATCH);
    for (const item of batch) item.seenAt = nowIso();
    const digest = batch.length ? batch.map((i) => `• ${i.title ?? i.url}`).join('\n') : '';
    return {
      digest,
      items: batch.map((i) => ({ id: i.id, url: i.url, title: i.title ?? i.url, from: i.from ?? null, summary: i.summary ?? null })),
      remaining: pending.length - batch.length,
    };
  });
  app.put(`${API}/reading/state`, (req) => {
    const user = requireUser(req);
    const body = bodyOf(req);
    const ids = needList(body, 'ids');
    for (const item of readingOf(user.id)) if (ids.includes(item.id)) item.seenAt = body.seen === false ? null : nowIso();
    return { ok: true };
  });
  app.post(`${API}/reading`, (req) => {
    const user = requireUser(req);
    const url = needText(bodyOf(req), 'url', 2000);
    const item = { id: newId('read'), url, title: null, from: null, chat: null, host: hostOf(url), sharedAt: nowIso(), source: 'manual', seenAt: null };
    readingOf(user.id).push(item);
    const { source: _s, seenAt: _t, ...shown } = item;
    return shown;
  });
  if (app.options.test) {
    // The preview a later message with the address gets: {url, preview: {title, imageUrl, kind, provider, durationSec, url?...}}.
    app.post('/__test/link-previews', (req) => {
      const { url, preview } = bodyOf(req);
      if (typeof url !== 'string' || !preview || typeof preview !== 'object') throw fail(400, 'bad_request', 'url and preview are required');
      registerPreview(url, preview);
      return { ok: true };
    });
    // A person's reading list from WhatsApp chats: {userId, items: [{url, title?, from?, chat?, summary?, sharedAt?}]}.
    app.post('/__test/reading', (req) => {
      const { userId, items } = bodyOf(req);
      if (typeof userId !== 'string' || !Array.isArray(items)) throw fail(400, 'bad_request', 'userId and items are required');
      const list = readingOf(userId);
      for (const given of items) {
        list.push({ id: newId('read'), title: null, from: null, chat: null, summary: null, sharedAt: nowIso(), ...given, host: hostOf(given.url), source: 'whatsapp', seenAt: null });
      }
      return { ids: list.map((i) => i.id) };
    });
  }
}
