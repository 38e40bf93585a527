// Saved signatures and PDF signing: each person's signature images (at most 12), what a PDF says about
// itself, the signed file made for real and posted as a reply once per clientMessageId, and the
// records of everything a person signed, newest first, by pages.
import { createHash, randomBytes } from 'node:crypto';
import { fail } from '../http.js';
import { defineSlice, state } from '../state.js';
import { requireUser } from '../sessions.js';
import { findPerson } from '../directory.js';
import { bodyOf, needBytes, needList, needText, newId, nowIso } from './feature-kit.js';
import { findConversation, messagesOf, sendMessage } from './messages.js';
import { inkPng, inspectPdf, makeFixture, pngSize, renderSigned } from './signing-pdf.js';
import { storeTestAttachment } from './files.js';

const API = '/api/v1';
const MAX_SIGNATURES = 12;
const PAGE = 30;
const KINDS = new Set(['signature', 'initials']);
const SOURCES = new Set(['drawn', 'typed', 'uploaded']);

// `signatures`: saved images of every person; `records`: signing records; `done`: the answer of each
// (person, clientMessageId) already signed; `dropAnswers`: how many sign answers to lose after storing.
defineSlice('signing', () => ({ signatures: [], records: [], done: new Map(), dropAnswers: 0 }));

const sha256 = (bytes) => createHash('sha256').update(bytes).digest('hex');

function readable(user, entry) {
  if (!entry || entry.deletedAt) return false;
  if (entry.ownerId === user.id) return true;
  const conv = entry.conversationId && findConversation(entry.conversationId);
  return Boolean(conv?.memberIds.includes(user.id));
}

function readablePdf(user, id) {
  const entry = state.files.attachments.get(id);
  if (!readable(user, entry)) throw fail(404, 'not_found', 'Archivo no encontrado');
  return entry;
}

function savedSignature(s) {
  return { id: s.id, kind: s.kind, source: s.source, url: `${API}/media/${s.id}`, width: s.width, height: s.height, createdAt: s.createdAt };
}

function ownSignatures(user) {
  return state.signing.signatures.filter((s) => s.ownerId === user.id && !s.deletedAt);
}

/** Keeps a signature's PNG as the person's own upload and lists it among their saved signatures. */
export function keepSignature(ownerId, bytes, kind, source) {
  const size = pngSize(bytes);
  const record = storeTestAttachment({ ownerId, conversationId: null, name: 'firma.png', contentType: 'image/png', kind: 'image', base64: bytes.toString('base64'), ...size });
  const saved = { id: record.id, ownerId, kind, source, ...size, createdAt: nowIso() };
  state.signing.signatures.push(saved);
  return saved;
}

function clampPlacement(p, pages) {
  if (!p || typeof p !== 'object' || !Number.isInteger(p.page) || p.page < 1 || p.page > pages) throw fail(400, 'invalid_request', 'Página inválida');
  for (const key of ['x', 'y', 'w', 'h']) if (typeof p[key] !== 'number' || !Number.isFinite(p[key])) throw fail(400, 'invalid_request', `${key} inválido`);
  const x = Math.min(1, Math.max(0, p.x));
  const y = Math.min(1, Math.max(0, p.y));
  const w = Math.min(1 - x, Math.max(0.004, p.w));
  const h = Math.min(1 - y, Math.max(0.004, p.h));
  if (p.type === 'signature') return { page: p.page, x, y, w, h, type: 'signature', signatureId: String(p.signatureId ?? '') };
  if (p.type === 'text') return { page: p.page, x, y, w, h, type: 'text', text: String(p.text ?? '').slice(0, 300) };
  throw fail(400, 'invalid_request', 'Tipo de marca inválido');
}

function signedName(name) {
  return /\.pdf$/i.test(name) ? name.replace(/\.pdf$/i, '-firmado.pdf') : `${name}-firmado.pdf`;
}

function shownRecord(user, record) {
  const { userId, attachmentId, ...shown } = record;
  const entry = state.files.attachments.get(attachmentId);
  return { ...shown, attachment: readable(user, entry) ? entry.record : null };
}

function matchesQuery(record, q) {
  if (!q) return true;
  return [record.documentName, record.conversationName, record.requestedByName, record.ref].some((t) => t && t.toLowerCase().includes(q));
}

