// File transfer: raw-body uploads described by headers, private media downloads and storage figures.
// Uploaded bytes are kept so that a download returns what was sent, whole or by byte range, to the
// members of the conversation the file went to. Videos play from short-lived addresses that need no
// session, as a media element fetches them without one.
import { Reply, fail } from '../http.js';
import { defineSlice, state } from '../state.js';
import { requireUser } from '../sessions.js';
import { randomUUID } from 'node:crypto';
import { newId, needBytes, bodyOf } from './feature-kit.js';
import { servedChat } from './whatsapp.js';

const API = '/api/v1';
const LARGE_FILE_BYTES = 26_214_400;
const MAX_FILE_BYTES = 157_286_400;
const DEFAULT_PLAY_SECONDS = 3600;

// A 4×4 PNG, so that WhatsApp media decode as a real picture.
const WA_IMAGE = Buffer.from(
  'iVBORw0KGgoAAAANSUhEUgAAAAQAAAAECAIAAAAmkwkpAAAAEklEQVR4nGP4z8DAwMDAxMDAAAAN/gEDVJ0RUwAAAABJRU5ErkJggg==',
  'base64',
);

// `plays`: play token -> {attachmentId, until}; `playSeconds`: attachment id -> the validity to hand out.
// `links`: public link token -> {attachmentId, createdBy, sharedBy, expiresAt, revoked}.
defineSlice('files', () => ({ attachments: new Map(), plays: new Map(), playSeconds: new Map(), links: new Map() }));

const LINK_DAYS = 7;
const VIEWABLE = /^(image\/(png|jpeg|gif|webp|svg\+xml)|video\/|audio\/|application\/pdf$|text\/plain)/;

/** A public link as anyone holding it sees it; a revoked, expired or orphaned one is gone. */
function liveLink(token) {
  const link = state.files.links.get(token);
  const entry = link && !link.revoked && Date.parse(link.expiresAt) > Date.now() ? state.files.attachments.get(link.attachmentId) : null;
  if (!entry) throw fail(404, 'not_found', 'Este enlace ya no está disponible');
  return { link, entry };
}

/** Makes a public link of an attachment; `origin` is where the public page is served. */
export function makeLink(origin, attachmentId, user, expiresAt) {
  const entry = state.files.attachments.get(attachmentId);
  const token = randomUUID().replace(/-/g, '');
  const at = expiresAt ?? new Date(Date.now() + LINK_DAYS * 86_400_000).toISOString();
  state.files.links.set(token, { attachmentId, createdBy: user?.id ?? null, sharedBy: user?.name ?? null, expiresAt: at, revoked: false });
  return { token, url: `${origin}/archivo/${token}`, name: entry.record.name, expiresAt: at };
}

/** Test control: a public link of a stored attachment. {attachmentId, userId?, expiresAt?, revoked?} */
export function storeTestFileLink(origin, fields) {
  if (!state.files.attachments.has(fields?.attachmentId)) throw fail(404, 'not_found', 'Archivo no encontrado');
  const user = state.directory.people.find((p) => p.id === fields.userId) ?? null;
  const made = makeLink(origin, fields.attachmentId, user, fields.expiresAt);
  if (fields.revoked) state.files.links.get(made.token).revoked = true;
  return made;
}

function memberConversation(user, conversationId) {
  const conv = state.directory.conversations.find((c) => c.id === conversationId);
  if (!conv || !conv.memberIds.includes(user.id)) throw fail(404, 'not_found', 'Conversación no encontrada');
  return conv;
}

function headerNumber(req, name) {
  const value = req.headers[name];
  if (value === undefined) return null;
  const n = Number(value);
  if (!Number.isFinite(n) || n < 0) throw fail(400, 'invalid_request', `${name} must be a number`);
  return n;
}

function decodedName(req) {
  try {
    return decodeURIComponent(req.headers['x-file-name'] ?? '') || 'archivo';
  } catch {
    throw fail(400, 'invalid_request', 'x-file-name is not URI-encoded');
  }
}

/** Stores one upload and answers its Attachment record. */
function store(req, user, { kind, contentType, name = decodedName(req), extra = {}, conversationId = null }) {
  const bytes = needBytes(req);
  const id = newId('att');
  const record = {
    id,
    name,
    contentType,
    kind,
    sizeBytes: bytes.length,
    durationMs: headerNumber(req, 'x-duration-ms'),
    url: `${API}/media/${id}`,
    thumbUrl: null,
    ...extra,
  };
  state.files.attachments.set(id, { record, ownerId: user.id, conversationId, bytes, thumb: null });
  return record;
}

