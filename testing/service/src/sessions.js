// Sign-in sessions: short-lived access tokens and long-lived refresh tokens. On the web the refresh
// token rides in an httpOnly cookie; a shell sends it in the body, and each use there rotates it.
import { randomBytes } from 'node:crypto';
import { fail } from './http.js';
import { defineSlice, state } from './state.js';
import { findPerson } from './directory.js';

export const REFRESH_COOKIE = 'brondix_rt';

const settings = { defaultTtlSeconds: 900 };

defineSlice('sessions', () => ({
  ttlSeconds: settings.defaultTtlSeconds,
  sessions: new Map(), // session id -> {id, userId, device, createdAt, revokedAt}
  access: new Map(), // access token -> {sessionId, userId, exp}
  refresh: new Map(), // refresh token -> {sessionId, rotatedAt}
}));

/** The access-token lifetime at start and after every reset (the --token-ttl flag). */
export function setDefaultTokenTtl(seconds) {
  settings.defaultTtlSeconds = seconds;
  state.sessions.ttlSeconds = seconds;
}

export function setTokenTtl(seconds) {
  state.sessions.ttlSeconds = seconds;
}

export function tokenTtl() {
  return state.sessions.ttlSeconds;
}

function token(prefix) {
  return `${prefix}_${randomBytes(24).toString('base64url')}`;
}

function issueAccess(session) {
  const accessToken = token('at');
  const exp = Date.now() + state.sessions.ttlSeconds * 1000;
  state.sessions.access.set(accessToken, { sessionId: session.id, userId: session.userId, exp });
  return { accessToken, accessExpiresAt: new Date(exp).toISOString() };
}

function issueRefresh(session) {
  const refreshToken = token('rt');
  state.sessions.refresh.set(refreshToken, { sessionId: session.id, rotatedAt: null });
  return refreshToken;
}

/** Opens a session for a user; the answer is the AuthTokens body and the refresh token apart. */
export function openSession(userId, device) {
  const session = { id: token('s'), userId, device, createdAt: new Date().toISOString(), revokedAt: null };
  state.sessions.sessions.set(session.id, session);
  return { session, tokens: issueAccess(session), refreshToken: issueRefresh(session) };
}

/** The open session behind a refresh token that is neither used nor revoked, or null. */
export function sessionOfRefreshToken(refreshToken) {
  const entry = refreshToken ? state.sessions.refresh.get(refreshToken) : null;
  if (!entry || entry.rotatedAt) return null;
  const session = state.sessions.sessions.get(entry.sessionId);
  return session && !session.revokedAt ? session : null;
}

/**
 * A refresh: a new access token for the session behind the refresh token. With `rotate` the used
 * token stops working and a new one is handed back. Null when the token is unknown, used or revoked.
 */
export function refreshSession(refreshToken, { rotate }) {
  const session = sessionOfRefreshToken(refreshToken);
  if (!session) return null;
  const tokens = issueAccess(session);
  if (!rotate) return { session, tokens };
  state.sessions.refresh.get(refreshToken).rotatedAt = Date.now();
  return { session, tokens, refreshToken: issueRefresh(session) };
}

export function revokeSession(sessionId) {
  const session = state.sessions.sessions.get(sessionId);
  if (session) session.revokedAt = new Date().toISOString();
}

/** The signed-in person behind a bearer token, or null (unknown, expired or revoked). */
export function userForAccessToken(accessToken) {
  const entry = accessToken ? state.sessions.access.get(accessToken) : null;
  if (!entry || entry.exp <= Date.now()) return null;
  const session = state.sessions.sessions.get(entry.sessionId);
  if (!session || session.revokedAt) return null;
  return findPerson(entry.userId);
}

export function bearerOf(req) {
  const header = req.headers.authorization ?? '';
  return header.startsWith('Bearer ') ? header.slice(7) : null;
}

export function sessionIdOf(req) {
  const entry = state.sessions.access.get(bearerOf(req) ?? '');
  return entry?.sessionId ?? null;
}

/** The signed-in person of a request; answers 401 "unauthorized" otherwise. */
export function requireUser(req) {
  const user = userForAccessToken(bearerOf(req));
  if (!user) throw fail(401, 'unauthorized', 'Sesión no válida o vencida');
  return user;
}
