// qx's meeting and mail drafts: consent first, the chat's own messages, and confirmations that
// answer their first outcome when their key comes again.
import assert from 'node:assert/strict';
import { beforeEach, describe, it } from 'node:test';
import { findPersonByEmail, ids } from '../src/directory.js';
import { createRouter } from '../src/router.js';
import registerMailRequests from '../src/routes/mail-requests.js';
import registerMessages from '../src/routes/messages.js';
import registerQxDrafts from '../src/routes/qx-drafts.js';
import { openSession } from '../src/sessions.js';
import { configureState } from '../src/state.js';
import { failure } from '../test-support/failure.js';

const router = createRouter();
const app = { ...router, options: { test: true }, onReset: () => {} };
for (const register of [registerMessages, registerMailRequests, registerQxDrafts]) register(app);
let bearer = '';
let ana;

function ask(method, path, body = {}) {
  const url = new URL(path, 'http://double');
  const found = router.match(method, url.pathname);
  assert.ok(found?.handler, `no route ${method} ${path}`);
  return found.handler({ params: found.params, body, headers: { authorization: `Bearer ${bearer}` }, query: url.searchParams });
}

const source = `c:${ids.convOps}`;
const week = { from: '2027-03-08T05:00:00.000Z', to: '2027-03-13T04:59:59.000Z', durationMin: 30, timezone: 'America/Bogota', startHour: 9, endHour: 18 };

beforeEach(() => {
  configureState({ demo: false });
  ana = findPersonByEmail('ana@andes.test');
  ana.aiConsent = true;
  bearer = openSession(ana.id, { platform: 'web' }).tokens.accessToken;
});

it('asks for consent on every draft route until it is given', () => {
  ana.aiConsent = false;
  for (const path of ['/api/v1/qx/meeting-draft', '/api/v1/qx/calendar/slots', '/api/v1/qx/mail-draft', '/api/v1/qx/mail-send', '/api/v1/qx/calendar/confirm']) {
    assert.equal(failure(() => ask('POST', path, { source, messageIds: [] })).code, 'ai_consent_required', path);
  }
});

describe('meeting', () => {
  it('drafts from the chat with its people as invitees, and refuses a chat that is not mine', () => {
    const draft = ask('POST', '/api/v1/qx/meeting-draft', { source, messageIds: [] });
    assert.deepEqual(draft.invitees.map((p) => p.name), ['Bruno Salazar']);
    assert.equal(draft.durationMin, 60);
    assert.equal(failure(() => ask('POST', '/api/v1/qx/meeting-draft', { source: `c:${ids.convCaribe}`, messageIds: [] })).status, 404);
    assert.equal(failure(() => ask('POST', '/api/v1/qx/meeting-draft', { source: 'x:1', messageIds: [] })).status, 400);
  });

  it('finds free times in the range and refuses one longer than 31 days', () => {
    const answer = ask('POST', '/api/v1/qx/calendar/slots', { source, messageIds: [], ...week });
    assert.equal(answer.status, 'ready');
    assert.equal(answer.slots.length, 3);
    assert.equal(Date.parse(answer.slots[0].endsAt) - Date.parse(answer.slots[0].startsAt), 30 * 60_000);
    const long = { ...week, to: new Date(Date.parse(week.from) + 32 * 86_400_000).toISOString() };
    assert.equal(failure(() => ask('POST', '/api/v1/qx/calendar/slots', { source, messageIds: [], ...long })).status, 400);
    ask('POST', '/__test/qx/drafts', { slots: { status: 'not_connected', slots: [] } });
    assert.equal(ask('POST', '/api/v1/qx/calendar/slots', { source, messageIds: [], ...week }).status, 'not_connected');
  });

  it('books once per key', () => {
    const slot = ask('POST', '/api/v1/qx/calendar/slots', { source, messageIds: [], ...week }).slots[0];
    const booking = { source, messageIds: [], provider: 'google', title: 'Plan', attendeeEmails: ['a@x.co'], ...slot, timezone: 'UTC', shareToChat: false };
    const first = ask('POST', '/api/v1/qx/calendar/confirm', { ...booking, idempotencyKey: 'key-00000001' });
    assert.deepEqual(ask('POST', '/api/v1/qx/calendar/confirm', { ...booking, idempotencyKey: 'key-00000001' }), first);
    assert.notEqual(ask('POST', '/api/v1/qx/calendar/confirm', { ...booking, idempotencyKey: 'key-00000002' }).eventId, first.eventId);
    assert.equal(failure(() => ask('POST', '/api/v1/qx/calendar/confirm', { ...booking, attendeeEmails: Array.from({ length: 21 }, (_, i) => `g${i}@x.co`), idempotencyKey: 'key-00000003' })).status, 400);
  });
});

describe('mail', () => {
  it('is ready with a mailbox of mine, and asks to connect one without', () => {
    const draft = ask('POST', '/api/v1/qx/mail-draft', { source, messageIds: [], instruction: 'breve' });
    assert.equal(draft.status, 'ready');
    assert.equal(draft.provider, 'google');
    assert.equal(draft.from, 'ana@andes.test');
    bearer = openSession(findPersonByEmail('bruno@andes.test').id, { platform: 'web' }).tokens.accessToken;
    findPersonByEmail('bruno@andes.test').aiConsent = true;
    assert.deepEqual(ask('POST', '/api/v1/qx/mail-draft', { source, messageIds: [] }), { status: 'needs_connect' });
  });

  it('sends once per key and checks the addresses', () => {
    const mail = { source, provider: 'google', to: ['a@x.co'], cc: [], subject: 'Precio', body: 'Hola' };
    const first = ask('POST', '/api/v1/qx/mail-send', { ...mail, idempotencyKey: 'key-00000010' });
    assert.deepEqual(ask('POST', '/api/v1/qx/mail-send', { ...mail, idempotencyKey: 'key-00000010' }), first);
    assert.equal(failure(() => ask('POST', '/api/v1/qx/mail-send', { ...mail, to: ['a@b'], idempotencyKey: 'key-00000011' })).status, 400);
    assert.equal(failure(() => ask('POST', '/api/v1/qx/mail-send', { ...mail, subject: ' ', idempotencyKey: 'key-00000012' })).status, 400);
  });
});