function fileKind(type) {
  if (type.startsWith('image/')) return 'image';
  if (type.startsWith('audio/')) return 'audio';
  return 'file';
}

function attachmentUpload(req, user, { large, conversationId = null }) {
  const type = req.headers['x-file-type'] || 'application/octet-stream';
  const size = Buffer.isBuffer(req.body) ? req.body.length : 0;
  if (large && size > MAX_FILE_BYTES) throw fail(413, 'too_large', 'El archivo supera 150 MB');
  if (!large && size > LARGE_FILE_BYTES && req.headers['x-voice-note'] !== '1') {
    throw fail(413, 'too_large', 'Usa la subida de archivos grandes');
  }
  if (req.headers['x-voice-note'] === '1') {
    const waveform = (req.headers['x-waveform'] ?? '').split(',').filter(Boolean).map(Number);
    return store(req, user, {
      kind: 'voice',
      contentType: type,
      conversationId,
      extra: {
        waveform,
        transcript: req.headers['x-ai-consent'] === '1' ? { status: 'pending', text: null, summary: null, suggestedIssue: null } : null,
      },
    });
  }
  return store(req, user, { kind: fileKind(type), contentType: type, conversationId });
}

function ownAttachment(user, id) {
  const entry = state.files.attachments.get(id);
  if (!entry || entry.ownerId !== user.id) throw fail(404, 'not_found', 'Archivo no encontrado');
  return entry;
}

/** The uploader and every member of the conversation the file went to may read it. */
function readableAttachment(user, id) {
  const entry = state.files.attachments.get(id);
  const conv = entry?.conversationId && state.directory.conversations.find((c) => c.id === entry.conversationId);
  if (!entry || (entry.ownerId !== user.id && !conv?.memberIds.includes(user.id))) throw fail(404, 'not_found', 'Archivo no encontrado');
  return entry;
}

/** The stored record of an attachment id, for the messages that carry it. */
export function attachmentRecord(id) {
  return state.files.attachments.get(id)?.record ?? { id, name: id };
}

/** The bytes whole, or the one range a Range header asks for (206), or 416 for a range past the end. */
function servedBytes(req, bytes, contentType) {
  const type = contentType || 'application/octet-stream';
  const range = /^bytes=(\d*)-(\d*)$/.exec(req.headers.range ?? '');
  if (!range || (range[1] === '' && range[2] === '')) {
    return new Reply(200, bytes, { 'content-type': type, 'accept-ranges': 'bytes' });
  }
  const size = bytes.length;
  const start = range[1] === '' ? Math.max(0, size - Number(range[2])) : Number(range[1]);
  const end = range[1] === '' || range[2] === '' ? size - 1 : Math.min(Number(range[2]), size - 1);
  if (start >= size || start > end) {
    return new Reply(416, Buffer.alloc(0), { 'content-range': `bytes */${size}` });
  }
  return new Reply(206, bytes.subarray(start, end + 1), {
    'content-type': type,
    'accept-ranges': 'bytes',
    'content-range': `bytes ${start}-${end}/${size}`,
  });
}

/**
 * Test control: an attachment stored as if uploaded to a conversation. {ownerId, conversationId, name,
 * contentType, kind?, base64? or size?, thumbBase64?, width?, height?, durationMs?, waveform?, transcript?, provenance?}
 */
export function storeTestAttachment(fields) {
  if (typeof fields?.name !== 'string' || typeof fields.contentType !== 'string') throw fail(400, 'bad_request', 'name and contentType are needed');
  const bytes = typeof fields.base64 === 'string' ? Buffer.from(fields.base64, 'base64') : Buffer.alloc(Number(fields.size) || 0);
  const id = newId('att');
  const thumb = typeof fields.thumbBase64 === 'string' ? Buffer.from(fields.thumbBase64, 'base64') : null;
  const record = {
    id,
    name: fields.name,
    contentType: fields.contentType,
    kind: fields.kind ?? (fields.contentType.startsWith('video/') ? 'video' : fileKind(fields.contentType)),
    sizeBytes: bytes.length,
    durationMs: fields.durationMs ?? null,
    url: `${API}/media/${id}`,
    thumbUrl: thumb ? `${API}/media/${id}?thumb=1` : null,
    width: fields.width ?? null,
    height: fields.height ?? null,
    ...(Array.isArray(fields.waveform) ? { waveform: fields.waveform } : {}),
    ...(fields.transcript ? { transcript: fields.transcript } : {}),
    ...(fields.provenance ? { provenance: fields.provenance } : {}),
  };
  state.files.attachments.set(id, { record, ownerId: fields.ownerId ?? null, conversationId: fields.conversationId ?? null, bytes, thumb });
  return record;
}

