// The drive: folders and files per scope (the user's own, a workspace, a conversation), with rights by
// role, files handed out through short-lived addresses that need no session, and a `drive.updated`
// account event to everyone of the scope at each change. Personal notes keep their files in the
// user's own drive.
import { Reply, fail } from '../http.js';
import { defineSlice, state } from '../state.js';
import { requireUser } from '../sessions.js';
import { publishAccountEvent } from '../socket.js';
import { randomUUID } from 'node:crypto';
import { newId, nowIso, bodyOf, needBytes, needText } from './feature-kit.js';

const API = '/api/v1';
export const DRIVE_MAX_BYTES = 26_214_400;
const OPEN_SECONDS = 600;
const NOTE_LIMIT = 50;

const FORMAT_TYPES = {
  docx: 'application/vnd.openxmlformats-officedocument.wordprocessingml.document',
  xlsx: 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet',
  pdf: 'application/pdf',
  pptx: 'application/vnd.openxmlformats-officedocument.presentationml.presentation',
};

// `folders`, `files`: id -> record with its scope key; `opens`: token -> {fileId, until}; `notes`: user id -> Note[].
defineSlice('drive', () => ({ folders: new Map(), files: new Map(), opens: new Map(), notes: new Map() }));

/** The scope a request names, with the user's rights in it. */
function scopeOf(user, fields) {
  const workspaceId = fields.workspaceId || null;
  const conversationId = fields.conversationId || null;
  if (workspaceId && conversationId) throw fail(400, 'invalid_request', 'Elige un espacio o una conversación, no ambos');
  if (conversationId) {
    const conv = state.directory.conversations.find((c) => c.id === conversationId);
    if (!conv || !conv.memberIds.includes(user.id)) throw fail(404, 'not_found', 'Conversación no encontrada');
    const override = state.bootstrapOverrides?.[user.id]?.conversations?.[conv.id];
    return {
      key: `chat:${conv.id}`,
      members: conv.memberIds,
      personal: false,
      canUpload: override?.canPost !== false,
      canManageAll: conv.adminIds.includes(user.id),
    };
  }
  if (workspaceId) {
    const ws = state.directory.workspaces.find((w) => w.id === workspaceId);
    if (!ws || !ws.memberIds.includes(user.id)) throw fail(404, 'not_found', 'Espacio no encontrado');
    const role = ws.roles?.[user.id];
    return {
      key: `ws:${ws.id}`,
      members: ws.memberIds,
      personal: false,
      canUpload: role !== 'guest',
      canManageAll: role === 'owner' || role === 'admin',
    };
  }
  return { key: `me:${user.id}`, members: [user.id], personal: true, canUpload: true, canManageAll: true };
}

function queryFields(req) {
  return { workspaceId: req.query.get('workspaceId'), conversationId: req.query.get('conversationId') };
}

/** The scope an item lives in, as the user sees it; 404 when the user is outside it. */
function scopeOfKey(user, key) {
  const [kind, id] = [key.slice(0, key.indexOf(':')), key.slice(key.indexOf(':') + 1)];
  if (kind === 'me') {
    if (id !== user.id) throw fail(404, 'not_found', 'No encontrado');
    return scopeOf(user, {});
  }
  return scopeOf(user, kind === 'ws' ? { workspaceId: id } : { conversationId: id });
}

function visibleFile(user, file) {
  return file.visibility === 'shared' || file.createdBy === user.id;
}

function fileRecord(file) {
  const { bytes: _bytes, scopeKey: _scope, ...record } = file;
  return record;
}

function folderRecord(folder) {
  const { scopeKey: _scope, ...record } = folder;
  return record;
}

function changed(scope) {
  for (const userId of scope.members) publishAccountEvent(userId, { type: 'drive.updated' });
}

function ownFolder(user, id) {
  const folder = state.drive.folders.get(id);
  if (!folder) throw fail(404, 'not_found', 'Carpeta no encontrada');
  return { folder, scope: scopeOfKey(user, folder.scopeKey) };
}

function ownFile(user, id) {
  const file = state.drive.files.get(id);
  const scope = file ? scopeOfKey(user, file.scopeKey) : null;
  if (!file || !visibleFile(user, file)) throw fail(404, 'not_found', 'Archivo no encontrado');
  return { file, scope };
}

