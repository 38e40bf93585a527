// Incoming-webhook integrations of a workspace's groups. Each is a bot member of its group with an
// incoming address; outside systems post a Slack incoming webhook's JSON there with the bearer token
// (or to the address that carries the token), and the text appears as the bot's message. Tokens and
// secrets are made at run time and shown once: the lists only carry the token's last characters.
import { randomBytes, timingSafeEqual } from 'node:crypto';
import { fail } from '../http.js';
import { person } from '../records.js';
import { requireUser } from '../sessions.js';
import { defineSlice, state } from '../state.js';
import { bodyOf, newId, nowIso } from './feature-kit.js';
import { appendEvent, findConversation, memberConversation, storeMessage } from './messages.js';

const API = '/api/v1';
const NAME_MIN = 2;
const NAME_MAX = 80;
const OUTGOING_MAX = 500;
// Plain http only to this machine, so a test receiver can listen without a certificate.
const OUTGOING = /^(https:\/\/\S+|http:\/\/(localhost|127\.0\.0\.1)(:\d{1,5})?\/\S*)$/;
const HINT = 4;
const LIMITS = { text: 12_000, blocks: 50, attachments: 20, username: 80 };

defineSlice('integrations', () => ({ list: [] }));

function originOf(app, req) {
  return `${app.options?.https ? 'https' : 'http'}://${req.headers?.host ?? '127.0.0.1'}`;
}

function publicIntegration(app, req, { id, name, token, lastUsedAt, outgoingUrl, failingDeliveries }) {
  return { id, name, tokenHint: token.slice(-HINT), lastUsedAt, outgoingUrl, failingDeliveries, webhookUrl: `${originOf(app, req)}${API}/hooks/${id}` };
}

function checkedName(value) {
  const name = typeof value === 'string' ? value.trim() : '';
  if (name.length < NAME_MIN || name.length > NAME_MAX) throw fail(400, 'invalid_request', `El nombre lleva de ${NAME_MIN} a ${NAME_MAX} caracteres`);
  return name;
}

function checkedOutgoing(value) {
  if (value === null || value === undefined || value === '') return null;
  if (typeof value !== 'string' || value.length > OUTGOING_MAX || !OUTGOING.test(value)) throw fail(400, 'invalid_request', 'Debe ser https');
  return value;
}

/** Only groups and internal conversations of a workspace take integrations; their admins configure them. */
function configurable(conversation) {
  return (conversation.kind === 'group' || conversation.kind === 'internal') && Boolean(conversation.workspaceId);
}

function adminIntegration(user, id) {
  const integration = state.integrations.list.find((i) => i.id === id);
  const conversation = integration && findConversation(integration.conversationId);
  if (!conversation?.adminIds?.includes(user.id)) throw fail(404, 'not_found', 'Integración no encontrada');
  return { integration, conversation };
}

function issueToken(app, req, integration) {
  integration.token = randomBytes(24).toString('base64url');
  return { token: integration.token, webhookUrlWithToken: `${originOf(app, req)}${API}/hooks/${integration.id}/${integration.token}` };
}

const newSecret = () => randomBytes(24).toString('hex');

function announceMembers(conversation) {
  appendEvent(conversation, { type: 'members.changed', memberIds: conversation.memberIds, adminIds: conversation.adminIds });
}

function sameToken(given, expected) {
  const a = Buffer.from(String(given ?? ''));
  const b = Buffer.from(expected);
  return a.length === b.length && timingSafeEqual(a, b);
}

/** The message text of a Slack-shaped post: its text, else the text of its blocks and attachments. */
function postText(body) {
  for (const [field, max] of Object.entries(LIMITS)) {
    const value = body[field];
    if (value === undefined) continue;
    const size = typeof value === 'string' ? value.length : Array.isArray(value) ? value.length : -1;
    if (size < 0 || size > max) throw fail(400, 'invalid_payload', `${field} inválido`);
  }
  if (typeof body.text === 'string' && body.text.trim()) return body.text.trim();
  const pieces = [
    ...(body.blocks ?? []).map((b) => (typeof b?.text === 'string' ? b.text : b?.text?.text)),
    ...(body.attachments ?? []).map((a) => a?.text ?? a?.fallback),
  ].filter((t) => typeof t === 'string' && t.trim());
  if (!pieces.length) throw fail(400, 'invalid_payload', 'Falta el texto');
  return pieces.join('\n').slice(0, LIMITS.text);
}

function deliver(req, id, token) {
  const integration = state.integrations.list.find((i) => i.id === id);
  if (!integration || !sameToken(token, integration.token)) throw fail(401, 'unauthorized', 'Token inválido');
  const conversation = findConversation(integration.conversationId);
  if (!conversation) throw fail(404, 'not_found', 'Conversación no encontrada');
  const body = bodyOf(req);
  const message = storeMessage(conversation, integration.botId, { body: postText(body) });
  integration.lastUsedAt = nowIso();
  return { ok: true, messageId: message.id };
}

