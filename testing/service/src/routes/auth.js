// Sign-in, sign-up, mail confirmation, single sign-on with PKCE, token refresh and sign-out.
import { createHash, randomBytes, randomUUID } from 'node:crypto';
import { fail, json, text, Reply } from '../http.js';
import { defineSlice, state } from '../state.js';
import { ORG_INVITE_TOKEN, findOrganizationByDomain, findPerson, findPersonByEmail } from '../directory.js';
import {
  REFRESH_COOKIE,
  openSession,
  refreshSession,
  revokeSession,
  sessionIdOf,
  sessionOfRefreshToken,
  setTokenTtl,
  tokenTtl,
} from '../sessions.js';

const API = '/api/v1';
const PLATFORMS = ['web', 'macos', 'windows', 'android', 'ios', 'agent'];
const PROVIDERS = ['google', 'microsoft'];
const REDIRECT_SCHEMES = ['tolmur'];
const SSO_CODE_TTL_MS = 5 * 60_000;

defineSlice('signin', () => ({
  signups: new Map(), // confirmation token -> pending sign-up
  ssoFlows: new Map(), // flow id -> started single sign-on
  ssoCodes: new Map(), // one-time code -> {userId, challenge, exp}
}));

const badRequest = (message) => fail(400, 'bad_request', message);

function textField(value, name, min, max, { trim = false, optional = false } = {}) {
  if (value === undefined || value === null) {
    if (optional) return undefined;
    throw badRequest(`${name} es obligatorio`);
  }
  if (typeof value !== 'string') throw badRequest(`${name} debe ser texto`);
  const v = trim ? value.trim() : value;
  if (v.length < min || v.length > max) throw badRequest(`${name} debe tener entre ${min} y ${max} caracteres`);
  return v;
}

function emailField(value) {
  const v = textField(value, 'email', 3, 254, { trim: true }).toLowerCase();
  if (!/^[^\s@]+@[^\s@]+\.[^\s@]+$/.test(v)) throw badRequest('email no es válido');
  return v;
}

function deviceField(device) {
  if (!device || typeof device !== 'object') throw badRequest('device es obligatorio');
  const deviceId = textField(device.deviceId, 'device.deviceId', 8, 64);
  const platform = device.platform ?? 'web';
  if (!PLATFORMS.includes(platform)) throw badRequest('device.platform no es válido');
  const name = textField(device.name ?? 'Navegador', 'device.name', 0, 120);
  const contract = textField(device.contract ?? '', 'device.contract', 0, 20);
  return { deviceId, name, platform, contract };
}

function cookie(value, maxAgeSeconds) {
  return `${REFRESH_COOKIE}=${value}; Path=${API}/auth; HttpOnly; SameSite=Lax; Max-Age=${maxAgeSeconds}`;
}

/**
 * The answer of every sign-in: AuthTokens. A browser keeps its refresh token only as an httpOnly
 * cookie; a shell gets it in the body, since its page cannot rely on the service's cookies.
 */
function signedIn(userId, device) {
  const { tokens, refreshToken } = openSession(userId, device);
  if (device.platform === 'web') return json(tokens, 200, { 'set-cookie': cookie(refreshToken, 30 * 86400) });
  return json({ ...tokens, refreshToken });
}

function createPerson({ name, email, password, title, orgId }) {
  const person = {
    id: randomUUID(),
    name,
    email,
    kind: 'human',
    orgId,
    title: title ?? null,
    area: null,
    guest: false,
    guestUntil: null,
    sleep: { on: false, start: '22:00', end: '07:00', tz: 'America/Bogota', tzAuto: true },
    password,
    features: { calls: true, mail: true },
  };
  state.directory.people.push(person);
  return person;
}

function createOrganization(name, domain) {
  const org = { id: randomUUID(), name, domain, roles: {} };
  state.directory.organizations.push(org);
  state.directory.workspaces.push({
    id: randomUUID(),
    name,
    isOrgHome: true,
    organizationIds: [org.id],
    owningOrgId: org.id,
    counterpartName: null,
    memberIds: [],
    roles: {},
  });
  return org;
}

function joinOrganization(person, org, role) {
  org.roles[person.id] = role;
  const home = state.directory.workspaces.find((w) => w.isOrgHome && w.owningOrgId === org.id);
  if (home && !home.memberIds.includes(person.id)) home.memberIds.push(person.id);
  if (home && role === 'owner') home.roles[person.id] = 'owner';
}

function inviteOrganization(token) {
  return token === ORG_INVITE_TOKEN ? state.directory.organizations.find((o) => o.domain === 'andes.test') : null;
}

function safeNext(next) {
  return typeof next === 'string' && next.startsWith('/') && !next.startsWith('//') && !next.includes('\\')
    ? next
    : '';
}

