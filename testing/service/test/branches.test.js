// The double's chats and branch conversations as the thread, side-chat and return dialogs use them:
// who a new chat may reach, blocks seen from both sides, threads and side chats with their first
// message, and a branch's result posted into its parent.
import assert from 'node:assert/strict';
import { beforeEach, describe, it } from 'node:test';
import { findPersonByEmail, ids } from '../src/directory.js';
import { createRouter } from '../src/router.js';
import registerBranches from '../src/routes/branches.js';
import registerChats from '../src/routes/chats.js';
import registerMessageRequests from '../src/routes/message-requests.js';
import { messagesOf } from '../src/routes/messages.js';
import { openSession } from '../src/sessions.js';
import { configureState, state } from '../src/state.js';

const router = createRouter();
router.options = { test: true };
for (const register of [registerChats, registerBranches, registerMessageRequests]) register(router);
const bearers = {};

function ask(who, method, path, body = {}) {
  const found = router.match(method, path);
  assert.ok(found?.handler, `no route ${method} ${path}`);
  return found.handler({ params: found.params, body, headers: { authorization: `Bearer ${bearers[who]}`, host: 'svc.test:1' }, query: new URLSearchParams() });
}

function failure(run) {
  try {
    run();
  } catch (error) {
    return [error.status, error.code];
  }
  assert.fail('no failure');
}

const block = (userId, blockedId) => ask('ana', 'POST', '/__test/blocks', { userId, blockedId });
const opsMessage = (seq) => messagesOf(ids.convOps).find((m) => m.seq === seq);

beforeEach(() => {
  configureState({ demo: false });
  for (const who of ['ana', 'bruno', 'carla']) bearers[who] = openSession(findPersonByEmail(`${who}@${who === 'carla' ? 'caribe' : 'andes'}.test`).id, { platform: 'web' }).tokens.accessToken;
});

describe('POST /chats', () => {
  it('reuses the direct chat with one person and makes a named multi chat for two', () => {
    assert.equal(ask('ana', 'POST', '/api/v1/chats', { userIds: [ids.bruno] }).id, ids.convDirect);
    const made = ask('ana', 'POST', '/api/v1/chats', { userIds: [ids.carla] });
    assert.equal(made.kind, 'direct');
    assert.equal(ask('ana', 'POST', '/api/v1/chats', { userIds: [ids.carla] }).id, made.id);
    const multi = ask('ana', 'POST', '/api/v1/chats', { userIds: [ids.bruno, ids.carla], name: '  Flota  ' });
    assert.deepEqual([multi.kind, multi.name, multi.memberIds], ['multi', 'Flota', [ids.ana, ids.bruno, ids.carla]]);
  });

  it('refuses bad lists, short names, blocked people and people out of reach', () => {
    const tooMany = Array.from({ length: 51 }, (_, i) => `p-${i}`);
    const cases = [
      [{ userIds: [] }, [400, 'invalid_request']],
      [{ userIds: [ids.ana] }, [400, 'invalid_request']],
      [{ userIds: tooMany }, [400, 'invalid_request']],
      [{ userIds: [ids.bruno, ids.carla], name: 'F' }, [400, 'invalid_request']],
      [{ userIds: [ids.diego] }, [403, 'forbidden']],
    ];
    for (const [body, expected] of cases) assert.deepEqual(failure(() => ask('ana', 'POST', '/api/v1/chats', body)), expected, JSON.stringify(body));
    block(ids.carla, ids.ana);
    assert.deepEqual(failure(() => ask('ana', 'POST', '/api/v1/chats', { userIds: [ids.carla] })), [403, 'blocked_user']);
  });
});

describe('GET /blocks', () => {
  it('lists a block in either direction, to both people', () => {
    block(ids.ana, ids.bruno);
    block(ids.carla, ids.ana);
    assert.deepEqual(ask('ana', 'GET', '/api/v1/blocks').userIds.sort(), [ids.bruno, ids.carla].sort());
    assert.deepEqual(ask('bruno', 'GET', '/api/v1/blocks').userIds, [ids.ana]);
  });
});

