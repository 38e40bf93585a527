// Links of messages: previews on the messages, the conversation's links by kind and text, each
// person's saved and seen marks with the pending count, and the reading list's digest.
import assert from 'node:assert/strict';
import { beforeEach, describe, it } from 'node:test';
import { findPersonByEmail } from '../src/directory.js';
import { createRouter } from '../src/router.js';
import registerLinks from '../src/routes/links.js';
import registerMessages, { sendMessage } from '../src/routes/messages.js';
import { openSession } from '../src/sessions.js';
import { configureState, state } from '../src/state.js';

const router = createRouter();
registerMessages({ ...router, options: { test: true } });
registerLinks({ ...router, options: { test: true } });
const bearers = {};
const people = {};

function ask(method, url, { who = 'ana', body } = {}) {
  const parsed = new URL(url, 'http://x');
  const found = router.match(method, parsed.pathname);
  assert.ok(found?.handler, `no route ${method} ${parsed.pathname}`);
  return found.handler({ params: found.params, body, headers: { authorization: `Bearer ${bearers[who]}` }, query: parsed.searchParams });
}

const conv = () => state.directory.conversations.find((c) => c.memberIds.includes(people.ana.id) && c.memberIds.includes(people.bruno.id));
let counter = 0;
const send = (body, who = 'ana') => sendMessage(people[who], conv().id, { clientMessageId: `cmid-test-${++counter}`, body }).message;

beforeEach(() => {
  configureState({ demo: false });
  for (const [who, email] of [['ana', 'ana@andes.test'], ['bruno', 'bruno@andes.test']]) {
    people[who] = findPersonByEmail(email);
    bearers[who] = openSession(people[who].id, { platform: 'web' }).tokens.accessToken;
  }
});

describe('link previews on messages', () => {
  it('gives one preview as linkPreview, several as linkPreviews, registered fields first, and counts them', () => {
    ask('POST', '/__test/link-previews', { body: { url: 'https://youtu.be/abc', preview: { title: 'Charla', durationSec: 125, imageUrl: '/api/v1/link-images/a' } } });
    const before = conv().linkCount ?? 0;
    const one = send('mira https://youtu.be/abc.');
    assert.deepEqual(
      { title: one.linkPreview.title, kind: one.linkPreview.kind, durationSec: one.linkPreview.durationSec, url: one.linkPreview.url },
      { title: 'Charla', kind: undefined, durationSec: 125, url: 'https://youtu.be/abc' },
    );
    const two = send('https://github.com/a/b y https://example.com/x');
    assert.equal(two.linkPreview, undefined);
    assert.deepEqual(two.linkPreviews.map((p) => [p.provider, p.kind]), [['github', 'code'], [null, 'link']]);
    assert.equal(send('sin enlaces').linkPreview, undefined);
    assert.equal(conv().linkCount, before + 3);
  });

  it('lists a conversation newest first by kind group and text, a page at a time', () => {
    send('https://youtube.com/watch?v=1');
    send('https://x.com/ana/status/2');
    send('https://example.com/informe-anual');
    const urls = (query) => ask('GET', `/api/v1/conversations/${conv().id}/links?${query}`).links.map((l) => l.url);
    assert.deepEqual(urls('kind=video'), ['https://youtube.com/watch?v=1']);
    assert.deepEqual(urls('kind=social'), ['https://x.com/ana/status/2']);
    assert.deepEqual(urls('q=INFORME'), ['https://example.com/informe-anual']);
    const first = ask('GET', `/api/v1/conversations/${conv().id}/links?limit=2`);
    assert.equal(first.hasMore, true);
    assert.equal(first.links.length, 2);
  });
});

describe('saved links', () => {
  it('keeps each person’s marks apart and counts saved links not yet seen', () => {
    const message = send('https://example.com/a');
    const id = message.linkPreview.linkId;
    const pending = (who) => ask('GET', '/api/v1/links/saved?state=all', { who }).pending;
    const saved = ask('PUT', `/api/v1/links/${id}/state`, { body: { saved: true, seen: false } });
    assert.ok(saved.savedAt);
    assert.equal(saved.seenAt, null);
    assert.deepEqual([pending('ana'), pending('bruno')], [1, 0]);
    assert.equal(ask('GET', '/api/v1/links/saved?state=pending').links.length, 1);
    ask('PUT', `/api/v1/links/${id}/state`, { body: { seen: true } });
    assert.equal(pending('ana'), 0);
    assert.deepEqual(ask('GET', '/api/v1/links/saved?state=seen').links.map((l) => l.id), [id]);
    ask('PUT', `/api/v1/links/${id}/state`, { body: { saved: false } });
    assert.equal(ask('GET', '/api/v1/links/saved?state=all').links.length, 0);
  });
});

describe('reading list', () => {
  it('digests a few pending items at a time, marking them read, and says how many remain', () => {
    const urls = ['https://a.test/1', 'https://a.test/2', 'https://a.test/3', 'https://a.test/4'];
    ask('POST', '/__test/reading', { body: { userId: people.ana.id, items: urls.map((url, i) => ({ url, title: `T${i}`, summary: i % 2 ? 'corto' : null })) } });
    const digest = ask('POST', '/api/v1/reading/digest', { body: {} });
    assert.equal(digest.items.length, 3);
    assert.equal(digest.remaining, 1);
    assert.deepEqual(ask('GET', '/api/v1/reading?state=pending&source=whatsapp').items.map((i) => i.url), ['https://a.test/4']);
    assert.equal(ask('GET', '/api/v1/reading?state=pending&source=whatsapp', { who: 'bruno' }).items.length, 0);
  });
});
