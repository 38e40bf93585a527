// The live mailbox through the mail bridge: connections and their consent trip bound to the browser's
// proof, the paged and filtered list, a message's detail and its HTML as stored. Test controls set a
// person's connection, serve the hostile newsletter's remote images and note whatever reached its sinks.
import { fail, Reply } from '../http.js';
import { page } from './auth.js';
import { registerConnectionControl, registerConsentTrip } from './consent-trip.js';
import { defineSlice, state } from '../state.js';
import { findPerson, findPersonByEmail, ids } from '../directory.js';
import { requireUser } from '../sessions.js';
import { bodyOf, needText } from './feature-kit.js';
import { buildMailbox, CATEGORIES } from '../mailbox-fixture.js';

const API = '/api/v1';
export const MAIL_PROVIDERS = ['google', 'microsoft'];
const LABELS = { google: 'Gmail', microsoft: 'Outlook' };
const PAGE_SIZE = 50;
// A 1 × 1 transparent PNG.
const PIXEL = Buffer.from('iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAQAAAC1HAwCAAAAC0lEQVR42mNkYAAAAAYAAjCB0C8AAAAASUVORK5CYII=', 'base64');

defineSlice('mailbox', () => ({
  connections: new Map([[ids.ana, new Map([['google', 'active'], ['microsoft', 'active']])]]), // userId -> provider -> status
  boxes: new Map(), // userId + provider -> messages, built when first read
  flows: new Map(), // consent flow id -> {userId, provider, challenge}
  receipts: new Map(), // receipt -> {userId, provider, challenge}, usable once
  sinks: [], // requests that reached the hostile newsletter's sinks and images
  heldImages: [], // answers of late images, waiting for their release
}));

function connectionsOf(userId) {
  const held = state.mailbox.connections;
  if (!held.has(userId)) held.set(userId, new Map());
  return held.get(userId);
}

function knownProvider(provider) {
  if (!MAIL_PROVIDERS.includes(provider)) throw fail(404, 'not_found', 'Proveedor desconocido');
  return provider;
}

/** The messages of a person's connected mailbox, newest first; nothing while it is not active. */
export function mailboxOf(userId, provider) {
  if (connectionsOf(userId).get(provider) !== 'active') return [];
  const key = `${userId} ${provider}`;
  if (!state.mailbox.boxes.has(key)) {
    const person = findPerson(userId) ?? { name: '', email: '' };
    state.mailbox.boxes.set(key, buildMailbox(provider, { name: person.name, email: person.email }));
  }
  return state.mailbox.boxes.get(key);
}

export function liveMail(user, provider, id) {
  const mail = mailboxOf(user.id, provider).find((m) => m.id === id);
  if (!mail) throw fail(404, 'not_found', 'Correo no encontrado');
  return mail;
}

const folded = (text) => String(text ?? '').normalize('NFD').replace(/\p{Diacritic}/gu, '').toLowerCase();
const addressText = (a) => folded(`${a?.name ?? ''} ${a?.email ?? ''}`);
const dayStart = (date) => (/^\d{4}-\d{2}-\d{2}$/.test(date) ? Date.parse(`${date}T00:00:00Z`) : Number.NaN);

/** The filters of a list request over one mailbox, in the order the provider would apply them. */
export function filterMailbox(messages, query) {
  const box = query.get('box') || 'inbox';
  if (!['inbox', 'sent', 'all'].includes(box)) throw fail(400, 'invalid_request', 'box is inbox, sent or all');
  const category = query.get('category');
  const words = folded(query.get('q')).split(/\s+/).filter(Boolean);
  const from = folded(query.get('from'));
  const to = folded(query.get('to'));
  const label = folded(query.get('label'));
  const after = query.get('after') ? dayStart(query.get('after')) : null;
  const before = query.get('before') ? dayStart(query.get('before')) : null;
  if (Number.isNaN(after) || Number.isNaN(before)) throw fail(400, 'invalid_request', 'after and before are YYYY-MM-DD');
  return messages.filter((m) => {
    if (box !== 'all' && m.box !== box) return false;
    if (box === 'inbox' && category && category !== 'any' && m.category !== category) return false;
    const haystack = folded(`${m.subject} ${m.snippet} ${m.body} ${m.from.name} ${m.from.email}`);
    if (!words.every((w) => haystack.includes(w))) return false;
    if (from && !addressText(m.from).includes(from)) return false;
    if (to && !m.to.some((a) => addressText(a).includes(to))) return false;
    if (label && !m.labels.some((l) => folded(l) === label)) return false;
    if (after !== null && Date.parse(m.date) < after) return false;
    if (before !== null && Date.parse(m.date) >= before) return false;
    if (query.get('attachments') === '1' && !m.hasAttachments) return false;
    if (query.get('unread') === '1' && !m.unread) return false;
    return true;
  });
}

const listItem = ({ body: _b, cc: _c, attachments: _a, html: _h, category: _k, labels: _l, ...item }) => item;
const detail = ({ html: _h, category: _k, labels: _l, attachments, ...mail }) => ({
  ...mail,
  attachments: attachments.map(({ id, name, size }) => ({ id, name, size })),
});