export const escapeHtml = (s) =>
  String(s).replace(/[&<>"']/g, (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;' })[c]);

/** A small HTML page of the double's own, as the providers' pages in the browser. */
export function page(title, bodyHtml, status = 200) {
  return text(
    `<!doctype html><html lang="es"><head><meta charset="utf-8"><title>${escapeHtml(title)}</title></head>` +
      `<body><main><h1>${escapeHtml(title)}</h1>${bodyHtml}</main></body></html>`,
    status,
    'text/html; charset=utf-8',
  );
}

/** Where the provider round trip ends: the app's /auth/sso page, or the shell's deep link. */
function ssoReturn(flow, query) {
  const params = new URLSearchParams(query);
  if (flow.next) params.set('next', flow.next);
  const base = flow.redirectScheme ? `${flow.redirectScheme}://auth/callback` : '/auth/sso';
  return new Reply(302, undefined, { location: `${base}?${params}` });
}

function pkceChallenge(verifier) {
  return createHash('sha256').update(verifier, 'utf8').digest('base64url');
}

export default function registerAuth(app) {
  app.post(`${API}/auth/login`, (req) => {
    const body = req.body ?? {};
    const email = emailField(body.email);
    const password = textField(body.password, 'password', 1, 200);
    const device = deviceField(body.device);
    const person = findPersonByEmail(email);
    if (!person || !person.password || person.password !== password) {
      throw fail(401, 'unauthorized', 'Correo o contraseña incorrectos');
    }
    return signedIn(person.id, device);
  });

  app.post(`${API}/auth/signup`, (req) => {
    const body = req.body ?? {};
    const name = textField(body.name, 'name', 2, 120, { trim: true });
    const email = emailField(body.email);
    const password = textField(body.password, 'password', 10, 200);
    const title = textField(body.title, 'title', 0, 120, { trim: true, optional: true });
    const orgName = textField(body.orgName, 'orgName', 2, 120, { trim: true, optional: true });
    const inviteToken = textField(body.orgInviteToken, 'orgInviteToken', 8, 200, { optional: true });
    const device = deviceField(body.device);
    if (findPersonByEmail(email)) throw fail(409, 'conflict', 'Ya existe una cuenta con ese correo');

    if (inviteToken !== undefined) {
      const org = inviteOrganization(inviteToken);
      if (!org) throw fail(410, 'invitation_invalid', 'La invitación ya no es válida');
      const person = createPerson({ name, email, password, title, orgId: org.id });
      joinOrganization(person, org, 'member');
      return signedIn(person.id, device);
    }

    // Without an invitation the address must be confirmed by mail; a known company domain joins it.
    const existing = findOrganizationByDomain(email);
    const token = randomBytes(24).toString('base64url');
    state.signin.signups.set(token, {
      name,
      email,
      password,
      title,
      orgName: existing ? existing.name : (orgName ?? email.split('@')[1]),
      orgId: existing?.id ?? null,
      joining: Boolean(existing),
    });
    throw fail(403, 'email_confirm_sent', `Te enviamos un enlace a ${email}`, {
      email,
      orgName: existing ? existing.name : (orgName ?? null),
    });
  });

  app.get(`${API}/auth/signup/confirm/:token`, (req) => {
    const pending = state.signin.signups.get(req.params.token);
    if (!pending) throw fail(404, 'not_found', 'El enlace ya no es válido');
    return { name: pending.name, email: pending.email, orgName: pending.orgName, joining: pending.joining };
  });

  app.post(`${API}/auth/signup/confirm`, (req) => {
    const body = req.body ?? {};
    const token = textField(body.token, 'token', 20, 100);
    const device = deviceField(body.device);
    const pending = state.signin.signups.get(token);
    if (!pending) throw fail(404, 'not_found', 'El enlace ya no es válido');
    state.signin.signups.delete(token);
    if (findPersonByEmail(pending.email)) throw fail(409, 'conflict', 'Ya existe una cuenta con ese correo');
    const org = pending.orgId
      ? state.directory.organizations.find((o) => o.id === pending.orgId)
      : createOrganization(pending.orgName, pending.email.split('@')[1]);
    const person = createPerson({ ...pending, orgId: org.id });
    joinOrganization(person, org, pending.joining ? 'member' : 'owner');
    return signedIn(person.id, device);
  });

  // The provider's page in the browser: a choice of account, then back to the app with a one-time code.
  app.get(`${API}/auth/:provider/start`, (req) => {
    const provider = req.params.provider;
    const q = req.query;
    if (!PROVIDERS.includes(provider)) return page('Proveedor desconocido', '<p>Proveedor no disponible.</p>', 404);
    const challenge = q.get('code_challenge') ?? '';
    if (!/^[A-Za-z0-9_-]{43}$/.test(challenge) || q.get('code_challenge_method') !== 'S256') {
      return page('Enlace incompleto', '<p>Falta el desafío S256 del inicio de sesión.</p>', 400);
    }
    const redirectScheme = q.get('redirect_scheme') || null;
    if (redirectScheme && !REDIRECT_SCHEMES.includes(redirectScheme)) {
      return page('Enlace no válido', '<p>Esquema de regreso no permitido.</p>', 400);
    }
    const flowId = randomBytes(16).toString('base64url');
    state.signin.ssoFlows.set(flowId, {
      provider,
      challenge,
      next: safeNext(q.get('next')),
      platform: q.get('platform') || 'web',
      redirectScheme,
    });
    const label = provider === 'google' ? 'Google' : 'Microsoft';
    const accounts = state.directory.people
      .filter((p) => p.kind === 'human' && p.email)
      .map((p) => {
        const href = `${API}/auth/${provider}/callback?flow=${flowId}&account=${encodeURIComponent(p.email)}`;
        return `<li><a href="${escapeHtml(href)}" data-email="${escapeHtml(p.email)}">${escapeHtml(p.name)} · ${escapeHtml(p.email)}</a></li>`;
      })
      .join('');
    const cancel = `${API}/auth/${provider}/callback?flow=${flowId}&cancel=1`;
    return page(
      `Elige una cuenta de ${label}`,
      `<ul>${accounts}</ul><p><a href="${escapeHtml(cancel)}" id="cancel">Cancelar</a></p>`,
    );
  });

  app.get(`${API}/auth/:provider/callback`, (req) => {
    const flowId = req.query.get('flow') ?? '';
    const flow = state.signin.ssoFlows.get(flowId);
    if (!flow || flow.provider !== req.params.provider) {
      return page('Inicio de sesión vencido', '<p>Vuelve a iniciar sesión desde la app.</p>', 400);
    }
    state.signin.ssoFlows.delete(flowId);
    if (req.query.get('cancel')) {
      return ssoReturn(flow, { error: 'sso_cancelled', message: 'Cancelaste el inicio de sesión.' });
    }
    const person = findPersonByEmail(req.query.get('account'));
    if (!person) return ssoReturn(flow, { error: 'sso_failed', message: 'Cuenta desconocida.' });
    const code = randomBytes(24).toString('base64url');
    state.signin.ssoCodes.set(code, { userId: person.id, challenge: flow.challenge, exp: Date.now() + SSO_CODE_TTL_MS });
    return ssoReturn(flow, { code });
  });

  app.post(`${API}/auth/sso/exchange`, (req) => {
    const body = req.body ?? {};
    const code = textField(body.code, 'code', 16, 200);
    const verifier = body.codeVerifier ?? body.code_verifier;
    if (typeof verifier !== 'string' || !/^[A-Za-z0-9._~-]{43,128}$/.test(verifier)) {
      throw badRequest('codeVerifier no es válido');
    }
    const device = deviceField(body.device);
    const entry = state.signin.ssoCodes.get(code);
    // A code serves one exchange, whatever its outcome.
    state.signin.ssoCodes.delete(code);
    if (!entry || entry.exp < Date.now()) throw fail(400, 'sso_expired', 'El inicio de sesión venció');
    if (pkceChallenge(verifier) !== entry.challenge) {
      throw fail(400, 'sso_state', 'El inicio de sesión no empezó en esta app');
    }
    if (!findPerson(entry.userId)) throw fail(400, 'sso_failed', 'Cuenta desconocida');
    return signedIn(entry.userId, device);
  });

  app.post(`${API}/auth/refresh`, (req) => {
    const bodyToken = req.body?.refreshToken;
    if (bodyToken !== undefined) {
      if (typeof bodyToken !== 'string') throw badRequest('refreshToken debe ser texto');
      const result = refreshSession(bodyToken, { rotate: true });
      if (!result) throw fail(401, 'unauthorized', 'La sesión terminó');
      return { ...result.tokens, refreshToken: result.refreshToken };
    }
    const result = refreshSession(req.cookies[REFRESH_COOKIE], { rotate: false });
    if (!result) throw fail(401, 'unauthorized', 'La sesión terminó');
    return result.tokens;
  });

  app.post(`${API}/auth/logout`, (req) => {
    const sessionId = sessionIdOf(req);
    if (sessionId) revokeSession(sessionId);
    const fromCookie = sessionOfRefreshToken(req.cookies[REFRESH_COOKIE]);
    if (fromCookie) revokeSession(fromCookie.id);
    return json({}, 200, { 'set-cookie': cookie('', 0) });
  });

  if (app.options.test) {
    // The access-token lifetime in seconds, for tests of the refresh timing.
    app.get('/__test/auth/token-ttl', () => ({ seconds: tokenTtl() }));
    app.post('/__test/auth/token-ttl', (req) => {
      const seconds = Number(req.body?.seconds);
      if (!Number.isFinite(seconds) || seconds <= 0) throw badRequest('seconds must be a positive number');
      setTokenTtl(seconds);
      return { seconds };
    });
    // The confirmation link a sign-up would have mailed.
    app.get('/__test/auth/signups', (req) => {
      const email = (req.query.get('email') ?? '').toLowerCase();
      for (const [token, pending] of state.signin.signups) if (pending.email === email) return { token };
      throw fail(404, 'not_found', 'No pending sign-up for that address');
    });
  }
}
