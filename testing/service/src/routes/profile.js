// The signed-in person's public profile: its fields, availability and photo. The bootstrap reads them
// back from the person record, for the person's own `me` and for the entry everybody else sees.
import { Reply, fail } from '../http.js';
import { defineSlice, state } from '../state.js';
import { requireUser } from '../sessions.js';
import { randomUUID } from 'node:crypto';
import { bodyOf } from './feature-kit.js';
import { contactsOf } from '../directory.js';
import { publishAccountEvent } from '../socket.js';

const API = '/api/v1';
// An avatar goes as one raw body, so the ceiling of a plain (not large-file) upload holds.
const MAX_AVATAR_BYTES = 26_214_400;
const MODES = ['available', 'busy', 'focus', 'dnd', 'rest'];
const PHONE = /^[0-9\s+().-]*$/;
// Raster types only: an SVG served from the service's origin could carry script.
const PHOTO_TYPES = ['image/png', 'image/jpeg', 'image/webp', 'image/gif', 'image/heic', 'image/avif'];
const TIME_WITH_OFFSET = /^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}(:\d{2}(\.\d+)?)?(Z|[+-]\d{2}:\d{2})$/;

defineSlice('avatars', () => new Map());

function invalid(field, message = `${field} is not valid`) {
  return fail(400, 'invalid_request', message, { field });
}

/** An optional trimmed text of at most `max` characters; null and "" clear it. */
function optionalText(body, field, max) {
  const value = body[field];
  if (value === null) return null;
  if (typeof value !== 'string') throw invalid(field);
  const trimmed = value.trim();
  if (trimmed.length > max) throw invalid(field, `${field} has more than ${max} characters`);
  return trimmed || null;
}

/** The profile fields a PATCH /me body sets, checked as the contract has them. */
function profileChanges(body) {
  const changes = {};
  if (body.name !== undefined) {
    const name = typeof body.name === 'string' ? body.name.trim() : '';
    if (name.length < 2 || name.length > 120) throw invalid('name', 'name has 2 to 120 characters');
    changes.name = name;
  }
  for (const [field, max] of [['title', 120], ['area', 120], ['company', 120], ['bio', 1000], ['phone', 40]]) {
    if (body[field] !== undefined) changes[field] = optionalText(body, field, max);
  }
  if (changes.phone && !PHONE.test(changes.phone)) throw invalid('phone', 'Teléfono inválido');
  if (body.linkDigest !== undefined) {
    if (typeof body.linkDigest !== 'boolean') throw invalid('linkDigest', 'linkDigest is true or false');
    changes.linkDigest = body.linkDigest;
  }
  return changes;
}

function dropAvatar(user) {
  if (user.avatarId) state.avatars.delete(user.avatarId);
  user.avatarId = null;
  user.avatarUrl = null;
}

export default function registerProfile(app) {
  app.patch(`${API}/me`, (req) => {
    const user = requireUser(req);
    const changes = profileChanges(bodyOf(req));
    const renamed = changes.name !== undefined && changes.name !== user.name;
    Object.assign(user, changes);
    // A new name changes what everyone who sees the person is shown; their bootstraps bring it.
    if (renamed) {
      for (const id of contactsOf(user.id)) if (id !== user.id) publishAccountEvent(id, { type: 'scope.changed' });
    }
    return changes;
  });
  app.put(`${API}/me/availability`, (req) => {
    const user = requireUser(req);
    const { mode, until = null } = bodyOf(req);
    if (mode !== null && !MODES.includes(mode)) throw invalid('mode');
    if (until !== null && (typeof until !== 'string' || !TIME_WITH_OFFSET.test(until) || Number.isNaN(Date.parse(until)))) {
      throw invalid('until', 'until is a time with its offset or null');
    }
    user.availability = { mode, until, revision: (user.availability?.revision ?? 0) + 1 };
    return { availability: user.availability };
  });
  app.post(`${API}/me/avatar`, (req) => {
    const user = requireUser(req);
    const type = String(req.headers['content-type'] ?? '').split(';')[0].trim().toLowerCase();
    if (!Buffer.isBuffer(req.body)) throw fail(400, 'invalid_request', 'The image goes as the raw body');
    if (!PHOTO_TYPES.includes(type)) throw fail(415, 'unsupported_type', 'The photo must be a PNG, JPEG, WebP, GIF, HEIC or AVIF image');
    if (req.body.length > MAX_AVATAR_BYTES) throw fail(413, 'too_large', 'La foto supera 25 MB');
    dropAvatar(user);
    const id = randomUUID();
    state.avatars.set(id, { bytes: req.body, type });
    user.avatarId = id;
    user.avatarUrl = `${API}/avatars/${id}`;
    return { avatarUrl: user.avatarUrl };
  });
  app.delete(`${API}/me/avatar`, (req) => {
    dropAvatar(requireUser(req));
    return { avatarUrl: null };
  });
  // Photos are shown by plain <img> elements, which send no bearer: the address itself is the key.
  app.get(`${API}/avatars/:id`, (req) => {
    const avatar = state.avatars.get(req.params.id);
    if (!avatar) throw fail(404, 'not_found', 'Foto no encontrada');
    return new Reply(200, avatar.bytes, {
      'content-type': avatar.type,
      'x-content-type-options': 'nosniff',
      'cache-control': 'private, max-age=86400',
    });
  });
}