const cursorOf = (record) => `${record.signedAt}|${record.id}`;

async function sign(req) {
  const user = requireUser(req);
  const entry = readablePdf(user, req.params.id);
  const body = bodyOf(req);
  const clientMessageId = needText(body, 'clientMessageId', 64);
  const key = `${user.id}:${clientMessageId}`;
  const earlier = state.signing.done.get(key);
  if (earlier) return earlier;

  const info = await inspectPdf(entry.bytes);
  if (!info.readable) throw fail(422, 'unreadable_pdf', 'No pude leer este PDF');
  if (info.encrypted) throw fail(422, 'encrypted', 'Este PDF tiene contraseña');
  if (info.hasDigitalSignature && body.acceptBreakingSignatures !== true) {
    throw fail(409, 'has_digital_signature', 'Este PDF ya trae una firma digital con certificado');
  }
  const placements = needList(body, 'placements').map((p) => clampPlacement(p, info.pages));
  if (!placements.some((p) => p.type === 'signature')) throw fail(400, 'invalid_request', 'Falta al menos una firma');
  const images = new Map();
  for (const p of placements) {
    if (p.type !== 'signature' || images.has(p.signatureId)) continue;
    const saved = ownSignatures(user).find((s) => s.id === p.signatureId);
    if (!saved) throw fail(404, 'not_found', 'Firma no encontrada');
    images.set(saved.id, state.files.attachments.get(saved.id).bytes);
  }
  const text = typeof body.body === 'string' ? body.body.trim().slice(0, 2000) : '';
  const stamp = body.stamp !== false;
  const certificate = body.certificate === true;
  const signedAt = nowIso();
  const ref = `TLM-${randomBytes(4).toString('hex').toUpperCase()}`;
  const originalSha256 = sha256(entry.bytes);
  const bytes = await renderSigned(entry.bytes, {
    placements, images, stamp, certificate, signerName: user.name, signedAt, ref, originalSha256,
    timeZone: typeof body.timeZone === 'string' ? body.timeZone : 'UTC', documentName: entry.record.name,
  });
  const signedSha256 = sha256(bytes);
  const signed = storeTestAttachment({
    ownerId: user.id, conversationId: entry.conversationId, name: signedName(entry.record.name), contentType: 'application/pdf', kind: 'file',
    base64: bytes.toString('base64'),
  });
  const stored = state.files.attachments.get(signed.id);
  stored.record = { ...stored.record, signing: { signerName: user.name, signedAt, signedSha256 } };

  let message = null;
  const conv = entry.conversationId ? findConversation(entry.conversationId) : null;
  if (conv?.memberIds.includes(user.id)) {
    const carrier = messagesOf(conv.id).find((m) => m.attachments?.some((a) => a.id === entry.record.id));
    ({ message } = sendMessage(user, conv.id, { clientMessageId, body: text, attachmentIds: [signed.id], replyTo: carrier?.id ?? null }));
  }
  const requester = entry.ownerId && entry.ownerId !== user.id ? findPerson(entry.ownerId) : null;
  state.signing.records.push({
    id: newId('sgn'), userId: user.id, attachmentId: signed.id, ref, documentName: entry.record.name, signedAt, signerName: user.name,
    ...(requester ? { requestedByName: requester.name } : {}),
    conversationName: conv?.name ?? null, conversationId: conv?.id ?? null,
    marks: placements.length, signatureMarks: placements.filter((p) => p.type === 'signature').length,
    pagesMarked: new Set(placements.map((p) => p.page)).size, pages: info.pages + (certificate ? 1 : 0),
    stamp, certificate, signedSha256, originalSha256,
  });
  const answer = { attachment: stored.record, message, ref };
  state.signing.done.set(key, answer);
  if (state.signing.dropAnswers > 0) {
    state.signing.dropAnswers -= 1;
    // The answer starts and breaks off: a browser retries a request whose socket closed silently,
    // but not one whose answer was cut.
    req.raw.socket.end('HTTP/1.1 200 OK\r\ncontent-type: application/json\r\ncontent-length: 4096\r\n\r\n{"attach');
    req.raw.socket.destroySoon?.();
  }
  return answer;
}