describe('threads and side chats', () => {
  it('starts a thread with its derived.from message and the audience of its kind', () => {
    const message = opsMessage(2);
    const thread = ask('ana', 'POST', `/api/v1/conversations/${ids.convOps}/derive`, { messageId: message.id, kind: 'same', name: 'Hilo · Ruta', reason: 'Seguir' });
    assert.deepEqual([thread.parentId, thread.parentMessageSeq, thread.deriveKind, thread.deriveReason], [ids.convOps, 2, 'same', 'Seguir']);
    const [first] = messagesOf(thread.id);
    assert.deepEqual([first.kind, JSON.parse(first.body).k, first.seq], ['system', 'derived.from', 1]);
    const puerto = messagesOf(ids.convPuerto)[0];
    const internal = ask('ana', 'POST', `/api/v1/conversations/${ids.convPuerto}/derive`, { messageId: puerto.id, kind: 'internal', name: 'Interno · x' });
    assert.deepEqual(internal.memberIds.sort(), [ids.ana, ids.bruno].sort());
    assert.deepEqual(failure(() => ask('ana', 'POST', `/api/v1/conversations/${ids.convOps}/derive`, { messageId: message.id, kind: 'same', name: ' H ' })), [400, 'invalid_request']);
  });

  it('takes 1 to 20 people and a question of 1 to 4000 characters', () => {
    const messageId = opsMessage(2).id;
    const side = (body) => ask('ana', 'POST', `/api/v1/conversations/${ids.convOps}/side`, { messageId, ...body });
    const made = side({ userIds: [ids.bruno], question: ' ¿Por qué? ' });
    assert.deepEqual(messagesOf(made.id).map((m) => [m.kind, m.kind === 'text' ? m.body : JSON.parse(m.body).k]), [['system', 'side.started'], ['text', '¿Por qué?']]);
    assert.equal(made.deriveKind, 'side');
    const cases = [{ userIds: [] }, { userIds: Array(21).fill(ids.bruno) }, { userIds: [ids.bruno], question: '' }, { userIds: [ids.bruno], question: 'x'.repeat(4001) }];
    for (const body of cases) assert.deepEqual(failure(() => side(body)), [400, 'invalid_request'], JSON.stringify(body).slice(0, 60));
    block(ids.bruno, ids.ana);
    assert.deepEqual(failure(() => side({ userIds: [ids.bruno] })), [403, 'blocked_user']);
  });
});

describe('returning a result', () => {
  it('suggests with or without consent, posts the result into the parent once and marks the branch', () => {
    const side = ask('ana', 'POST', `/api/v1/conversations/${ids.convOps}/side`, { messageId: opsMessage(2).id, userIds: [ids.bruno], question: 'Llega a las 3' });
    const path = `/api/v1/conversations/${side.id}`;
    assert.deepEqual(ask('ana', 'POST', `${path}/return/suggest`, { aiConsent: false }), { summary: 'Llega a las 3', source: 'fallback' });
    assert.equal(ask('ana', 'POST', `${path}/return/suggest`, { aiConsent: true }).source, 'ai');
    assert.deepEqual(failure(() => ask('ana', 'POST', `${path}/return`, { summary: ' x ' })), [400, 'invalid_request']);
    assert.deepEqual(ask('ana', 'POST', `${path}/return`, { summary: 'Llega a las 3' }), { parentId: ids.convOps });
    const posted = messagesOf(ids.convOps).at(-1);
    assert.deepEqual([posted.body, posted.mergedFrom, posted.mergedKind, posted.authorId], ['Llega a las 3', side.id, 'side', ids.ana]);
    assert.ok(state.directory.conversations.find((c) => c.id === side.id).returnedAt);
    assert.deepEqual(failure(() => ask('ana', 'POST', `${path}/return`, { summary: 'Otra vez' })), [409, 'already_returned']);
  });
});
