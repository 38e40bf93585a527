// An organization's administrators read its groups without taking part (and write nothing there), and
// a test can drop a notice into a conversation as a live system message.
import assert from 'node:assert/strict';
import { beforeEach, describe, it } from 'node:test';
import { findPersonByEmail, ids } from '../src/directory.js';
import { createRouter } from '../src/router.js';
import registerMessages from '../src/routes/messages.js';
import { openSession } from '../src/sessions.js';
import { configureState, state } from '../src/state.js';

const router = createRouter();
const app = { ...router, options: { test: true }, onReset: () => {} };
registerMessages(app);
const bearers = {};

function ask(who, method, path, body = {}, query = '') {
  const found = router.match(method, path);
  assert.ok(found?.handler, `no route ${method} ${path}`);
  return found.handler({ params: found.params, body, headers: { authorization: `Bearer ${bearers[who]}` }, query: new URLSearchParams(query) });
}

const status = (run) => {
  try {
    run();
  } catch (error) {
    return error.status;
  }
  return 200;
};

let groupId = '';

beforeEach(() => {
  configureState({ demo: false });
  for (const who of ['ana', 'bruno', 'carla']) bearers[who] = openSession(findPersonByEmail(`${who}@andes.test`)?.id ?? findPersonByEmail(`${who}@caribe.test`).id, { platform: 'web' }).tokens.accessToken;
  // A group of the shared workspace that only Diego is in.
  groupId = ask('ana', 'POST', '/__test/conversations', { name: 'Aduanas', memberIds: [ids.diego], workspaceId: ids.wsPuerto }).body.id;
  ask('ana', 'POST', `/__test/conversations/${groupId}/events`, { authorId: ids.diego, count: 3 });
});

describe('reading a group without taking part', () => {
  for (const [who, expected] of [
    ['ana', 200],
    ['carla', 200],
    ['bruno', 404],
  ]) {
    it(`answers ${expected} to ${who}`, () => {
      assert.equal(status(() => ask(who, 'GET', `/api/v1/conversations/${groupId}/messages`, {}, 'limit=2')), expected);
    });
  }

  it('pages the history for an administrator, who still cannot write there', async () => {
    const page = ask('ana', 'GET', `/api/v1/conversations/${groupId}/messages`, {}, 'limit=2');
    assert.deepEqual([page.messages.map((m) => m.seq), page.hasMore], [[2, 3], true]);
    const older = ask('ana', 'GET', `/api/v1/conversations/${groupId}/messages`, {}, 'limit=2&before=2');
    assert.deepEqual([older.messages.map((m) => m.seq), older.hasMore], [[1], false]);
    await assert.rejects(async () => ask('ana', 'POST', `/api/v1/conversations/${groupId}/messages`, { body: 'hola', clientMessageId: 'c1' }), (error) => error.status === 403 || error.status === 404);
  });
});

describe('a live notice', () => {
  it('is a system message announced as created', () => {
    const body = JSON.stringify({ k: 'issue.done', issueId: 'i1', byName: 'Bruno' });
    ask('ana', 'POST', `/__test/conversations/${ids.convOps}/events`, { authorId: ids.bruno, body, kind: 'system' });
    const last = state.eventLog.logs[ids.convOps].events.at(-1);
    assert.deepEqual([last.type, last.message.kind, last.message.body], ['message.created', 'system', body]);
  });
});
