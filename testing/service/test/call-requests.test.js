// The double's call routes as the call engine uses them: join answers in the media SDK's shape, the
// public guest routes with their secret, and the faults a client must survive.
import assert from 'node:assert/strict';
import { beforeEach, describe, it } from 'node:test';
import { findPersonByEmail, ids } from '../src/directory.js';
import { createRouter } from '../src/router.js';
import registerCallRequests from '../src/routes/call-requests.js';
import { openSession } from '../src/sessions.js';
import { configureState, state } from '../src/state.js';
import { failure } from '../test-support/failure.js';

const router = createRouter();
registerCallRequests(router);
let bearer = '';

function ask(method, path, body = {}, auth = true) {
  const found = router.match(method, path);
  assert.ok(found?.handler, `no route ${method} ${path}`);
  const headers = auth ? { authorization: `Bearer ${bearer}` } : {};
  return found.handler({ params: found.params, body, headers, query: new URLSearchParams() });
}

beforeEach(() => {
  configureState({ demo: false });
  bearer = openSession(findPersonByEmail('ana@andes.test').id, { platform: 'web' }).tokens.accessToken;
});

describe('member joins', () => {
  it('answer the meeting and attendee in the media SDK shape, on dead loopback addresses', () => {
    const answer = ask('POST', `/api/v1/conversations/${ids.convOps}/call`, { kind: 'audio', deviceKey: 'web1' });
    const placement = answer.meeting.Meeting.MediaPlacement;
    assert.equal(Object.keys(placement).length, 8);
    for (const url of Object.values(placement)) assert.match(url, /127\.0\.0\.1:9\b/);
    assert.equal(answer.meeting.Meeting.MediaRegion, 'us-east-1');
    const me = findPersonByEmail('ana@andes.test').id;
    assert.ok(answer.attendee.Attendee.ExternalUserId.startsWith(`${me}#`));
    assert.ok(answer.attendee.Attendee.AttendeeId && answer.attendee.Attendee.JoinToken);
  });

  it('announce the call to the conversation as call.updated, without anyone\'s devices', () => {
    ask('POST', `/api/v1/conversations/${ids.convOps}/call`, { kind: 'audio', deviceKey: 'web1' });
    const updated = state.eventLog.logs[ids.convOps].events.filter((e) => e.type === 'call.updated');
    assert.ok(updated.length >= 1);
    assert.equal(updated.at(-1).call.devices, undefined);
    assert.equal(updated.at(-1).call.myDevices, undefined);
  });
});

describe('invitations', () => {
  it('keep who was rung and when, joined once they enter; the guest link is a whole address', () => {
    const carla = findPersonByEmail('carla@caribe.test').id;
    const first = ask('POST', `/api/v1/calls/${ids.callOps}/invite`, { userIds: [carla] }).call;
    assert.deepEqual(first.invited.map((e) => [e.userId, e.joined]), [[carla, false]]);
    assert.ok(Date.parse(first.invited[0].at) > 0);
    bearer = openSession(carla, { platform: 'web' }).tokens.accessToken;
    const joined = ask('POST', `/api/v1/calls/${ids.callOps}/join`, { deviceKey: 'c1' }).call;
    assert.deepEqual(joined.invited.map((e) => e.joined), [true]);
    assert.match(ask('POST', `/api/v1/calls/${ids.callOps}/link`).url, /^http:\/\/[^/]+\/llamada\/\S+$/);
  });
});

describe('guests', () => {
  function linkToken() {
    const { url } = ask('POST', `/api/v1/calls/${ids.callOps}/link`);
    return url.split('/').pop();
  }

  it('join through a link without a session and keep the call alive with their secret', () => {
    const answer = ask('POST', `/api/v1/call-links/${linkToken()}/join`, { name: ' Eva ' }, false);
    assert.deepEqual(Object.keys(answer.call).sort(), ['active', 'activeUserIds', 'callId', 'guests', 'kind', 'names', 'startedAt', 'transcribing']);
    assert.equal(answer.call.names[`guest:${answer.guestId}`], 'Eva');
    assert.ok(answer.attendee.Attendee.ExternalUserId.startsWith(`guest:${answer.guestId}#`));
    const beat = ask('POST', `/api/v1/call-guests/${answer.guestId}/heartbeat`, { secret: answer.secret }, false);
    assert.equal(beat.active, true);
    assert.deepEqual(failure(() => ask('POST', `/api/v1/call-guests/${answer.guestId}/heartbeat`, { secret: 'x'.repeat(24) }, false)), { status: 403, code: 'forbidden' });
    ask('POST', `/api/v1/call-guests/${answer.guestId}/leave`, { secret: answer.secret }, false);
    assert.deepEqual(failure(() => ask('POST', `/api/v1/call-guests/${answer.guestId}/heartbeat`, { secret: answer.secret }, false)), { status: 409, code: 'not_in_call' });
    assert.deepEqual(failure(() => ask('POST', '/api/v1/call-guests/nobody/heartbeat', { secret: answer.secret }, false)), { status: 404, code: 'not_found' });
  });

  it('see the call inactive once it ended', () => {
    const answer = ask('POST', `/api/v1/call-links/${linkToken()}/join`, { name: 'Eva' }, false);
    ask('POST', `/api/v1/calls/${ids.callOps}/end`);
    assert.equal(ask('POST', `/api/v1/call-guests/${answer.guestId}/heartbeat`, { secret: answer.secret }, false).active, false);
  });

  it('are refused past the guest limit, with a bad name, and through a revoked link', () => {
    const token = linkToken();
    for (let i = 0; i < 10; i += 1) ask('POST', `/api/v1/call-links/${token}/join`, { name: `G${i}` }, false);
    assert.deepEqual(failure(() => ask('POST', `/api/v1/call-links/${token}/join`, { name: 'Uno más' }, false)), { status: 409, code: 'call_full' });
    assert.deepEqual(failure(() => ask('POST', `/api/v1/call-links/${token}/join`, { name: 'x'.repeat(61) }, false)), { status: 400, code: 'invalid_request' });
    ask('DELETE', `/api/v1/calls/${ids.callOps}/link`);
    assert.deepEqual(failure(() => ask('POST', `/api/v1/call-links/${token}/join`, { name: 'Eva' }, false)), { status: 404, code: 'link_revoked' });
  });

  it('enter a room by its code while the room has a live call', () => {
    const room = ask('POST', '/api/v1/rooms', { title: 'Sala' });
    assert.deepEqual(failure(() => ask('POST', `/api/v1/rooms/${room.code}/join`, { name: 'Eva' }, false)), { status: 409, code: 'call_not_live' });
    ask('POST', `/api/v1/rooms/${room.id}/enter`, { deviceKey: 'web1' });
    const answer = ask('POST', `/api/v1/rooms/${room.code.toLowerCase()}/join`, { name: 'Eva' }, false);
    assert.equal(answer.call.kind, 'video');
  });
});