function mayManage(user, scope, item) {
  if (!scope.canManageAll && item.createdBy !== user.id) throw fail(403, 'forbidden', 'No puedes cambiar lo que subió otra persona');
}

/** A folder of the scope to put things in; null is the root. */
function targetFolder(scope, folderId) {
  if (folderId === null || folderId === undefined || folderId === '') return null;
  const folder = state.drive.folders.get(folderId);
  if (!folder || folder.scopeKey !== scope.key) throw fail(404, 'not_found', 'Carpeta no encontrada');
  return folder.id;
}

function descendsFrom(folderId, ancestorId) {
  for (let at = folderId, steps = 0; at && steps < 64; steps += 1) {
    if (at === ancestorId) return true;
    at = state.drive.folders.get(at)?.parentId ?? null;
  }
  return false;
}

function removeFolder(id) {
  for (const child of [...state.drive.folders.values()]) if (child.parentId === id) removeFolder(child.id);
  for (const file of [...state.drive.files.values()]) if (file.folderId === id) state.drive.files.delete(file.id);
  state.drive.folders.delete(id);
}

function itemName(value) {
  if (typeof value !== 'string' || !value.trim() || value.trim().length > 120) throw fail(400, 'invalid_request', 'name is required');
  return value.trim();
}

function visibilityOf(scope, value) {
  if (scope.personal) return 'private';
  if (value === undefined || value === null) return 'private';
  if (value !== 'private' && value !== 'shared') throw fail(400, 'invalid_request', 'visibility must be private or shared');
  return value;
}

/** Makes a folder in a scope from {parentId, name} and answers its record. */
function putFolder(user, scope, { parentId, name }) {
  const folder = { id: newId('dfold'), parentId: targetFolder(scope, parentId), name: itemName(name), createdBy: user.id, scopeKey: scope.key };
  state.drive.folders.set(folder.id, folder);
  changed(scope);
  return folderRecord(folder);
}

/** Stores a file in a scope and answers its record. */
function putFile(user, scope, { folderId, name, contentType, bytes, visibility }) {
  if (bytes.length < 1 || bytes.length > DRIVE_MAX_BYTES) throw fail(413, 'too_large', 'Cada archivo debe pesar entre 1 byte y 25 MB');
  const file = {
    id: newId('dfile'),
    folderId: targetFolder(scope, folderId),
    name,
    contentType: contentType || 'application/octet-stream',
    size: bytes.length,
    createdBy: user.id,
    createdAt: nowIso(),
    visibility,
    scopeKey: scope.key,
    bytes,
  };
  state.drive.files.set(file.id, file);
  changed(scope);
  return fileRecord(file);
}

function originOf(req, app) {
  return `${app.options?.https ? 'https' : 'http'}://${req.headers.host}`;
}

