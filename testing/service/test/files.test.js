// The double's attachment routes: who may read a file, byte ranges, and play addresses with their controls.
import assert from 'node:assert/strict';
import { beforeEach, describe, it } from 'node:test';
import { findPersonByEmail, ids } from '../src/directory.js';
import { createRouter } from '../src/router.js';
import registerFiles, { finishTranscript, setPlayControl } from '../src/routes/files.js';
import { openSession } from '../src/sessions.js';
import { configureState } from '../src/state.js';

const router = createRouter();
registerFiles(router);
const bearers = {};

function ask(method, url, { who = 'ana', body, headers = {} } = {}) {
  const parsed = new URL(url, 'http://x');
  const found = router.match(method, parsed.pathname);
  assert.ok(found?.handler, `no route ${method} ${parsed.pathname}`);
  const all = { ...headers, ...(who ? { authorization: `Bearer ${bearers[who]}` } : {}) };
  return found.handler({ params: found.params, body, headers: all, query: parsed.searchParams });
}

function failure(run) {
  try {
    run();
  } catch (error) {
    return error.status;
  }
  assert.fail('no failure');
}

const bytes = Buffer.from('0123456789');

beforeEach(() => {
  configureState({ demo: false });
  for (const [who, email] of [['ana', 'ana@andes.test'], ['bruno', 'bruno@andes.test'], ['carla', 'carla@caribe.test']]) {
    bearers[who] = openSession(findPersonByEmail(email).id, { platform: 'web' }).tokens.accessToken;
  }
});

function upload(conversationId = ids.convOps) {
  return ask('POST', `/api/v1/conversations/${conversationId}/attachments`, {
    body: bytes,
    headers: { 'x-file-name': 'a.txt', 'x-file-type': 'text/plain' },
  });
}

describe('attachments', () => {
  it('serves the file to the members of its conversation only', () => {
    const record = upload();
    assert.equal(ask('GET', record.url, { who: 'bruno' }).body.toString(), '0123456789');
    assert.equal(failure(() => ask('GET', record.url, { who: 'carla' })), 404);
  });

  it('answers a byte range with 206 and refuses one past the end', () => {
    const record = upload();
    const cases = [
      ['bytes=2-4', 206, '234', 'bytes 2-4/10'],
      ['bytes=7-', 206, '789', 'bytes 7-9/10'],
      ['bytes=-2', 206, '89', 'bytes 8-9/10'],
      ['bytes=10-', 416, '', 'bytes */10'],
    ];
    for (const [range, status, text, contentRange] of cases) {
      const reply = ask('GET', record.url, { headers: { range } });
      assert.deepEqual([reply.status, reply.body.toString(), reply.headers['content-range']], [status, text, contentRange], range);
    }
  });

  it('hands out play addresses that work without a session until they fail or expire', () => {
    const record = upload();
    setPlayControl(record.id, { expiresIn: 120 });
    const { url, expiresIn } = ask('GET', `/api/v1/attachments/${record.id}/play`, { who: 'bruno' });
    assert.equal(expiresIn, 120);
    assert.equal(ask('GET', url, { who: null }).body.toString(), '0123456789');
    setPlayControl(record.id, { failCurrent: true });
    assert.equal(failure(() => ask('GET', url, { who: null })), 404);
    const fresh = ask('GET', `/api/v1/attachments/${record.id}/play?download=1`).url;
    assert.match(ask('GET', fresh, { who: null }).headers['content-disposition'], /filename\*=UTF-8''a\.txt/);
  });

  it('keeps the thumbnail it was sent and serves it at the thumbnail path', () => {
    const record = upload();
    const { thumbUrl } = ask('POST', `/api/v1/attachments/${record.id}/thumb`, { body: Buffer.from('jpeg') });
    assert.equal(ask('GET', thumbUrl, { who: 'bruno' }).body.toString(), 'jpeg');
  });

  it('answers a voice note with its duration and waveform, and a transcript only with consent', () => {
    const voice = (consent) =>
      ask('POST', `/api/v1/conversations/${ids.convOps}/attachments`, {
        body: bytes,
        headers: {
          'x-file-name': 'nota-de-voz.webm',
          'x-file-type': 'audio/webm',
          'x-voice-note': '1',
          'x-duration-ms': '2000',
          'x-waveform': '0.10,1.00',
          ...(consent ? { 'x-ai-consent': '1' } : {}),
        },
      });
    const plain = voice(false);
    assert.deepEqual([plain.kind, plain.durationMs, plain.waveform, plain.transcript], ['voice', 2000, [0.1, 1], null]);
    assert.equal(voice(true).transcript.status, 'pending');
    assert.equal(failure(() => ask('POST', `/api/v1/attachments/${plain.id}/transcribe`, { body: { aiConsent: false } })), 403);
    assert.equal(ask('POST', `/api/v1/attachments/${plain.id}/transcribe`, { body: { aiConsent: true } }).transcript.status, 'pending');
    const done = finishTranscript(plain.id, { status: 'done', text: 'Hola', summary: 'Saludo', suggestedIssue: 'Llamar' });
    assert.deepEqual(done.transcript, { status: 'done', text: 'Hola', summary: 'Saludo', suggestedIssue: 'Llamar' });
    assert.deepEqual(finishTranscript(plain.id, { status: 'failed' }).transcript.status, 'failed');
  });
});
