// A conversation's topics as the topic bar uses them: the limits of names, icons, colours and order
// lists, at most 50 active topics, and every change announced to the members.
import assert from 'node:assert/strict';
import { beforeEach, describe, it } from 'node:test';
import { findPersonByEmail, ids } from '../src/directory.js';
import registerMessageRequests from '../src/routes/message-requests.js';
import registerMessages from '../src/routes/messages.js';
import { configureState, state } from '../src/state.js';
import { failure } from '../test-support/failure.js';
import { routesOf } from '../test-support/routes.js';

const { ask, signIn } = routesOf([registerMessages, registerMessageRequests]);

const topicsPath = `/api/v1/conversations/${ids.convOps}/topics`;
const create = (body) => ask('POST', topicsPath, body);
const events = () => state.eventLog.logs[ids.convOps].events;
const statusOf = (run) => failure(run).status;

beforeEach(() => {
  configureState({ demo: false });
  signIn(findPersonByEmail('ana@andes.test').id);
  ask('POST', `/__test/conversations/${ids.convOps}/seed`, { messages: [{ authorId: ids.ana, body: 'uno' }] });
});

describe('topics', () => {
  it('keep names of 1 to 40 characters after trimming, icons of 1 to 8 and the eight colours', () => {
    const refused = [{ name: '' }, { name: '   ' }, { name: 'x'.repeat(41) }, { name: 'ok', icon: '123456789' }, { name: 'ok', icon: ' ' }, { name: 'ok', color: 'pink' }];
    for (const body of refused) assert.equal(statusOf(() => create(body)), 400, JSON.stringify(body));
    const { topic } = create({ name: `  ${'x'.repeat(40)}  `, icon: ' 🌐 ', color: 'aqua' });
    assert.deepEqual([topic.name.length, topic.icon, topic.color], [40, '🌐', 'aqua']);
    const patch = (body) => ask('PATCH', `/api/v1/topics/${topic.id}`, body);
    for (const body of [{ name: ' ' }, { icon: 'x'.repeat(9) }, { color: 'gray' }, { position: 1001 }, { position: 1.5 }, { archived: 'yes' }]) {
      assert.equal(statusOf(() => patch(body)), 400, JSON.stringify(body));
    }
  });

  it('refuse a 51st active topic and a restore at 50, until one is archived', () => {
    for (let i = 0; i < 49; i++) create({ name: `t${i}` });
    const { topic: parked } = create({ name: 'parked' });
    ask('PATCH', `/api/v1/topics/${parked.id}`, { archived: true });
    const { topic: last } = create({ name: 'last' });
    assert.equal(statusOf(() => create({ name: 'one more' })), 409);
    assert.equal(statusOf(() => ask('PATCH', `/api/v1/topics/${parked.id}`, { archived: false })), 409);
    ask('PATCH', `/api/v1/topics/${last.id}`, { archived: true });
    const { topics } = ask('PATCH', `/api/v1/topics/${parked.id}`, { archived: false });
    assert.equal(topics.filter((t) => !t.archivedAt).length, 50);
  });

  it('take reorder lists of 1 to 100 ids', () => {
    const [a, b] = [create({ name: 'A' }).topic, create({ name: 'B' }).topic];
    for (const list of [[], Array.from({ length: 101 }, () => a.id)]) assert.equal(statusOf(() => ask('PUT', `${topicsPath}/order`, { ids: list })), 400);
    assert.deepEqual(ask('PUT', `${topicsPath}/order`, { ids: [b.id, a.id] }).topics.map((t) => t.name), ['B', 'A']);
  });

  it('announce every change of the list, and a tagged message as an updated message', () => {
    const { topic } = create({ name: 'Rutas' });
    ask('PATCH', `/api/v1/topics/${topic.id}`, { color: 'red' });
    ask('PUT', `${topicsPath}/order`, { ids: [topic.id] });
    const message = state.directory.messages[ids.convOps][0];
    ask('PUT', `/api/v1/messages/${message.id}/topic`, { topicId: topic.id });
    ask('DELETE', `/api/v1/topics/${topic.id}`);
    assert.deepEqual(events().slice(-5).map((e) => [e.type, e.topics?.map((t) => t.color) ?? e.message.topicId]), [
      ['topics.changed', ['blue']],
      ['topics.changed', ['red']],
      ['topics.changed', ['red']],
      ['message.updated', topic.id],
      ['topics.changed', []],
    ]);
  });
});
