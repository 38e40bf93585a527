// Scheduled messages and reminders as the composer, the reactions and the alerts page use them.
import assert from 'node:assert/strict';
import { beforeEach, describe, it } from 'node:test';
import { findPersonByEmail, ids } from '../src/directory.js';
import { createRouter } from '../src/router.js';
import registerMessageRequests from '../src/routes/message-requests.js';
import registerMessages from '../src/routes/messages.js';
import registerTaskRequests from '../src/routes/task-requests.js';
import registerTimedRequests from '../src/routes/timed-requests.js';
import { openSession } from '../src/sessions.js';
import { configureState, state } from '../src/state.js';
import { failure } from '../test-support/failure.js';

const router = createRouter();
const app = { ...router, options: { test: true }, onReset: () => {} };
for (const register of [registerMessages, registerTaskRequests, registerMessageRequests, registerTimedRequests]) register(app);
let bearer = '';

function ask(method, path, body = {}) {
  const found = router.match(method, path);
  assert.ok(found?.handler, `no route ${method} ${path}`);
  return found.handler({ params: found.params, body, headers: { authorization: `Bearer ${bearer}` }, query: new URLSearchParams() });
}

const LOOK = '\u{1F440}';
const DONE = '\u2705';
const firstMessage = () => state.directory.messages[ids.convOps][0];
const events = () => state.eventLog.logs[ids.convOps].events;

beforeEach(() => {
  configureState({ demo: false });
  bearer = openSession(findPersonByEmail('ana@andes.test').id, { platform: 'web' }).tokens.accessToken;
});

describe('scheduled messages', () => {
  it('are listed while held, take 1 to 8000 characters, and go out as a message when fired', () => {
    const at = new Date(Date.now() + 3_600_000).toISOString();
    assert.equal(failure(() => ask('POST', `/api/v1/conversations/${ids.convOps}/scheduled`, { body: 'x'.repeat(8001), sendAt: at })).status, 400);
    assert.equal(failure(() => ask('POST', `/api/v1/conversations/${ids.convOps}/scheduled`, { body: '  ', sendAt: at })).status, 400);
    const entry = ask('POST', `/api/v1/conversations/${ids.convOps}/scheduled`, { body: 'x'.repeat(8000), sendAt: at });
    assert.deepEqual(ask('GET', '/api/v1/scheduled').scheduled.map((s) => s.id), [entry.id]);
    const before = events().length;
    assert.equal(ask('POST', '/__test/timed/fire', { scheduledId: entry.id }).status, 'sent');
    assert.equal(events().slice(before)[0].type, 'message.created');
    assert.deepEqual(ask('GET', '/api/v1/scheduled').scheduled, []);
  });

  it('stay listed as failed with their error, and a new time makes them pending again', () => {
    const entry = ask('POST', `/api/v1/conversations/${ids.convOps}/scheduled`, { body: 'hola', sendAt: new Date().toISOString() });
    ask('POST', '/__test/timed/fire', { scheduledId: entry.id, fail: true, error: 'Sin permiso' });
    assert.deepEqual(ask('GET', '/api/v1/scheduled').scheduled.map((s) => [s.status, s.error]), [['failed', 'Sin permiso']]);
    assert.equal(ask('PATCH', `/api/v1/scheduled/${entry.id}`, { sendAt: new Date(Date.now() + 60_000).toISOString() }).status, 'pending');
  });
});

describe('reminders', () => {
  it('keep notes of at most 300 characters, point at the message seq, and leave the list when done', () => {
    const m = firstMessage();
    const base = { conversationId: ids.convOps, messageId: m.id, remindAt: new Date().toISOString() };
    assert.equal(failure(() => ask('POST', '/api/v1/reminders', { ...base, note: 'n'.repeat(301) })).status, 400);
    const r = ask('POST', '/api/v1/reminders', { ...base, note: 'n'.repeat(300) });
    assert.equal(r.messageSeq, m.seq);
    assert.equal(ask('POST', '/__test/timed/fire', { reminderId: r.id }).firedAt !== null, true);
    ask('POST', `/api/v1/reminders/${r.id}/done`);
    assert.deepEqual(ask('GET', '/api/v1/reminders').reminders, []);
  });
});

describe('reactions', () => {
  it('refuse what is not one emoji, and every change is a message.updated event', () => {
    const m = firstMessage();
    assert.equal(failure(() => ask('PUT', `/api/v1/messages/${m.id}/reactions/ab`)).code, 'invalid_emoji');
    const before = events().length;
    ask('PUT', `/api/v1/messages/${m.id}/reactions/\u2764`);
    ask('DELETE', `/api/v1/messages/${m.id}/reactions/\u2764\uFE0F`);
    assert.deepEqual(events().slice(before).map((e) => [e.type, e.message.reactions.length]), [['message.updated', 1], ['message.updated', 0]]);
  });

  it('✅ closes my look reminders on the message and names its open task', () => {
    const m = firstMessage();
    const look = ask('PUT', `/api/v1/messages/${m.id}/reactions/${LOOK}`, { remindAt: new Date(Date.now() + 60_000).toISOString() });
    assert.deepEqual(ask('GET', '/api/v1/reminders').reminders.map((r) => r.id), [look.reminder.id]);
    const issue = ask('POST', `/api/v1/conversations/${ids.convOps}/issues`, { title: 'Revisar', originMessageId: m.id });
    const done = ask('PUT', `/api/v1/messages/${m.id}/reactions/${DONE}`);
    assert.deepEqual(done.closedReminderIds, [look.reminder.id]);
    assert.equal(done.openIssueId, (issue.issue ?? issue).id);
    assert.deepEqual(ask('GET', '/api/v1/reminders').reminders, []);
  });
});
