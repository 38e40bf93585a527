// The double's call history, transcripts, audio segments and the guests' information routes.
import assert from 'node:assert/strict';
import { beforeEach, describe, it } from 'node:test';
import { findPersonByEmail, ids } from '../src/directory.js';
import { createRouter } from '../src/router.js';
import { bootstrapFor } from '../src/routes/bootstrap.js';
import registerCallHistory from '../src/routes/call-history.js';
import registerCallRequests from '../src/routes/call-requests.js';
import { openSession } from '../src/sessions.js';
import { configureState, state } from '../src/state.js';
import { failure } from '../test-support/failure.js';

const router = createRouter();
const app = { ...router, options: { test: true }, onReset: () => undefined };
registerCallRequests(app);
registerCallHistory(app);
let bearer = '';

function ask(method, path, body = {}, { headers = {}, auth = true, query = '' } = {}) {
  const found = router.match(method, path);
  assert.ok(found?.handler, `no route ${method} ${path}`);
  const all = auth ? { authorization: `Bearer ${bearer}`, ...headers } : headers;
  return found.handler({ params: found.params, body, headers: all, query: new URLSearchParams(query) });
}

const audio = (seg = 'seg0001') => ({ 'x-seg-id': seg, 'x-offset-ms': '1500', 'x-duration-ms': '14000', 'x-file-type': 'audio/webm' });

beforeEach(() => {
  configureState({ demo: false });
  bearer = openSession(findPersonByEmail('ana@andes.test').id, { platform: 'web' }).tokens.accessToken;
});

describe('the history', () => {
  it('pages 65 calls and the live one by the start time of the last row', () => {
    const { startedAts } = ask('POST', '/__test/calls/history', { count: 65 });
    const first = ask('GET', '/api/v1/calls', {}, { query: 'limit=30' });
    assert.equal(first.calls.length, 30);
    assert.equal(first.hasMore, true);
    assert.equal(first.calls[0].call.id, ids.callOps);
    const last = first.calls.at(-1).call.startedAt;
    assert.equal(last, startedAts[28]);
    const second = ask('GET', '/api/v1/calls', {}, { query: `limit=30&before=${last}` });
    assert.ok(second.calls.every((c) => c.call.startedAt < last));
    const third = ask('GET', '/api/v1/calls', {}, { query: `limit=30&before=${second.calls.at(-1).call.startedAt}` });
    assert.deepEqual([second.calls.length, third.calls.length, third.hasMore], [30, 6, false]);
  });

  it('marks the call I missed and the summaries, and answers a transcript', () => {
    const seeded = ask('POST', '/__test/calls/history', {});
    assert.equal(bootstrapFor(findPersonByEmail('ana@andes.test')).missedCalls, 1);
    assert.deepEqual(ask('POST', '/api/v1/calls/seen'), { missedCalls: 0 });
    assert.equal(bootstrapFor(findPersonByEmail('ana@andes.test')).missedCalls, 0);
    const rows = Object.fromEntries(ask('GET', '/api/v1/calls', {}, { query: 'limit=30' }).calls.map((c) => [c.call.id, c]));
    assert.equal(rows[seeded.missed.id].missed, true);
    assert.deepEqual(rows[seeded.alone.id].participantIds, [ids.ana]);
    assert.equal(rows[seeded.summary.id].hasSummary, true);
    assert.equal(rows[seeded.summary.id].durationSec, 307);
    assert.equal(rows[ids.callOps].durationSec, null);
    const transcript = ask('GET', `/api/v1/calls/${seeded.transcriptOnly.id}/transcript`);
    assert.equal(transcript.summary, '');
    assert.deepEqual(transcript.segments.map((s) => s.text), ['Hola a todos.']);
  });
});

describe('audio segments', () => {
  it('logs a member\'s segment with its headers and refuses one without them', () => {
    assert.deepEqual(ask('POST', `/api/v1/calls/${ids.callOps}/audio`, Buffer.from('opus'), { headers: audio() }), { ok: true, segId: 'seg0001' });
    assert.deepEqual(state.callHistory.audio.map((a) => [a.segId, a.offsetMs, a.durationMs, a.bytes]), [['seg0001', 1500, 14000, 4]]);
    assert.equal(failure(() => ask('POST', `/api/v1/calls/${ids.callOps}/audio`, Buffer.from('opus'))).status, 400);
  });

  it('takes a guest\'s segment by the secret in its header, without a session', () => {
    const { url } = ask('POST', `/api/v1/calls/${ids.callOps}/link`);
    const token = url.split('/').pop();
    const guest = ask('POST', `/api/v1/call-links/${token}/join`, { name: 'Eva' }, { auth: false });
    const path = `/api/v1/call-guests/${guest.guestId}/audio`;
    assert.equal(failure(() => ask('POST', path, Buffer.from('opus'), { headers: { ...audio(), 'x-guest-secret': 'x'.repeat(30) }, auth: false })).status, 403);
    ask('POST', path, Buffer.from('opus'), { headers: { ...audio('g1'), 'x-guest-secret': guest.secret }, auth: false });
    assert.equal(state.callHistory.audio.at(-1).by, `guest:${guest.guestId}`);
  });
});

describe('the guests\' information', () => {
  it('tells who invites and whether the call is live; a revoked link is gone (410), an unknown one missing (404)', () => {
    const { url } = ask('POST', `/api/v1/calls/${ids.callOps}/link`);
    const token = url.split('/').pop();
    assert.deepEqual(ask('GET', `/api/v1/call-links/${token}`, {}, { auth: false }), {
      title: 'Operaciones', hostName: 'Bruno Salazar', orgName: 'Andes Logística', active: true, kind: 'audio',
    });
    ask('DELETE', `/api/v1/calls/${ids.callOps}/link`);
    assert.equal(failure(() => ask('GET', `/api/v1/call-links/${token}`, {}, { auth: false })).status, 410);
    assert.equal(failure(() => ask('GET', '/api/v1/call-links/nada', {}, { auth: false })).status, 404);
  });

  it('tells a room live once someone entered, with its guests', () => {
    const room = ask('POST', '/api/v1/rooms', { title: '' });
    assert.equal(ask('GET', `/api/v1/rooms/${room.code}`, {}, { auth: false }).active, false);
    ask('POST', `/api/v1/rooms/${room.id}/enter`, { deviceKey: 'web1' });
    ask('POST', `/api/v1/rooms/${room.code}/join`, { name: 'Eva' }, { auth: false });
    assert.deepEqual(ask('GET', `/api/v1/rooms/${room.code}`, {}, { auth: false }), { title: null, hostName: 'Ana Restrepo', orgName: 'Andes Logística', active: true, kind: 'video' });
    assert.deepEqual(ask('GET', '/api/v1/rooms').rooms.map((r) => [r.live, r.guests]), [[true, 1]]);
  });
});