function originOf(req) {
  return `http://${req.headers.host ?? '127.0.0.1'}`;
}

export default function registerMailbox(app) {
  app.get(`${API}/mail/unread`, (req) => {
    const user = requireUser(req);
    return { unread: MAIL_PROVIDERS.flatMap((p) => mailboxOf(user.id, p)).filter((m) => m.box === 'inbox' && m.unread).length };
  });
  app.get(`${API}/mail/connections`, (req) => {
    const user = requireUser(req);
    const held = connectionsOf(user.id);
    return {
      connections: MAIL_PROVIDERS.map((provider) => {
        const status = held.get(provider) ?? 'none';
        return { provider, label: LABELS[provider], status, available: true, unavailableReason: null, accountEmail: status === 'none' ? null : user.email };
      }),
    };
  });
  registerConsentTrip(app, {
    base: `${API}/mail`,
    trips: () => state.mailbox,
    knownProvider,
    title: (provider) => `Permitir a tolmur leer tu correo de ${LABELS[provider] ?? provider}`,
    backTo: '/correo',
    backQuery: { mail: '1' },
    connect: (user, provider) => {
      connectionsOf(user.id).set(provider, 'active');
      return { provider, label: LABELS[provider], status: 'active', accountEmail: user.email };
    },
  });
  app.delete(`${API}/mail/connections/:provider`, (req) => {
    const user = requireUser(req);
    connectionsOf(user.id).delete(knownProvider(req.params.provider));
    state.mailbox.boxes.delete(`${user.id} ${req.params.provider}`);
    return { ok: true };
  });
  app.get(`${API}/mail/messages`, (req) => {
    const user = requireUser(req);
    const provider = req.query.get('provider') || 'google';
    knownProvider(provider);
    if (connectionsOf(user.id).get(provider) !== 'active') throw fail(409, 'not_connected', 'Conecta primero tu correo');
    const category = req.query.get('category');
    if (category && category !== 'any' && !CATEGORIES[provider].includes(category)) throw fail(400, 'invalid_request', 'Unknown category');
    const found = filterMailbox(mailboxOf(user.id, provider), req.query);
    const start = req.query.get('page') ? Number(/^c(\d+)$/.exec(req.query.get('page'))?.[1] ?? Number.NaN) : 0;
    if (!Number.isInteger(start)) throw fail(400, 'invalid_request', 'Unknown page');
    const end = start + PAGE_SIZE;
    return { items: found.slice(start, end).map(listItem), nextPage: end < found.length ? `c${end}` : null };
  });
  app.get(`${API}/mail/messages/:provider/:id`, (req) => detail(liveMail(requireUser(req), req.params.provider, req.params.id)));
  app.get(`${API}/mail/messages/:provider/:id/html`, (req) => {
    const mail = liveMail(requireUser(req), req.params.provider, req.params.id);
    if (!mail.html) throw fail(404, 'no_html', 'El correo no tiene diseño');
    return { html: mail.html.replaceAll('{{origin}}', originOf(req)) };
  });
  app.post(`${API}/mail/messages/:provider/:id/reply`, (req) => {
    liveMail(requireUser(req), req.params.provider, req.params.id);
    needText(bodyOf(req), 'body', 20_000);
    return { ok: true };
  });

  if (app.options?.test) {
    registerConnectionControl(app, '/__test/mail/connection', { knownProvider, connectionsOf });
    // Replaces a stored message's HTML (a test's own design, or a large newsletter for the benchmark).
    app.post('/__test/mail/html', (req) => {
      const { email, provider = 'google', id, html } = req.body ?? {};
      const person = findPersonByEmail(email);
      if (!person) throw fail(404, 'not_found', 'No such person');
      const mail = mailboxOf(person.id, provider).find((m) => m.id === id);
      if (!mail) throw fail(404, 'not_found', 'No such mail');
      mail.html = html ?? null;
      return { ok: true };
    });
    // The newsletter's remote pictures: "late" ones wait for the release and then fail.
    app.get('/__test/mail/image/:name', (req) => {
      state.mailbox.sinks.push({ path: req.path, method: req.method, referer: req.headers.referer ?? null });
      if (!req.params.name.startsWith('late')) return new Reply(200, PIXEL, { 'content-type': 'image/png', 'cache-control': 'no-store' });
      return new Promise((answer) => state.mailbox.heldImages.push(() => answer(new Reply(404, 'gone', { 'content-type': 'text/plain' }))));
    });
    app.post('/__test/mail/images/release', () => {
      const held = state.mailbox.heldImages.splice(0);
      for (const answer of held) answer();
      return { released: held.length };
    });
    const sink = (req) => {
      state.mailbox.sinks.push({ path: req.path, method: req.method, referer: req.headers.referer ?? null });
      return page('Sumidero', '<p>nada</p>');
    };
    for (const path of ['/__test/mail/sink/:name', '/__test/mail/sink/base/:name']) {
      app.get(path, sink);
      app.post(path, sink);
    }
    app.get('/__test/mail/sinks', () => ({ hits: state.mailbox.sinks }));
  }
}
