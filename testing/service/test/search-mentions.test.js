// Search inside a conversation, the mention inbox and view-once opening, read from stored messages.
import assert from 'node:assert/strict';
import { beforeEach, describe, it } from 'node:test';
import { ids } from '../src/directory.js';
import { createRouter } from '../src/router.js';
import { storeTestAttachment } from '../src/routes/files.js';
import registerMessages from '../src/routes/messages.js';
import registerSearchMentions from '../src/routes/search-mentions.js';
import { openSession } from '../src/sessions.js';
import { configureState, state } from '../src/state.js';
import { failure } from '../test-support/failure.js';

const router = createRouter();
const app = { ...router, options: { test: true }, onReset: () => {} };
for (const register of [registerMessages, registerSearchMentions]) register(app);
let bearer = '';

function ask(method, path, body = {}) {
  const [pathname, search = ''] = path.split('?');
  const found = router.match(method, pathname);
  assert.ok(found?.handler, `no route ${method} ${path}`);
  return found.handler({ params: found.params, body, headers: { authorization: `Bearer ${bearer}` }, query: new URLSearchParams(search) });
}

const as = (userId) => (bearer = openSession(userId, { platform: 'web' }).tokens.accessToken);
const seed = (conversationId, messages, extra = {}) => ask('POST', `/__test/conversations/${conversationId}/seed`, { messages, ...extra });
const stored = (conversationId, seq) => state.directory.messages[conversationId].find((m) => m.seq === seq);
const search = (q, before) => ask('GET', `/api/v1/conversations/${ids.convOps}/search?q=${encodeURIComponent(q)}${before ? `&before=${before}` : ''}`);

beforeEach(() => {
  configureState({ demo: false });
  as(ids.ana);
});

describe('search in a conversation', () => {
  it('folds case and accents, keeps the places of the original text, and filters by author', () => {
    seed(ids.convOps, [
      { authorId: ids.bruno, body: 'La CANCIÓN de hoy y la canción de ayer' },
      { authorId: ids.ana, body: 'otra cancion' },
      { authorId: ids.bruno, body: 'nada que ver' },
    ]);
    const all = search('cancion');
    assert.deepEqual(all.results.map((r) => [r.message.seq, r.field, r.matches]), [[2, 'text', [[5, 7]]], [1, 'text', [[3, 7], [23, 7]]]]);
    const byAna = search('from:Ana cancion');
    assert.deepEqual(byAna.results.map((r) => r.message.seq), [2]);
    assert.deepEqual(search('from:"bruno salazar" canción').results.map((r) => r.message.seq), [1]);
    assert.deepEqual(search('c').results, []);
  });

  it('finds attachment names and voice transcripts, and pages 30 at a time before a seq', () => {
    const file = storeTestAttachment({ name: 'precio-final.pdf', contentType: 'application/pdf', conversationId: ids.convOps });
    const voice = storeTestAttachment({ name: 'nota.webm', contentType: 'audio/webm', kind: 'voice', conversationId: ids.convOps, transcript: { status: 'done', text: 'el precio sube' } });
    seed(ids.convOps, [
      ...Array.from({ length: 40 }, (_, i) => ({ authorId: ids.bruno, body: `precio ${i + 1}` })),
      { authorId: ids.bruno, body: 'adjunto', attachmentIds: [file.id] },
      { authorId: ids.bruno, body: '', attachmentIds: [voice.id] },
    ]);
    const first = search('precio');
    assert.equal(first.results.length, 30);
    assert.equal(first.hasMore, true);
    assert.deepEqual(first.results.slice(0, 2).map((r) => [r.field, r.snippet, r.matches]), [['transcript', 'el precio sube', [[3, 6]]], ['attachment', 'precio-final.pdf', [[0, 6]]]]);
    const last = first.results[29].message.seq;
    const next = search('precio', last);
    assert.deepEqual(next.results.map((r) => r.message.seq), Array.from({ length: last - 1 }, (_, i) => last - 1 - i));
    assert.equal(next.hasMore, false);
  });
});

describe('the mention inbox', () => {
  it('lists others’ mentions of me and of everyone, newest first, with read, answered, pending, q and before', () => {
    const at = (minutes) => new Date(Date.now() - minutes * 60_000).toISOString();
    seed(ids.convOps, [
      { authorId: ids.bruno, body: '@Ana Restrepo mira el precio', mentions: [{ userId: ids.ana, start: 0, length: 13 }], createdAt: at(30) },
      { authorId: ids.bruno, body: '@todos reunión', mentions: [{ userId: 'all', start: 0, length: 6 }], createdAt: at(20) },
      { authorId: ids.ana, body: 'listo', createdAt: at(10) },
      { authorId: ids.ana, body: '@Ana Restrepo yo misma', mentions: [{ userId: ids.ana, start: 0, length: 13 }], createdAt: at(5) },
    ], { reads: { [ids.ana]: 1 } });
    stored(ids.convOps, 3).replyTo = stored(ids.convOps, 1).id;
    const all = ask('GET', '/api/v1/mentions?limit=50');
    assert.deepEqual(all.mentions.map((m) => [m.message.seq, m.read, m.answered, m.all]), [[2, false, false, true], [1, true, true, false]]);
    assert.equal(all.mentions[0].conversationId, ids.convOps);
    assert.deepEqual(ask('GET', '/api/v1/mentions?pending=1').mentions.map((m) => m.message.seq), [2]);
    assert.deepEqual(ask('GET', '/api/v1/mentions?q=PRECIO').mentions.map((m) => m.message.seq), [1]);
    assert.deepEqual(ask('GET', `/api/v1/mentions?before=${encodeURIComponent(all.mentions[0].createdAt)}`).mentions.map((m) => m.message.seq), [1]);
    assert.equal(ask('GET', '/api/v1/mentions?limit=1').hasMore, true);
  });
});

describe('view-once opening', () => {
  it('answers the authenticated media paths once, tells the author, and refuses a second or a late opening', () => {
    const photo = storeTestAttachment({ name: 'foto.png', contentType: 'image/png', conversationId: ids.convOps });
    seed(ids.convOps, [
      { authorId: ids.bruno, body: 'mira', viewOnce: true, attachmentIds: [photo.id] },
      { authorId: ids.bruno, body: 'vieja', viewOnce: true, createdAt: new Date(Date.now() - 15 * 86_400_000).toISOString() },
    ]);
    const message = stored(ids.convOps, 1);
    const content = ask('POST', `/api/v1/messages/${message.id}/open`);
    assert.deepEqual(content, { body: 'mira', attachments: [{ id: photo.id, kind: 'image', url: `/api/v1/media/${photo.id}`, contentType: 'image/png' }] });
    const event = state.eventLog.logs[ids.convOps].events.at(-1);
    assert.equal(event.type, 'message.updated');
    assert.deepEqual(event.message.openedBy.map((o) => o.userId), [ids.ana]);
    assert.deepEqual(failure(() => ask('POST', `/api/v1/messages/${message.id}/open`)), { status: 409, code: 'already_opened' });
    assert.deepEqual(failure(() => ask('POST', `/api/v1/messages/${stored(ids.convOps, 2).id}/open`)), { status: 410, code: 'expired' });
    as(ids.bruno);
    assert.deepEqual(failure(() => ask('POST', `/api/v1/messages/${message.id}/open`)), { status: 403, code: 'forbidden' });
  });
});
