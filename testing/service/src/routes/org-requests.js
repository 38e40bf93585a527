// Invitations (with previews anybody may ask for), organization settings, agents,
// sign-in sessions, outside-AI tokens and their consent flow.
import { randomBytes } from 'node:crypto';
import { fail } from '../http.js';
import { defineSlice, state } from '../state.js';
import { ORG_INVITE_TOKEN, findPerson, ids } from '../directory.js';
import { requireUser, revokeSession, sessionIdOf } from '../sessions.js';
import { bodyOf, needList, needText, newId, nowIso } from './feature-kit.js';

const API = '/api/v1';
const MCP_SCOPES = ['chats:read', 'chats:write', 'whatsapp:read', 'whatsapp:send', 'whatsapp:draft', 'email', 'tasks:read', 'tasks:write', 'calendar', 'reading'];
const MCP_CLIENT = { clientId: 'mcp-client-demo', name: 'Asistente Demo', redirectUri: 'http://127.0.0.1:9/callback' };

/** The workspace invitation every fixture starts with: Puerto de Cartagena, its group, as a member. */
export const WORKSPACE_INVITE_TOKEN = 'ws-invite-puerto-0001';

function seed() {
  const invitations = new Map([
    [
      WORKSPACE_INVITE_TOKEN,
      {
        id: 'inv-puerto-0001', token: WORKSPACE_INVITE_TOKEN, scope: 'workspaces', scopeId: ids.wsPuerto, email: null, role: 'member',
        conversationIds: [ids.convPuerto], invitedBy: ids.ana, multiUse: true, expiresAt: '2099-01-01T00:00:00.000Z', revokedAt: null,
      },
    ],
    [
      ORG_INVITE_TOKEN,
      {
        id: 'inv-andes-0001', token: ORG_INVITE_TOKEN, scope: 'organizations', scopeId: ids.orgAndes, email: null, role: 'member',
        conversationIds: [], invitedBy: ids.ana, multiUse: true, expiresAt: '2099-01-01T00:00:00.000Z', revokedAt: null,
      },
    ],
  ]);
  // Switches of the tests: e-mails that do not go out, and who may manage the invitations (null: the inviter).
  const inviteSwitches = { emailSent: true, canManage: null };
  return { invitations, inviteSwitches, agents: [], mcpTokens: [], codes: new Map(), orgSettings: {} };
}

defineSlice('org', seed);

function adminOf(user, orgId) {
  const org = state.directory.organizations.find((o) => o.id === orgId);
  if (!org || !['owner', 'admin'].includes(org.roles[user.id])) throw fail(403, 'forbidden', 'Solo administradores');
  return org;
}

/** Anyone with a role in the organization sees its agents; only admins make or manage them. */
function roleOf(user, orgId) {
  const org = state.directory.organizations.find((o) => o.id === orgId);
  if (!org || !org.roles[user.id]) throw fail(403, 'forbidden', 'No perteneces a esta organización');
  return org;
}

const AGENT_NAME = /^@?[\p{L}\p{N}][\p{L}\p{N} ._-]{1,39}$/u;

function scopeOf(user, scope, id) {
  if (scope === 'organizations') return adminOf(user, id);
  const ws = state.directory.workspaces.find((w) => w.id === id && w.memberIds.includes(user.id));
  if (!ws) throw fail(404, 'not_found', 'Espacio no encontrado');
  return ws;
}

function invitationOf(token) {
  const inv = state.org.invitations.get(token) ?? [...state.org.invitations.values()].find((i) => i.code === token.toUpperCase());
  return inv ?? null;
}

const usable = (inv) => inv && !inv.revokedAt && inv.expiresAt > nowIso() && (inv.multiUse || !inv.usedAt);

function describe(inv) {
  const inviter = findPerson(inv.invitedBy);
  const inviterOrg = state.directory.organizations.find((o) => o.id === inviter?.orgId);
  const preview = { valid: Boolean(usable(inv)), email: inv.email, invitedByName: inviter?.name ?? null, invitedByOrg: inviterOrg?.name ?? null, role: inv.role, multiUse: Boolean(inv.multiUse) };
  if (inv.scope === 'organizations') {
    const org = state.directory.organizations.find((o) => o.id === inv.scopeId);
    return { ...preview, kind: 'org', orgName: org?.name ?? null, groupNames: [] };
  }
  const ws = state.directory.workspaces.find((w) => w.id === inv.scopeId);
  const groupNames = inv.conversationIds.map((id) => state.directory.conversations.find((c) => c.id === id)?.name).filter(Boolean);
  return { ...preview, kind: 'workspace', orgName: null, workspaceName: ws?.name ?? null, groupNames };
}

