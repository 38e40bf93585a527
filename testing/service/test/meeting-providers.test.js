// Meeting providers as the settings page and the new-meeting dialog use them: the consent trip bound
// to the browser's proof, and meetings that are idempotent by key.
import assert from 'node:assert/strict';
import { createHash, randomBytes } from 'node:crypto';
import { beforeEach, describe, it } from 'node:test';
import { findPersonByEmail, ids } from '../src/directory.js';
import { createRouter } from '../src/router.js';
import registerMeetingProviders from '../src/routes/meeting-providers.js';
import registerMessages from '../src/routes/messages.js';
import registerTimedRequests from '../src/routes/timed-requests.js';
import { openSession } from '../src/sessions.js';
import { configureState, state } from '../src/state.js';
import { failure } from '../test-support/failure.js';

const router = createRouter();
const app = { ...router, options: { test: true }, onReset: () => {} };
for (const register of [registerMessages, registerTimedRequests, registerMeetingProviders]) register(app);
let bearer = '';

function ask(method, path, body = {}) {
  const url = new URL(path, 'http://double');
  const found = router.match(method, url.pathname);
  assert.ok(found?.handler, `no route ${method} ${path}`);
  return found.handler({ params: found.params, body, headers: { authorization: `Bearer ${bearer}` }, query: url.searchParams });
}

const proof = () => {
  const verifier = randomBytes(32).toString('base64url');
  return { verifier, challenge: createHash('sha256').update(verifier).digest('base64url') };
};

/** Connect, consent and come back: the receipt of the settings page's address. */
function consent(provider, challenge, cancel = false) {
  const { url } = ask('POST', `/api/v1/meetings/connect/${provider}`, { platform: 'web', proofChallenge: challenge });
  const page = ask('GET', url);
  const back = /id="allow" href="([^"]+)"/.exec(page.body)[1].replace(/&amp;/g, '&');
  const reply = ask('GET', cancel ? `${back}&cancel=1` : back);
  assert.equal(reply.status, 302);
  return new URL(reply.headers.location, 'http://double');
}

beforeEach(() => {
  configureState({ demo: false });
  bearer = openSession(findPersonByEmail('ana@andes.test').id, { platform: 'web' }).tokens.accessToken;
});

describe('the consent trip', () => {
  it('confirms once with the verifier of the challenge it started with', () => {
    const { verifier, challenge } = proof();
    const back = consent('google', challenge);
    assert.equal(back.pathname, '/ajustes');
    assert.equal(back.searchParams.get('provider'), 'google');
    const receipt = back.searchParams.get('receipt');
    assert.match(receipt, /^[A-Za-z0-9_-]{43}$/);
    assert.deepEqual(ask('POST', '/api/v1/meetings/connect/confirm', { receipt, proofVerifier: verifier }), { provider: 'google' });
    assert.equal(ask('GET', '/api/v1/meetings/connections').connections.find((c) => c.provider === 'google').status, 'active');
    assert.equal(failure(() => ask('POST', '/api/v1/meetings/connect/confirm', { receipt, proofVerifier: verifier })).code, 'invalid_receipt');
  });

  it('refuses a verifier that replaced the one of the trip, and cancels back with an error', () => {
    const first = proof();
    const receipt = consent('google', first.challenge).searchParams.get('receipt');
    const replaced = proof();
    assert.equal(failure(() => ask('POST', '/api/v1/meetings/connect/confirm', { receipt, proofVerifier: replaced.verifier })).code, 'proof_mismatch');
    assert.equal(ask('GET', '/api/v1/meetings/connections').connections.find((c) => c.provider === 'google').status, 'none');
    assert.equal(consent('zoom', proof().challenge, true).search, '?provider=zoom&error=cancelled');
  });
});

describe('new meetings', () => {
  const meeting = (fields = {}) => ({
    provider: 'google', conversationId: ids.convOps, idempotencyKey: 'k-1', title: 'Revisión', startsAt: null, durationMin: 30, timezone: 'America/Bogota', share: true, ...fields,
  });
  const connect = (status) => ask('POST', '/__test/meetings/connection', { email: 'ana@andes.test', provider: 'google', status });

  it('answer the same meeting for the same key and body, and refuse the key with another body', () => {
    connect('active');
    const created = ask('POST', '/api/v1/meetings', meeting());
    assert.equal(created.status, 'created');
    assert.match(created.joinUrl, /^https:\/\/meet\.google\.com\//);
    assert.ok(created.messageId);
    assert.deepEqual(ask('POST', '/api/v1/meetings', meeting()), created);
    assert.equal(failure(() => ask('POST', '/api/v1/meetings', meeting({ title: 'Otra' }))).code, 'idempotency_mismatch');
    const events = [...state.timed.events.values()];
    assert.equal(events.length, 1);
    assert.equal(events[0].location, created.joinUrl);
  });

  it('refuse what the provider cannot create', () => {
    const cases = [
      [null, meeting(), 'not_connected'],
      ['reconnect', meeting(), 'reconnect_required'],
      ['active', meeting({ title: 'x' }), 'invalid_request'],
    ];
    for (const [status, body, code] of cases) {
      if (status) connect(status);
      assert.equal(failure(() => ask('POST', '/api/v1/meetings', body)).code, code);
    }
  });
});

describe('calendar events', () => {
  const body = (fields = {}) => ({
    title: 'Planeación', description: null, location: null, startsAt: '2030-01-01T15:00:00.000Z', endsAt: '2030-01-01T16:00:00.000Z',
    timezone: 'America/Bogota', inviteeIds: [findPersonByEmail('ana@andes.test').id], ...fields,
  });
  const log = () => state.eventLog.logs[ids.convOps].events;

  it('take a title of 2 to 200 characters and a location of at most 500', () => {
    for (const fields of [{ title: 'x' }, { title: 'x'.repeat(201) }, { location: 'x'.repeat(501) }]) {
      assert.equal(failure(() => ask('POST', `/api/v1/conversations/${ids.convOps}/events`, body(fields))).status, 400);
    }
  });

  it('announce creation with its system message and every change as calendar.updated', () => {
    const before = log().length;
    const event = ask('POST', `/api/v1/conversations/${ids.convOps}/events`, body());
    const system = state.directory.messages[ids.convOps].at(-1);
    assert.equal(system.kind, 'system');
    assert.equal(JSON.parse(system.body).eventId, event.id);
    ask('POST', `/api/v1/events/${event.id}/rsvp`, { rsvp: 'yes' });
    ask('PATCH', `/api/v1/events/${event.id}`, body({ title: 'Planeación 2' }));
    assert.equal(failure(() => ask('POST', `/api/v1/events/${event.id}/comments`, { body: ' ' })).status, 400);
    ask('POST', `/api/v1/events/${event.id}/comments`, { body: 'Llevo el informe' });
    ask('DELETE', `/api/v1/events/${event.id}`);
    const types = log().slice(before).map((e) => e.type);
    assert.deepEqual(types, ['message.created', 'calendar.updated', 'calendar.updated', 'calendar.updated', 'calendar.updated', 'calendar.updated']);
    const last = log().at(-1).event;
    assert.ok(last.cancelledAt);
    assert.equal(last.commentCount, 1);
    assert.deepEqual(last.invitees, [{ userId: findPersonByEmail('ana@andes.test').id, rsvp: 'yes' }], 'an edit keeps the answers of invitees who stay');
  });
});
