// Incoming-webhook integrations: limits, secrets shown once, rotation, the bot member and its posts.
import assert from 'node:assert/strict';
import { beforeEach, describe, it } from 'node:test';
import { findPersonByEmail, ids } from '../src/directory.js';
import { createRouter } from '../src/router.js';
import registerIntegrations from '../src/routes/integrations.js';
import { messagesOf } from '../src/routes/messages.js';
import { openSession } from '../src/sessions.js';
import { configureState, state } from '../src/state.js';

const router = createRouter();
registerIntegrations({ ...router, options: { test: true } });
const bearers = {};

function ask(method, url, { who = 'ana', body, headers } = {}) {
  const parsed = new URL(url, 'http://x');
  const found = router.match(method, parsed.pathname);
  assert.ok(found?.handler, `no route ${method} ${parsed.pathname}`);
  const auth = who ? { authorization: `Bearer ${bearers[who]}` } : {};
  return found.handler({ params: found.params, body, headers: { host: '127.0.0.1:9000', ...auth, ...headers }, query: parsed.searchParams });
}

function failure(run) {
  try {
    run();
  } catch (error) {
    return [error.status, error.message];
  }
  assert.fail('no failure');
}

const create = (body = { name: 'Mesa de ayuda', outgoingUrl: null }) => ask('POST', `/api/v1/conversations/${ids.convOps}/integrations`, { body });

beforeEach(() => {
  configureState({ demo: false });
  for (const [who, email] of [['ana', 'ana@andes.test'], ['bruno', 'bruno@andes.test']]) {
    bearers[who] = openSession(findPersonByEmail(email).id, { platform: 'web' }).tokens.accessToken;
  }
});

describe('making an integration', () => {
  it('issues the token once, lists only its hint, and adds its bot to the group', () => {
    const made = create({ name: '  Mesa de ayuda ', outgoingUrl: 'https://crm.example/hook' });
    assert.equal(made.integration.name, 'Mesa de ayuda');
    assert.match(made.webhookUrlWithToken, new RegExp(`^http://127\\.0\\.0\\.1:9000/api/v1/hooks/${made.integration.id}/${made.token}$`));
    assert.ok(made.outgoingSecret);
    const listed = ask('GET', `/api/v1/conversations/${ids.convOps}/integrations`);
    assert.equal(listed.canConfigure, true);
    assert.deepEqual(Object.keys(listed.integrations[0]).sort(), ['failingDeliveries', 'id', 'lastUsedAt', 'name', 'outgoingUrl', 'tokenHint', 'webhookUrl']);
    assert.equal(listed.integrations[0].tokenHint, made.token.slice(-4));
    assert.equal(listed.integrations[0].webhookUrl, `http://127.0.0.1:9000/api/v1/hooks/${made.integration.id}`);
    const conv = state.directory.conversations.find((c) => c.id === ids.convOps);
    const bot = state.directory.people.find((p) => p.name === 'Mesa de ayuda');
    assert.equal(bot.kind, 'agent');
    assert.ok(conv.memberIds.includes(bot.id));
  });

  const cases = [
    ['a one-letter name', { name: ' A ', outgoingUrl: null }, 'El nombre lleva de 2 a 80 caracteres'],
    ['an 81-letter name', { name: 'x'.repeat(81), outgoingUrl: null }, 'El nombre lleva de 2 a 80 caracteres'],
    ['plain http to another host', { name: 'CRM', outgoingUrl: 'http://example.com/x' }, 'Debe ser https'],
    ['http to this machine without a path', { name: 'CRM', outgoingUrl: 'http://localhost:8080' }, 'Debe ser https'],
    ['an address over 500 characters', { name: 'CRM', outgoingUrl: `https://a.example/${'x'.repeat(483)}` }, 'Debe ser https'],
  ];
  for (const [what, body, message] of cases) {
    it(`refuses ${what}`, () => assert.deepEqual(failure(() => create(body)), [400, message]));
  }

  it('takes http on this machine with a port', () => {
    assert.equal(create({ name: 'Local', outgoingUrl: 'http://127.0.0.1:4000/notices' }).integration.outgoingUrl, 'http://127.0.0.1:4000/notices');
  });

  it('lets only the group admins configure, and members only see', () => {
    create();
    assert.equal(failure(() => ask('POST', `/api/v1/conversations/${ids.convOps}/integrations`, { who: 'bruno', body: { name: 'Otro' } }))[0], 403);
    const seen = ask('GET', `/api/v1/conversations/${ids.convOps}/integrations`, { who: 'bruno' });
    assert.equal(seen.canConfigure, false);
    assert.equal(seen.integrations.length, 1);
    assert.equal(failure(() => ask('POST', `/api/v1/integrations/${seen.integrations[0].id}/rotate`, { who: 'bruno', body: {} }))[0], 404);
  });
});