function publicInvitation(inv, userId) {
  return {
    id: inv.id,
    email: inv.email,
    invitedByName: findPerson(inv.invitedBy)?.name ?? null,
    emailStatus: inv.email ? (inv.emailStatus ?? 'sent') : null,
    emailSentAt: inv.sentAt ?? null,
    expired: inv.expiresAt <= nowIso(),
    sendCount: inv.sendCount ?? (inv.sentAt ? 1 : 0),
    canManage: state.org.inviteSwitches.canManage ?? inv.invitedBy === userId,
    createdAt: inv.createdAt ?? null,
    conversationIds: inv.conversationIds,
  };
}

const CODE_LETTERS = 'ABCDEFGHJKLMNPQRSTUVWXYZ23456789';
const joinCode = () => [...randomBytes(8)].map((b, i) => (i === 4 ? '-' : '') + CODE_LETTERS[b % CODE_LETTERS.length]).join('');

function makeInvitation(user, scope, scopeId, body) {
  const token = randomBytes(18).toString('base64url');
  const link = body.link === true || body.multiUse === true;
  const emailSent = !link && state.org.inviteSwitches.emailSent;
  const inv = {
    id: newId('inv'),
    token,
    scope,
    scopeId,
    email: link ? null : needText(body, 'email', 320).toLowerCase(),
    role: body.role ?? 'member',
    conversationIds: Array.isArray(body.conversationIds) ? body.conversationIds : [],
    invitedBy: user.id,
    multiUse: body.multiUse === true,
    code: joinCode(),
    // Multi-use links last 14 days whatever is asked; e-mailed ones a week.
    expiresAt: new Date(Date.now() + (link ? 14 : (body.expiresInDays ?? 7)) * 86_400_000).toISOString(),
    revokedAt: null,
    createdAt: nowIso(),
    sentAt: emailSent ? nowIso() : null,
    emailStatus: emailSent ? 'sent' : 'failed',
    sendCount: emailSent ? 1 : 0,
  };
  state.org.invitations.set(token, inv);
  return inv;
}

function ownToken(user, id) {
  const token = state.org.mcpTokens.find((t) => t.id === id && t.userId === user.id && !t.revokedAt);
  if (!token) throw fail(404, 'not_found', 'Token no encontrado');
  return token;
}

/** A grant as the connector settings list it: never its secret, only a hint of it. */
function listedToken(t) {
  return {
    id: t.id,
    app: t.name,
    tokenHint: `…${t.secret.slice(-4)}`,
    oauth: false,
    webhook: false,
    expired: t.expiresAt !== null && Date.parse(t.expiresAt) <= Date.now(),
    scopes: t.scopes ?? MCP_SCOPES,
    whatsapp: { mode: t.waAccountIds === null ? 'shared' : 'chosen', numbers: [] },
    waAccountIds: t.waAccountIds,
    lastUsedAt: null,
    expiresAt: t.expiresAt,
    today: [],
  };
}

function mcpRequest(body) {
  const clientId = body.clientId ?? body.client_id;
  const redirectUri = body.redirectUri ?? body.redirect_uri;
  if (clientId !== MCP_CLIENT.clientId || redirectUri !== MCP_CLIENT.redirectUri) throw fail(400, 'invalid_client', 'Cliente desconocido');
  return { clientId, redirectUri };
}

function redirectWith(redirectUri, params) {
  const url = new URL(redirectUri);
  for (const [key, value] of Object.entries(params)) if (value !== undefined && value !== null) url.searchParams.set(key, value);
  return url.toString();
}