/**
 * Test control: the transcription of a voice note ends, {status: "done", text, summary?,
 * suggestedIssue?} or {status: "failed"}; answers the updated record.
 */
export function finishTranscript(id, fields) {
  const entry = state.files.attachments.get(id);
  if (!entry || entry.record.kind !== 'voice') throw fail(404, 'not_found', 'No such voice note');
  if (fields?.status !== 'done' && fields?.status !== 'failed') throw fail(400, 'bad_request', 'status is done or failed');
  const done = fields.status === 'done';
  entry.record = {
    ...entry.record,
    transcript: {
      status: fields.status,
      text: done ? String(fields.text ?? '') : null,
      summary: done ? (fields.summary ?? null) : null,
      suggestedIssue: done ? (fields.suggestedIssue ?? null) : null,
    },
  };
  return entry.record;
}

/** Test control: what the double keeps of an attachment, {record, base64, thumbBase64}. */
export function storedAttachment(id) {
  const entry = state.files.attachments.get(id);
  if (!entry) throw fail(404, 'not_found', 'No such attachment');
  return { record: entry.record, base64: entry.bytes.toString('base64'), thumbBase64: entry.thumb?.toString('base64') ?? null };
}

/** Test control: the validity of the next play addresses, and whether the current ones stop working. */
export function setPlayControl(id, { expiresIn, failCurrent }) {
  if (typeof expiresIn === 'number') state.files.playSeconds.set(id, expiresIn);
  if (failCurrent) {
    for (const [token, play] of state.files.plays) if (play.attachmentId === id) state.files.plays.delete(token);
  }
}

