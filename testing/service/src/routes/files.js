// File transfer: raw-body uploads described by headers, private media downloads and storage figures.
// Uploaded bytes are kept (small files only) so that a download returns what was sent.
import { Reply, fail } from '../http.js';
import { defineSlice, state } from '../state.js';
import { requireUser } from '../sessions.js';
import { newId, needBytes, bodyOf } from './feature-kit.js';
import { servedChat } from './whatsapp.js';

const API = '/api/v1';
const LARGE_FILE_BYTES = 26_214_400;
const MAX_FILE_BYTES = 157_286_400;
const KEPT_BYTES = 2 * 1024 * 1024;

defineSlice('files', () => ({ attachments: new Map() }));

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
function store(req, user, { kind, contentType, name = decodedName(req), extra = {} }) {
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
  state.files.attachments.set(id, { record, ownerId: user.id, bytes: bytes.length <= KEPT_BYTES ? bytes : null });
  return record;
}

function fileKind(type) {
  if (type.startsWith('image/')) return 'image';
  if (type.startsWith('audio/')) return 'audio';
  return 'file';
}

function attachmentUpload(req, user, { large }) {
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
      extra: { waveform, transcript: { status: req.headers['x-ai-consent'] === '1' ? 'pending' : 'failed', text: null } },
    });
  }
  return store(req, user, { kind: fileKind(type), contentType: type });
}

function ownAttachment(user, id) {
  const entry = state.files.attachments.get(id);
  if (!entry || entry.ownerId !== user.id) throw fail(404, 'not_found', 'Archivo no encontrado');
  return entry;
}

export default function registerFiles(app) {
  app.post(`${API}/conversations/:id/attachments`, (req) => {
    const user = requireUser(req);
    memberConversation(user, req.params.id);
    return attachmentUpload(req, user, { large: false });
  });
  app.post(`${API}/conversations/:id/files`, (req) => {
    const user = requireUser(req);
    memberConversation(user, req.params.id);
    return attachmentUpload(req, user, { large: true });
  });
  app.post(`${API}/issues/:id/attachments`, (req) => attachmentUpload(req, requireUser(req), { large: false }));
  app.post(`${API}/issues/:id/files`, (req) => attachmentUpload(req, requireUser(req), { large: true }));
  app.post(`${API}/conversations/:id/videos`, (req) => {
    const user = requireUser(req);
    memberConversation(user, req.params.id);
    return store(req, user, {
      kind: 'video',
      contentType: req.headers['content-type'],
      extra: { width: headerNumber(req, 'x-width'), height: headerNumber(req, 'x-height') },
    });
  });
  app.post(`${API}/attachments/:id/thumb`, (req) => {
    const entry = ownAttachment(requireUser(req), req.params.id);
    needBytes(req);
    entry.record = { ...entry.record, thumbUrl: `${API}/media/${entry.record.id}?thumb=1` };
    return { thumbUrl: entry.record.thumbUrl };
  });
  app.post(`${API}/calls/:id/audio`, (req) => {
    requireUser(req);
    needBytes(req);
    return { ok: true, segId: req.headers['x-seg-id'] ?? null };
  });
  app.post(`${API}/me/signatures`, (req) => {
    const user = requireUser(req);
    const record = store(req, user, { kind: 'image', contentType: 'image/png', name: 'firma.png' });
    const entry = state.files.attachments.get(record.id);
    entry.signatureKind = req.headers['x-signature-kind'] ?? 'signature';
    entry.createdAt = new Date().toISOString();
    return {
      id: record.id,
      kind: req.headers['x-signature-kind'] ?? 'signature',
      source: req.headers['x-signature-source'] ?? 'drawn',
      url: record.url,
      createdAt: new Date().toISOString(),
    };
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
    return { ...entry.record, transcript: { status: bodyOf(req).aiConsent ? 'pending' : 'failed', text: null } };
  });
  app.get(`${API}/attachments/:id/play`, (req) => {
    const entry = ownAttachment(requireUser(req), req.params.id);
    const download = req.query.get('download') === '1';
    return { url: `${entry.record.url}${download ? '?download=1' : ''}`, expiresIn: 3600 };
  });
  app.get(`${API}/media/:id`, (req) => {
    const entry = ownAttachment(requireUser(req), req.params.id);
    if (!entry.bytes) throw fail(404, 'not_found', 'Archivo no disponible');
    return new Reply(200, entry.bytes, { 'content-type': entry.record.contentType || 'application/octet-stream' });
  });
  // A chat's media is served only while the chat is; a private or unknown chat answers 404.
  app.get(`${API}/whatsapp/media/:accountId/:jid/:mediaId`, (req) => {
    const user = requireUser(req);
    if (!servedChat(user.id, req.params.accountId, req.params.jid)) throw fail(404, 'not_found', 'Chat no disponible');
    return new Reply(200, Buffer.from(`media ${req.params.mediaId}`), { 'content-type': 'application/octet-stream' });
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