describe('the incoming address', () => {
  it('posts the text as the bot, by bearer token or by the address with the token', () => {
    const made = create();
    const id = made.integration.id;
    ask('POST', `/api/v1/hooks/${id}`, { who: null, headers: { authorization: `Bearer ${made.token}` }, body: { text: 'Ticket #41 abierto' } });
    ask('POST', `/api/v1/hooks/${id}/${made.token}`, { who: null, body: { blocks: [{ type: 'section', text: { type: 'mrkdwn', text: 'Desde bloques' } }] } });
    const posted = messagesOf(ids.convOps).slice(-2);
    assert.deepEqual(posted.map((m) => m.body), ['Ticket #41 abierto', 'Desde bloques']);
    assert.ok(posted.every((m) => m.authorId === state.integrations.list[0].botId));
    assert.ok(ask('GET', `/api/v1/conversations/${ids.convOps}/integrations`).integrations[0].lastUsedAt);
  });

  it('refuses the old token after a rotation', () => {
    const made = create();
    const id = made.integration.id;
    const rotated = ask('POST', `/api/v1/integrations/${id}/rotate`, { body: {} });
    assert.notEqual(rotated.token, made.token);
    assert.equal(failure(() => ask('POST', `/api/v1/hooks/${id}`, { who: null, headers: { authorization: `Bearer ${made.token}` }, body: { text: 'x' } }))[0], 401);
    ask('POST', `/api/v1/hooks/${id}`, { who: null, headers: { authorization: `Bearer ${rotated.token}` }, body: { text: 'ok' } });
  });

  it('refuses a post over the Slack limits or without any text', () => {
    const made = create();
    const post = (body) => () => ask('POST', `/api/v1/hooks/${made.integration.id}/${made.token}`, { who: null, body });
    assert.equal(failure(post({ text: 'x'.repeat(12_001) }))[0], 400);
    assert.equal(failure(post({ blocks: Array.from({ length: 51 }, () => ({ text: 'x' })) }))[0], 400);
    assert.equal(failure(post({ username: 'Bot' }))[0], 400);
  });
});

describe('changing and disconnecting', () => {
  it('answers a new outgoing secret only when one is made', () => {
    const made = create({ name: 'CRM', outgoingUrl: 'https://crm.example/hook' });
    const id = made.integration.id;
    assert.equal(ask('PATCH', `/api/v1/integrations/${id}`, { body: { name: 'CRM Norte', outgoingUrl: 'https://crm.example/hook' } }).outgoingSecret, undefined);
    const rotated = ask('PATCH', `/api/v1/integrations/${id}`, { body: { name: 'CRM Norte', outgoingUrl: 'https://crm.example/hook', rotateOutgoingSecret: true } });
    assert.ok(rotated.outgoingSecret && rotated.outgoingSecret !== made.outgoingSecret);
    assert.equal(state.directory.people.find((p) => p.id === state.integrations.list[0].botId).name, 'CRM Norte');
  });

  it('takes the bot out of the group and keeps its messages', () => {
    const made = create();
    ask('POST', `/api/v1/hooks/${made.integration.id}/${made.token}`, { who: null, body: { text: 'hola' } });
    const botId = state.integrations.list[0].botId;
    ask('DELETE', `/api/v1/integrations/${made.integration.id}`);
    assert.ok(!state.directory.conversations.find((c) => c.id === ids.convOps).memberIds.includes(botId));
    assert.equal(messagesOf(ids.convOps).at(-1).body, 'hola');
    assert.equal(failure(() => ask('POST', `/api/v1/hooks/${made.integration.id}/${made.token}`, { who: null, body: { text: 'x' } }))[0], 401);
  });
});