export default function registerFiles(app) {
  app.post(`${API}/conversations/:id/attachments`, (req) => {
    const user = requireUser(req);
    memberConversation(user, req.params.id);
    return attachmentUpload(req, user, { large: false, conversationId: req.params.id });
  });
  app.post(`${API}/conversations/:id/files`, (req) => {
    const user = requireUser(req);
    memberConversation(user, req.params.id);
    return attachmentUpload(req, user, { large: true, conversationId: req.params.id });
  });
  // A task's files are readable by its chat; a personal task's by its owner, who uploaded them.
  const taskChat = (req) => state.tasks?.issues.get(req.params.id)?.conversationId ?? null;
  app.post(`${API}/issues/:id/attachments`, (req) => attachmentUpload(req, requireUser(req), { large: false, conversationId: taskChat(req) }));
  app.post(`${API}/issues/:id/files`, (req) => attachmentUpload(req, requireUser(req), { large: true, conversationId: taskChat(req) }));
  app.post(`${API}/conversations/:id/videos`, (req) => {
    const user = requireUser(req);
    memberConversation(user, req.params.id);
    return store(req, user, {
      kind: 'video',
      contentType: req.headers['content-type'],
      conversationId: req.params.id,
      extra: { width: headerNumber(req, 'x-width'), height: headerNumber(req, 'x-height') },
    });
  });
  app.post(`${API}/attachments/:id/thumb`, (req) => {
    const entry = ownAttachment(requireUser(req), req.params.id);
    entry.thumb = needBytes(req);
    entry.record = { ...entry.record, thumbUrl: `${API}/media/${entry.record.id}?thumb=1` };
    return { thumbUrl: entry.record.thumbUrl };
  });
  app.post(`${API}/conversations/:id/avatar`, (req) => {
    const user = requireUser(req);
    const conv = memberConversation(user, req.params.id);
    const record = store(req, user, { kind: 'image', contentType: req.headers['content-type'], name: 'avatar' });
    conv.avatarUrl = record.url;
    return { avatarUrl: record.url };
  });
  app.post(`${API}/attachments/:id/transcribe`, (req) => {
    const entry = ownAttachment(requireUser(req), req.params.id);
    if (entry.record.kind !== 'voice') throw fail(400, 'not_voice', 'Solo las notas de voz se transcriben');
    if (bodyOf(req).aiConsent !== true) throw fail(403, 'ai_consent_required', 'Hace falta permiso para usar IA');
    entry.record = { ...entry.record, transcript: { status: 'pending', text: null, summary: null, suggestedIssue: null } };
    return entry.record;
  });
  app.get(`${API}/attachments/:id/play`, (req) => {
    const entry = readableAttachment(requireUser(req), req.params.id);
    const download = req.query.get('download') === '1';
    const expiresIn = state.files.playSeconds.get(entry.record.id) ?? DEFAULT_PLAY_SECONDS;
    const token = randomUUID();
    state.files.plays.set(token, { attachmentId: entry.record.id, until: Date.now() + expiresIn * 1000 });
    return { url: `${API}/play/${token}${download ? '?download=1' : ''}`, expiresIn };
  });
  app.get(`${API}/play/:token`, (req) => {
    const play = state.files.plays.get(req.params.token);
    const entry = play && play.until > Date.now() ? state.files.attachments.get(play.attachmentId) : null;
    if (!entry) throw fail(404, 'not_found', 'Dirección vencida');
    const reply = servedBytes(req, entry.bytes, entry.record.contentType);
    if (req.query.get('download') === '1') {
      reply.headers['content-disposition'] = `attachment; filename*=UTF-8''${encodeURIComponent(entry.record.name)}`;
    }
    return reply;
  });
  app.get(`${API}/media/:id`, (req) => {
    const entry = readableAttachment(requireUser(req), req.params.id);
    const thumb = req.query.get('thumb') === '1';
    if (thumb && !entry.thumb) throw fail(404, 'not_found', 'Sin miniatura');
    return thumb ? servedBytes(req, entry.thumb, 'image/jpeg') : servedBytes(req, entry.bytes, entry.record.contentType);
  });
  // A chat's media is served only while the chat is; a private or unknown chat answers 404.
  app.get(`${API}/whatsapp/media/:accountId/:jid/:mediaId`, (req) => {
    const user = requireUser(req);
    if (!servedChat(user.id, req.params.accountId, req.params.jid)) throw fail(404, 'not_found', 'Chat no disponible');
    return new Reply(200, WA_IMAGE, { 'content-type': 'image/png' });
  });
  app.post(`${API}/attachments/:id/link`, (req) => {
    const user = requireUser(req);
    const entry = readableAttachment(user, req.params.id);
    const { url, name, expiresAt } = makeLink(`${app.options?.https ? 'https' : 'http'}://${req.headers.host}`, entry.record.id, user);
    return { url, name, expiresAt };
  });
  app.delete(`${API}/file-links/:token`, (req) => {
    const user = requireUser(req);
    const link = state.files.links.get(req.params.token);
    if (!link || link.createdBy !== user.id) throw fail(404, 'not_found', 'Enlace no encontrado');
    link.revoked = true;
    return { ok: true };
  });
  // The public page's two requests need no session.
  app.get(`${API}/file-links/:token`, (req) => {
    const { link, entry } = liveLink(req.params.token);
    const { name, contentType, sizeBytes } = entry.record;
    return { name, contentType, sizeBytes, sharedBy: link.sharedBy ?? undefined, viewable: VIEWABLE.test(contentType ?? ''), expiresAt: link.expiresAt };
  });
  app.get(`${API}/file-links/:token/file`, (req) => {
    const { entry } = liveLink(req.params.token);
    const reply = servedBytes(req, entry.bytes, entry.record.contentType);
    const disposition = req.query.get('download') === '1' ? 'attachment' : 'inline';
    reply.headers['content-disposition'] = `${disposition}; filename*=UTF-8''${encodeURIComponent(entry.record.name)}`;
    reply.headers['content-security-policy'] = 'sandbox';
    return reply;
  });
  app.get(`${API}/me/storage`, (req) => {
    const user = requireUser(req);
    const breakdown = { videos: 0, photos: 0, files: 0, voice: 0 };
    for (const { record, ownerId } of state.files.attachments.values()) {
      if (ownerId !== user.id) continue;
      const key = record.kind === 'video' ? 'videos' : record.kind === 'image' ? 'photos' : record.kind === 'voice' ? 'voice' : 'files';
      breakdown[key] += record.sizeBytes;
    }
    return { totalBytes: Object.values(breakdown).reduce((a, b) => a + b, 0), breakdown };
  });
  app.get(`${API}/organizations/:id/storage`, (req) => {
    const user = requireUser(req);
    const org = state.directory.organizations.find((o) => o.id === req.params.id);
    if (!org || !['owner', 'admin'].includes(org.roles[user.id])) throw fail(403, 'forbidden', 'Solo administradores');
    const people = state.directory.people
      .filter((p) => p.orgId === org.id)
      .map((p) => {
        let bytes = 0;
        for (const entry of state.files.attachments.values()) if (entry.ownerId === p.id) bytes += entry.record.sizeBytes;
        return { userId: p.id, name: p.name, bytes };
      });
    return { totalBytes: people.reduce((a, p) => a + p.bytes, 0), people: people.length };
  });
}