export default function registerIntegrations(app) {
  app.get(`${API}/conversations/:id/integrations`, (req) => {
    const user = requireUser(req);
    const conversation = memberConversation(user, req.params.id);
    const integrations = state.integrations.list.filter((i) => i.conversationId === conversation.id).map((i) => publicIntegration(app, req, i));
    return { integrations, canConfigure: configurable(conversation) && Boolean(conversation.adminIds?.includes(user.id)) };
  });

  app.post(`${API}/conversations/:id/integrations`, (req) => {
    const user = requireUser(req);
    const conversation = memberConversation(user, req.params.id);
    if (!configurable(conversation) || !conversation.adminIds?.includes(user.id)) throw fail(403, 'forbidden', 'Solo administradores del grupo');
    const body = bodyOf(req);
    const name = checkedName(body.name);
    const outgoingUrl = checkedOutgoing(body.outgoingUrl);
    const workspace = state.directory.workspaces.find((w) => w.id === conversation.workspaceId);
    const bot = person(newId('bot'), name, null, workspace?.owningOrgId ?? null, { kind: 'agent', password: null, sleep: null });
    state.directory.people.push(bot);
    conversation.memberIds = [...conversation.memberIds, bot.id];
    const integration = { id: newId('int'), conversationId: conversation.id, botId: bot.id, name, token: '', lastUsedAt: null, outgoingUrl, failingDeliveries: 0, createdAt: nowIso() };
    integration.outgoingSecret = outgoingUrl ? newSecret() : null;
    state.integrations.list.push(integration);
    const secrets = issueToken(app, req, integration);
    announceMembers(conversation);
    return { integration: publicIntegration(app, req, integration), ...secrets, ...(integration.outgoingSecret ? { outgoingSecret: integration.outgoingSecret } : {}) };
  });

  app.patch(`${API}/integrations/:id`, (req) => {
    const { integration } = adminIntegration(requireUser(req), req.params.id);
    const body = bodyOf(req);
    const name = body.name === undefined ? integration.name : checkedName(body.name);
    const outgoingUrl = body.outgoingUrl === undefined ? integration.outgoingUrl : checkedOutgoing(body.outgoingUrl);
    integration.name = name;
    integration.outgoingUrl = outgoingUrl;
    const bot = state.directory.people.find((p) => p.id === integration.botId);
    if (bot) bot.name = name;
    // A first outgoing address gets a key to sign with; asking for a new one replaces it.
    const fresh = outgoingUrl && (body.rotateOutgoingSecret === true || !integration.outgoingSecret);
    if (!outgoingUrl) integration.outgoingSecret = null;
    else if (fresh) integration.outgoingSecret = newSecret();
    return { integration: publicIntegration(app, req, integration), ...(fresh ? { outgoingSecret: integration.outgoingSecret } : {}) };
  });

  app.post(`${API}/integrations/:id/rotate`, (req) => {
    const { integration } = adminIntegration(requireUser(req), req.params.id);
    const secrets = issueToken(app, req, integration);
    return { ...secrets, integration: publicIntegration(app, req, integration) };
  });

  app.delete(`${API}/integrations/:id`, (req) => {
    const { integration, conversation } = adminIntegration(requireUser(req), req.params.id);
    state.integrations.list = state.integrations.list.filter((i) => i !== integration);
    // The bot leaves the group; what it posted stays.
    conversation.memberIds = conversation.memberIds.filter((id) => id !== integration.botId);
    announceMembers(conversation);
    return { ok: true };
  });

  app.post(`${API}/hooks/:id`, (req) => {
    const header = String(req.headers?.authorization ?? '');
    return deliver(req, req.params.id, header.startsWith('Bearer ') ? header.slice(7) : null);
  });
  app.post(`${API}/hooks/:id/:token`, (req) => deliver(req, req.params.id, req.params.token));

  if (app.options?.test) {
    // Undelivered outgoing notices and the last use, as a running service would report them.
    app.patch('/__test/integrations/:id', (req) => {
      const integration = state.integrations.list.find((i) => i.id === req.params.id);
      if (!integration) throw fail(404, 'not_found', 'Integración no encontrada');
      const { failingDeliveries, lastUsedAt } = bodyOf(req);
      if (Number.isInteger(failingDeliveries) && failingDeliveries >= 0) integration.failingDeliveries = failingDeliveries;
      if (lastUsedAt !== undefined) integration.lastUsedAt = lastUsedAt;
      return { ok: true };
    });
  }
}