function cleanLinks(value) {
  if (!Array.isArray(value) || value.length > NOTE_LIMIT) throw fail(400, 'invalid_request', 'links must be a list of at most 50');
  for (const link of value) {
    if (typeof link !== 'string' || !/^https?:\/\//i.test(link)) throw fail(400, 'invalid_request', 'Usa un enlace http o https');
  }
  return value;
}

function cleanTags(value) {
  if (!Array.isArray(value) || value.length > NOTE_LIMIT) throw fail(400, 'invalid_request', 'tags must be a list of at most 50');
  return value.map((tag) => {
    if (!tag || !['label', 'conversation', 'issue'].includes(tag.kind) || typeof tag.label !== 'string' || !tag.label.trim() || tag.label.length > 120) {
      throw fail(400, 'invalid_request', 'Etiqueta no válida');
    }
    if (tag.kind !== 'label' && typeof tag.id !== 'string') throw fail(400, 'invalid_request', 'Falta la referencia');
    return tag.kind === 'label' ? { kind: 'label', label: tag.label.trim() } : { kind: tag.kind, id: tag.id, label: tag.label.trim() };
  });
}

/** The note as saved from a POST or PUT body; its files must be the user's own drive files. */
function noteFrom(user, body, id) {
  const title = needText(body, 'title', 200).trim();
  const text = typeof body.body === 'string' ? body.body : '';
  if (text.length > 50_000) throw fail(400, 'invalid_request', 'body is too long');
  const fileIds = Array.isArray(body.fileIds) ? body.fileIds : [];
  if (fileIds.length > NOTE_LIMIT) throw fail(400, 'invalid_request', 'Una nota admite hasta 50 archivos');
  const files = fileIds.map((fileId) => {
    const file = state.drive.files.get(fileId);
    if (!file || file.scopeKey !== `me:${user.id}`) throw fail(404, 'not_found', 'Archivo no encontrado');
    return fileRecord(file);
  });
  return { id, title, body: text, tags: cleanTags(body.tags ?? []), files, links: cleanLinks(body.links ?? []), updatedAt: nowIso() };
}

function notesOf(userId) {
  if (!state.drive.notes.has(userId)) state.drive.notes.set(userId, []);
  return state.drive.notes.get(userId);
}

/** The user's notes and where the named one stands in them; 404 when it is not theirs. */
function ownNote(user, id) {
  const list = notesOf(user.id);
  const at = list.findIndex((n) => n.id === id);
  if (at < 0) throw fail(404, 'not_found', 'Nota no encontrada');
  return { list, at };
}

function personOf(id) {
  const user = state.directory.people.find((p) => p.id === id);
  if (!user) throw fail(400, 'bad_request', 'userId names nobody');
  return user;
}

/** Test controls: drive items made by anyone, and a folder deleted elsewhere. */
function registerDriveControls(app) {
  // {userId, workspaceId? | conversationId?, parentId?, name}
  app.post('/__test/drive/folders', (req) => {
    const body = bodyOf(req);
    const user = personOf(body.userId);
    const scope = scopeOf(user, body);
    return putFolder(user, scope, body);
  });
  // {userId, workspaceId? | conversationId?, folderId?, name, contentType?, size? or base64?, visibility?}
  app.post('/__test/drive/files', (req) => {
    const body = bodyOf(req);
    const user = personOf(body.userId);
    const scope = scopeOf(user, body);
    const bytes = typeof body.base64 === 'string' ? Buffer.from(body.base64, 'base64') : Buffer.alloc(Number(body.size) || 1, 0x61);
    return putFile(user, scope, { folderId: body.folderId, name: itemName(body.name), contentType: body.contentType, bytes, visibility: visibilityOf(scope, body.visibility) });
  });
  app.delete('/__test/drive/folders/:id', (req) => {
    const folder = state.drive.folders.get(req.params.id);
    if (!folder) throw fail(404, 'not_found', 'Carpeta no encontrada');
    const scope = scopeOfKey(personOf(folder.createdBy), folder.scopeKey);
    removeFolder(folder.id);
    changed(scope);
    return { ok: true };
  });
}

export default function registerDrive(app) {
  if (app.options?.test) registerDriveControls(app);
  app.get(`${API}/drive/tree`, (req) => {
    const user = requireUser(req);
    const scope = scopeOf(user, queryFields(req));
    const folders = [...state.drive.folders.values()].filter((f) => f.scopeKey === scope.key).map(folderRecord);
    const files = [...state.drive.files.values()].filter((f) => f.scopeKey === scope.key && visibleFile(user, f)).map(fileRecord);
    return { folders, files, canUpload: scope.canUpload, canManageAll: scope.canManageAll };
  });

  app.post(`${API}/drive/folders`, (req) => {
    const user = requireUser(req);
    const body = bodyOf(req);
    const scope = scopeOf(user, body);
    if (!scope.canUpload) throw fail(403, 'forbidden', 'Solo puedes leer aquí');
    return putFolder(user, scope, body);
  });

  app.patch(`${API}/drive/folders/:id`, (req) => {
    const user = requireUser(req);
    const { folder, scope } = ownFolder(user, req.params.id);
    mayManage(user, scope, folder);
    const body = bodyOf(req);
    if (body.name !== undefined) folder.name = itemName(body.name);
    if (body.parentId !== undefined) {
      const parentId = targetFolder(scope, body.parentId);
      if (parentId && descendsFrom(parentId, folder.id)) throw fail(400, 'invalid_request', 'Una carpeta no puede ir dentro de sí misma');
      folder.parentId = parentId;
    }
    changed(scope);
    return folderRecord(folder);
  });

  app.delete(`${API}/drive/folders/:id`, (req) => {
    const user = requireUser(req);
    const { folder, scope } = ownFolder(user, req.params.id);
    mayManage(user, scope, folder);
    removeFolder(folder.id);
    changed(scope);
    return { ok: true };
  });

  app.post(`${API}/drive/files`, (req) => {
    const user = requireUser(req);
    const scope = scopeOf(user, queryFields(req));
    if (!scope.canUpload) throw fail(403, 'forbidden', 'Solo puedes leer aquí');
    const name = req.query.get('name');
    if (!name || name.length > 400) throw fail(400, 'invalid_request', 'name is required');
    return putFile(user, scope, {
      folderId: req.query.get('folderId'),
      name,
      contentType: req.headers['x-file-type'],
      bytes: needBytes(req),
      visibility: visibilityOf(scope, req.query.get('visibility') ?? undefined),
    });
  });

  app.patch(`${API}/drive/files/:id`, (req) => {
    const user = requireUser(req);
    const { file, scope } = ownFile(user, req.params.id);
    const body = bodyOf(req);
    if (body.visibility !== undefined) {
      if (scope.personal || file.createdBy !== user.id) throw fail(403, 'forbidden', 'Solo quien subió el archivo cambia su privacidad');
      file.visibility = visibilityOf(scope, body.visibility);
    } else {
      mayManage(user, scope, file);
    }
    if (body.name !== undefined) file.name = itemName(body.name);
    if (body.folderId !== undefined) file.folderId = targetFolder(scope, body.folderId);
    changed(scope);
    return fileRecord(file);
  });

  app.delete(`${API}/drive/files/:id`, (req) => {
    const user = requireUser(req);
    const { file, scope } = ownFile(user, req.params.id);
    mayManage(user, scope, file);
    state.drive.files.delete(file.id);
    changed(scope);
    return { ok: true };
  });

  app.get(`${API}/drive/files/:id/link`, (req) => {
    const { file } = ownFile(requireUser(req), req.params.id);
    const token = randomUUID();
    state.drive.opens.set(token, { fileId: file.id, until: Date.now() + OPEN_SECONDS * 1000 });
    return { url: `${originOf(req, app)}${API}/drive/open/${token}` };
  });

  // The handed-out address: a browser tab opens it without a session. Pages are served sandboxed, so a
  // page from someone's drive never runs as the service's origin.
  app.get(`${API}/drive/open/:token`, (req) => {
    const open = state.drive.opens.get(req.params.token);
    const file = open && open.until > Date.now() ? state.drive.files.get(open.fileId) : null;
    if (!file) throw fail(404, 'not_found', 'Dirección vencida');
    const disposition = req.query.get('download') === '1' ? 'attachment' : 'inline';
    return new Reply(200, file.bytes, {
      'content-type': file.contentType,
      'content-disposition': `${disposition}; filename*=UTF-8''${encodeURIComponent(file.name)}`,
      'content-security-policy': 'sandbox',
    });
  });

  app.post(`${API}/drive/documents`, (req) => {
    const user = requireUser(req);
    const body = bodyOf(req);
    const scope = scopeOf(user, body);
    if (!scope.canUpload) throw fail(403, 'forbidden', 'Solo puedes leer aquí');
    const type = FORMAT_TYPES[body.format];
    if (!type) throw fail(400, 'invalid_request', 'format must be docx, xlsx, pdf or pptx');
    const name = itemName(body.name);
    if (name.length > 110) throw fail(400, 'invalid_request', 'name is too long');
    const content = typeof body.content === 'string' ? body.content : '';
    if (content.length > 100_000) throw fail(400, 'invalid_request', 'content is too long');
    return putFile(user, scope, {
      folderId: body.folderId,
      name: `${name}.${body.format}`,
      contentType: type,
      bytes: Buffer.from(`${name}\n${content}`, 'utf8'),
      visibility: visibilityOf(scope, body.visibility),
    });
  });

  app.get(`${API}/notes`, (req) => {
    const user = requireUser(req);
    return [...notesOf(user.id)].sort((a, b) => b.updatedAt.localeCompare(a.updatedAt));
  });
  app.post(`${API}/notes`, (req) => {
    const user = requireUser(req);
    const note = noteFrom(user, bodyOf(req), newId('note'));
    notesOf(user.id).push(note);
    return note;
  });
  app.put(`${API}/notes/:id`, (req) => {
    const user = requireUser(req);
    const { list, at } = ownNote(user, req.params.id);
    list[at] = noteFrom(user, bodyOf(req), req.params.id);
    return list[at];
  });
  app.delete(`${API}/notes/:id`, (req) => {
    const { list, at } = ownNote(requireUser(req), req.params.id);
    list.splice(at, 1);
    return { ok: true };
  });
}