export default function registerOrgRequests(app) {
  // Both scopes answer alike, the link absolute on the service's public origin.
  const created = (req, inv, path) => ({
    emailSent: inv.sentAt !== null,
    token: inv.token,
    url: `${app.options?.https ? 'https' : 'http'}://${req.headers.host}${path}${encodeURIComponent(inv.token)}`,
    code: inv.code,
    expiresAt: inv.expiresAt,
  });
  app.post(`${API}/workspaces/:id/invitations`, (req) => {
    const user = requireUser(req);
    scopeOf(user, 'workspaces', req.params.id);
    return created(req, makeInvitation(user, 'workspaces', req.params.id, bodyOf(req)), '/invite/');
  });
  app.post(`${API}/organizations/:id/invitations`, (req) => {
    const user = requireUser(req);
    adminOf(user, req.params.id);
    return created(req, makeInvitation(user, 'organizations', req.params.id, bodyOf(req)), '/signup?org=');
  });
  // POST /__test/invitations {emailSent?, canManage?}: the switches; with {entry: {...}} also an invitation as it stands.
  app.post('/__test/invitations', (req) => {
    const body = bodyOf(req);
    if ('emailSent' in body) state.org.inviteSwitches.emailSent = body.emailSent !== false;
    if ('canManage' in body) state.org.inviteSwitches.canManage = typeof body.canManage === 'boolean' ? body.canManage : null;
    if (!body.entry) return { ok: true };
    const { expired = false, ...entry } = body.entry;
    const token = randomBytes(18).toString('base64url');
    const inv = {
      id: newId('inv'), token, role: 'member', conversationIds: [], invitedBy: ids.ana, multiUse: false, code: joinCode(),
      revokedAt: null, createdAt: nowIso(), sentAt: nowIso(), emailStatus: 'sent', sendCount: 1,
      expiresAt: new Date(Date.now() + (expired ? -1 : 7) * 86_400_000).toISOString(),
      ...entry,
    };
    state.org.invitations.set(token, inv);
    return { id: inv.id, token, code: inv.code };
  });
  for (const scope of ['workspaces', 'organizations']) {
    app.get(`${API}/${scope}/:id/invitations`, (req) => {
      const user = requireUser(req);
      scopeOf(user, scope, req.params.id);
      const list = [...state.org.invitations.values()].filter((i) => i.scope === scope && i.scopeId === req.params.id && !i.revokedAt);
      return { invitations: list.map((inv) => publicInvitation(inv, user.id)) };
    });
    app.post(`${API}/${scope}/:id/invitations/:invitationId/resend`, (req) => {
      scopeOf(requireUser(req), scope, req.params.id);
      const inv = [...state.org.invitations.values()].find((i) => i.id === req.params.invitationId && i.scopeId === req.params.id);
      if (!inv || !inv.email) throw fail(404, 'not_found', 'Invitación no encontrada');
      const emailSent = state.org.inviteSwitches.emailSent;
      // A resend renews the link, so an expired invitation comes back to life.
      inv.expiresAt = new Date(Date.now() + 7 * 86_400_000).toISOString();
      inv.sendCount = (inv.sendCount ?? 0) + 1;
      if (emailSent) inv.sentAt = nowIso();
      inv.emailStatus = emailSent ? 'sent' : 'failed';
      return { emailSent };
    });
    app.delete(`${API}/${scope}/:id/invitations/:invitationId`, (req) => {
      scopeOf(requireUser(req), scope, req.params.id);
      const inv = [...state.org.invitations.values()].find((i) => i.id === req.params.invitationId && i.scopeId === req.params.id);
      if (!inv) throw fail(404, 'not_found', 'Invitación no encontrada');
      inv.revokedAt = nowIso();
      return { ok: true };
    });
  }
  // Previews need no session: the link itself is the right to see what it offers.
  app.get(`${API}/invitations/:token`, (req) => {
    const inv = invitationOf(req.params.token);
    if (!inv) throw fail(404, 'invitation_not_found', 'La invitación no existe');
    return describe(inv);
  });
  app.get(`${API}/org-invitations/:token`, (req) => {
    const inv = invitationOf(req.params.token);
    if (!inv || inv.scope !== 'organizations') throw fail(404, 'invitation_not_found', 'La invitación no existe');
    return describe(inv);
  });
  app.post(`${API}/invitations/:token/accept`, (req) => {
    const user = requireUser(req);
    const inv = invitationOf(req.params.token);
    if (!usable(inv)) throw fail(410, 'invitation_invalid', 'La invitación ya no es válida');
    if (inv.email && inv.email !== user.email) throw fail(403, 'invitation_other_email', 'La invitación es para otro correo');
    inv.usedAt = nowIso();
    if (inv.scope === 'organizations') {
      const org = state.directory.organizations.find((o) => o.id === inv.scopeId);
      org.roles[user.id] ??= inv.role;
      return { conversationIds: [], workspaceId: null };
    }
    const ws = state.directory.workspaces.find((w) => w.id === inv.scopeId);
    if (!ws.memberIds.includes(user.id)) ws.memberIds.push(user.id);
    for (const id of inv.conversationIds) {
      const conv = state.directory.conversations.find((c) => c.id === id);
      if (conv && !conv.memberIds.includes(user.id)) conv.memberIds.push(user.id);
    }
    return { conversationIds: inv.conversationIds, workspaceId: ws.id };
  });

  app.put(`${API}/organizations/:id/join-policy`, (req) => {
    const org = adminOf(requireUser(req), req.params.id);
    const { joinPolicy } = bodyOf(req);
    if (!['auto', 'invite'].includes(joinPolicy)) throw fail(400, 'invalid_request', 'joinPolicy is auto or invite');
    org.joinPolicy = joinPolicy;
    return { joinPolicy };
  });
  app.put(`${API}/organizations/:id/reaction-actions`, (req) => {
    const org = adminOf(requireUser(req), req.params.id);
    const { reactionActions } = bodyOf(req);
    if (typeof reactionActions !== 'boolean') throw fail(400, 'invalid_request', 'reactionActions is true or false');
    org.reactionActions = reactionActions;
    return { reactionActions };
  });

  app.get(`${API}/organizations/:id/agents`, (req) => {
    const user = requireUser(req);
    const org = roleOf(user, req.params.id);
    const admin = ['owner', 'admin'].includes(org.roles[user.id]);
    const agents = state.org.agents
      .filter((a) => a.orgId === req.params.id && !a.disabledAt)
      .map((a) => ({
        id: a.id, name: a.name, title: a.title, area: a.area ?? null, createdAt: a.createdAt, owner: a.owner ?? null,
        groups: a.groups, hiddenGroups: a.hiddenGroups ?? 0, connected: a.connected ?? Boolean(a.token), lastUsedAt: a.lastUsedAt ?? null,
        webhook: a.webhook ?? null, canManage: a.canManage ?? admin, tasks: a.tasks ?? { open: 0, done: 0, recent: [] },
      }));
    return { canCreate: state.org.agentsCanCreate ?? admin, agents };
  });
  app.post(`${API}/organizations/:id/agents`, (req) => {
    const user = requireUser(req);
    adminOf(user, req.params.id);
    const body = bodyOf(req);
    const name = needText(body, 'name', 40);
    if (!AGENT_NAME.test(name)) throw fail(400, 'validation_failed', 'Nombre de agente inválido', { field: 'name' });
    if (body.title != null && (typeof body.title !== 'string' || body.title.length > 80)) throw fail(400, 'validation_failed', 'Descripción demasiado larga', { field: 'title' });
    const conversationIds = needList(body, 'conversationIds');
    if (conversationIds.length > 50) throw fail(400, 'validation_failed', 'Demasiados grupos', { field: 'conversationIds' });
    const agent = {
      id: newId('agent'), orgId: req.params.id, name: name.replace(/^@/, ''), title: body.title ?? null, token: randomBytes(18).toString('base64url'),
      createdAt: nowIso(), owner: { name: user.name }, groups: [], disabledAt: null,
    };
    state.org.agents.push(agent);
    const groups = conversationIds.map((id) => {
      const refused = (state.org.refuseAgentJoins ?? []).includes(id);
      const conv = refused ? null : state.directory.conversations.find((c) => c.id === id && c.adminIds.includes(user.id));
      if (conv && !conv.memberIds.includes(agent.id)) conv.memberIds.push(agent.id);
      if (conv) agent.groups.push({ id, name: conv.name });
      return { id, ok: Boolean(conv) };
    });
    return { name: agent.name, token: agent.token, groups };
  });
  app.post(`${API}/organizations/:id/agents/:agentId/token`, (req) => {
    adminOf(requireUser(req), req.params.id);
    const agent = state.org.agents.find((a) => a.id === req.params.agentId && a.orgId === req.params.id && !a.disabledAt);
    if (!agent) throw fail(404, 'not_found', 'Agente no encontrado');
    agent.token = randomBytes(18).toString('base64url');
    return { token: agent.token };
  });
  app.delete(`${API}/organizations/:id/agents/:agentId`, (req) => {
    adminOf(requireUser(req), req.params.id);
    const agent = state.org.agents.find((a) => a.id === req.params.agentId && a.orgId === req.params.id);
    if (!agent) throw fail(404, 'not_found', 'Agente no encontrado');
    agent.disabledAt = nowIso();
    return { ok: true };
  });

  app.get(`${API}/sessions`, (req) => {
    const user = requireUser(req);
    const current = sessionIdOf(req);
    const sessions = [...state.sessions.sessions.values()]
      .filter((s) => s.userId === user.id && !s.revokedAt)
      .map((s) => ({
        id: s.id, device: s.device ?? null, createdAt: s.createdAt, current: s.id === current,
        deviceName: s.device?.name ?? 'Navegador', platform: s.device?.platform ?? 'web', lastSeenAt: s.lastSeenAt ?? s.createdAt,
      }));
    return { sessions, current };
  });
  app.delete(`${API}/sessions/:id`, (req) => {
    const user = requireUser(req);
    const session = state.sessions.sessions.get(req.params.id);
    if (!session || session.userId !== user.id) throw fail(404, 'not_found', 'Sesión no encontrada');
    revokeSession(session.id);
    return { ok: true };
  });

  app.get(`${API}/me/mcp-tokens`, (req) => {
    const user = requireUser(req);
    return { tokens: state.org.mcpTokens.filter((t) => t.userId === user.id && !t.revokedAt).map(listedToken) };
  });
  app.post(`${API}/me/mcp-tokens`, (req) => {
    const user = requireUser(req);
    const body = bodyOf(req);
    const scopes = body.scopes ?? null;
    if (scopes !== null && (!Array.isArray(scopes) || scopes.some((s) => !MCP_SCOPES.includes(s)))) throw fail(400, 'invalid_request', 'Unknown scope');
    const secret = `mcp_${randomBytes(18).toString('base64url')}`;
    const token = { id: newId('mcp'), userId: user.id, name: needText(body, 'name', 80), scopes, waAccountIds: body.waAccountIds ?? null, expiresAt: body.expiresAt ?? null, createdAt: nowIso(), revokedAt: null, secret };
    state.org.mcpTokens.push(token);
    return { token: secret, id: token.id };
  });
  app.patch(`${API}/me/mcp-tokens/:id`, (req) => {
    const token = ownToken(requireUser(req), req.params.id);
    const body = bodyOf(req);
    if ('scopes' in body) token.scopes = body.scopes;
    if ('waAccountIds' in body) token.waAccountIds = body.waAccountIds;
    return { ok: true };
  });
  app.delete(`${API}/me/mcp-tokens/:id`, (req) => {
    ownToken(requireUser(req), req.params.id).revokedAt = nowIso();
    return { ok: true };
  });
  app.get(`${API}/me/mcp-activity`, (req) => {
    requireUser(req);
    return { activity: [] };
  });

  app.get(`${API}/mcp-oauth/client`, (req) => {
    requireUser(req);
    mcpRequest({ clientId: req.query.get('client_id'), redirectUri: req.query.get('redirect_uri') });
    return { name: MCP_CLIENT.name, redirectHost: new URL(MCP_CLIENT.redirectUri).host };
  });
  app.post(`${API}/mcp-oauth/approve`, (req) => {
    const user = requireUser(req);
    const body = bodyOf(req);
    const { clientId, redirectUri } = mcpRequest(body);
    if (body.codeChallengeMethod !== 'S256' || typeof body.codeChallenge !== 'string') throw fail(400, 'invalid_request', 'S256 challenge required');
    if (body.scopes !== null && (!Array.isArray(body.scopes) || body.scopes.length === 0 || body.scopes.some((s) => !MCP_SCOPES.includes(s)))) {
      throw fail(400, 'invalid_scope', 'Elige al menos un permiso');
    }
    const code = randomBytes(18).toString('base64url');
    state.org.codes.set(code, { userId: user.id, clientId, scopes: body.scopes, waAccountIds: body.waAccountIds ?? null, challenge: body.codeChallenge });
    return { redirect: redirectWith(redirectUri, { code, state: body.state }) };
  });
  app.post(`${API}/mcp-oauth/deny`, (req) => {
    requireUser(req);
    const body = bodyOf(req);
    const { redirectUri } = mcpRequest(body);
    return { redirect: redirectWith(redirectUri, { error: 'access_denied', state: body.state }) };
  });

  if (app.options.test) {
    // Puts the organization's agents as they would stand after a while of use: tokens used, webhooks,
    // groups the caller cannot see and tasks; `canCreate` overrides the caller's role; new agents fail
    // to join the conversations of `refuseJoins`.
    app.put('/__test/org-agents/:orgId', (req) => {
      const body = bodyOf(req);
      state.org.agents = state.org.agents.filter((a) => a.orgId !== req.params.orgId);
      for (const agent of body.agents ?? []) {
        state.org.agents.push({ id: newId('agent'), createdAt: nowIso(), groups: [], token: 'seeded', disabledAt: null, ...agent, orgId: req.params.orgId });
      }
      if ('canCreate' in body) state.org.agentsCanCreate = body.canCreate;
      if ('refuseJoins' in body) state.org.refuseAgentJoins = body.refuseJoins;
      return { ok: true };
    });
  }
}