export default function registerSigning(app) {
  app.get(`${API}/me/signatures`, (req) => ({ signatures: ownSignatures(requireUser(req)).map(savedSignature) }));
  app.post(`${API}/me/signatures`, (req) => {
    const user = requireUser(req);
    const bytes = needBytes(req);
    const kind = req.headers['x-signature-kind'];
    const source = req.headers['x-signature-source'];
    if (!KINDS.has(kind) || !SOURCES.has(source)) throw fail(400, 'invalid_request', 'x-signature-kind y x-signature-source son obligatorios');
    const size = req.headers['content-type'] === 'image/png' ? pngSize(bytes) : null;
    if (!size) throw fail(400, 'invalid_request', 'La firma va como PNG');
    if (ownSignatures(user).length >= MAX_SIGNATURES) throw fail(409, 'too_many_signatures', `Máximo ${MAX_SIGNATURES} firmas guardadas`);
    return savedSignature(keepSignature(user.id, bytes, kind, source));
  });
  app.delete(`${API}/me/signatures/:id`, (req) => {
    const user = requireUser(req);
    const saved = ownSignatures(user).find((s) => s.id === req.params.id);
    if (!saved) throw fail(404, 'not_found', 'Firma no encontrada');
    saved.deletedAt = nowIso();
    return { ok: true };
  });

  app.get(`${API}/me/signings`, (req) => {
    const user = requireUser(req);
    const q = (req.query.get('q') ?? '').trim().toLowerCase();
    const limit = Math.min(100, Math.max(1, Number(req.query.get('limit')) || PAGE));
    const before = req.query.get('before');
    const matching = state.signing.records
      .filter((r) => r.userId === user.id && matchesQuery(r, q))
      .sort((a, b) => cursorOf(b).localeCompare(cursorOf(a)));
    const rest = before ? matching.filter((r) => cursorOf(r) < before) : matching;
    const page = rest.slice(0, limit);
    const answer = { signings: page.map((r) => shownRecord(user, r)), total: matching.length };
    if (rest.length > limit) answer.nextBefore = cursorOf(page[page.length - 1]);
    return answer;
  });

  app.get(`${API}/attachments/:id/sign-info`, async (req) => {
    const entry = readablePdf(requireUser(req), req.params.id);
    const info = await inspectPdf(entry.bytes);
    return { signing: entry.record.signing ?? null, hasDigitalSignature: info.hasDigitalSignature, encrypted: info.encrypted };
  });
  app.post(`${API}/attachments/:id/sign`, sign);

  if (!app.options.test) return;
  // A PDF fixture made now, stored as an upload: {kind, ownerId, conversationId, name}.
  app.post('/__test/pdf', async (req) => {
    const { kind, ...fields } = req.body ?? {};
    let bytes;
    try {
      bytes = await makeFixture(kind);
    } catch (err) {
      throw fail(400, 'bad_request', err.message);
    }
    return storeTestAttachment({ name: `${kind}.pdf`, ...fields, contentType: 'application/pdf', kind: 'file', base64: bytes.toString('base64') });
  });
  // Saved signatures as if captured: {userId, signatures: [{kind, width, height, source?}]}, each an ink band.
  app.post('/__test/signatures', (req) => {
    const { userId, signatures } = req.body ?? {};
    if (typeof userId !== 'string' || !Array.isArray(signatures)) throw fail(400, 'bad_request', 'userId and signatures are needed');
    return { signatures: signatures.map((s) => savedSignature(keepSignature(userId, inkPng(s.width, s.height), s.kind ?? 'signature', s.source ?? 'drawn'))) };
  });
  // Signing records as if signed earlier: {userId, records: [fields]}; an attachmentId may name nothing.
  app.post('/__test/signings', (req) => {
    const { userId, records } = req.body ?? {};
    if (typeof userId !== 'string' || !Array.isArray(records)) throw fail(400, 'bad_request', 'userId and records are needed');
    for (const fields of records) state.signing.records.push({ id: newId('sgn'), userId, attachmentId: null, ...fields });
    return { count: records.length };
  });
  // The next sign answers are lost after the signed file is stored: {times}.
  app.post('/__test/signing/drop-answers', (req) => {
    state.signing.dropAnswers = Number(req.body?.times ?? 1);
    return { ok: true };
  });
}
