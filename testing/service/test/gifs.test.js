// The GIF catalogue and meme templates: paging with its overlap, providers, posting a pick, images.
import assert from 'node:assert/strict';
import { inflateSync } from 'node:zlib';
import { beforeEach, describe, it } from 'node:test';
import { findPersonByEmail, ids } from '../src/directory.js';
import { createRouter } from '../src/router.js';
import registerFiles from '../src/routes/files.js';
import registerGifs, { bandedPng } from '../src/routes/gifs.js';
import { openSession } from '../src/sessions.js';
import { configureState } from '../src/state.js';

const router = createRouter();
registerFiles(router);
registerGifs({ ...router, options: { test: true } });
const bearers = {};

function ask(method, url, { who = 'ana', body } = {}) {
  const parsed = new URL(url, 'http://x');
  const found = router.match(method, parsed.pathname);
  assert.ok(found?.handler, `no route ${method} ${parsed.pathname}`);
  const headers = who ? { authorization: `Bearer ${bearers[who]}` } : {};
  return found.handler({ params: found.params, body, headers, query: parsed.searchParams });
}

function status(run) {
  try {
    run();
  } catch (error) {
    return error.status;
  }
  assert.fail('no failure');
}

beforeEach(() => {
  configureState({ demo: false });
  for (const [who, email] of [['ana', 'ana@andes.test'], ['carla', 'carla@caribe.test']]) {
    bearers[who] = openSession(findPersonByEmail(email).id, { platform: 'web' }).tokens.accessToken;
  }
});

describe('GIF pages', () => {
  it('page 30 items by twelve, each further page repeating the item before its cursor', () => {
    const first = ask('GET', '/api/v1/gifs/search?lang=es&q=hola%20mundo');
    assert.equal(first.items.length, 12);
    assert.equal(first.items[0].title, 'hola mundo 1');
    assert.equal(first.next, '12');
    const second = ask('GET', `/api/v1/gifs/search?lang=es&q=hola%20mundo&cursor=${first.next}`);
    assert.equal(second.items[0].id, first.items[11].id);
    const third = ask('GET', `/api/v1/gifs/search?lang=es&q=hola%20mundo&cursor=${second.next}`);
    assert.equal(third.items.at(-1).title, 'hola mundo 30');
    assert.equal(third.next, undefined);
  });

  it('name the provider with its attribution link, and switch providers by the control', () => {
    assert.deepEqual(ask('GET', '/api/v1/gifs/trending?lang=en').poweredBy, { url: 'https://klipy.com', label: 'Powered by KLIPY' });
    assert.equal(ask('GET', '/api/v1/gifs/trending?lang=en').items[0].title, 'Featured 1');
    ask('POST', '/__test/gifs', { body: { provider: 'openverse' } });
    const free = ask('GET', '/api/v1/gifs/trending?lang=es');
    assert.equal(free.provider, 'openverse');
    assert.match(free.items[0].attribution, /CC BY-SA/);
    ask('POST', '/__test/gifs', { body: { provider: 'tenor' } });
    assert.equal(ask('GET', '/api/v1/gifs/trending?lang=es').poweredBy, undefined);
  });

  it('refuse a search without words, and ask for a session', () => {
    assert.equal(status(() => ask('GET', '/api/v1/gifs/search?lang=es&q=%20')), 400);
    assert.equal(status(() => ask('GET', '/api/v1/gifs/trending', { who: null })), 401);
  });

  it('serve previews without a session, except the first of the query "roto"', () => {
    const [ok, broken] = [ask('GET', '/api/v1/gifs/search?q=hola').items[0], ask('GET', '/api/v1/gifs/search?q=roto').items[0]];
    assert.equal(ask('GET', ok.previewUrl, { who: null }).headers['content-type'], 'image/gif');
    assert.equal(status(() => ask('GET', broken.previewUrl, { who: null })), 404);
    const second = ask('GET', '/api/v1/gifs/search?q=roto').items[1];
    assert.equal(ask('GET', second.previewUrl, { who: null }).status, 200);
  });
});

describe('posting a GIF', () => {
  it('gives a free-catalogue GIF its provenance and a KLIPY GIF its attribution text', () => {
    const klipy = ask('GET', '/api/v1/gifs/trending?lang=es').items[0];
    const plain = ask('POST', `/api/v1/conversations/${ids.convOps}/gifs`, { body: { url: klipy.url } });
    assert.equal(plain.attribution, 'GIF vía KLIPY');
    assert.equal(plain.attachment.contentType, 'image/gif');
    assert.equal(plain.attachment.provenance, undefined);

    ask('POST', '/__test/gifs', { body: { provider: 'openverse' } });
    const free = ask('GET', '/api/v1/gifs/trending?lang=es').items[1];
    const credited = ask('POST', `/api/v1/conversations/${ids.convOps}/gifs`, { body: { url: free.url } });
    assert.equal(credited.attachment.provenance.author, 'Autora 2');
    assert.equal(credited.attachment.provenance.license, 'CC BY-SA 4.0');
  });

  it('refuses a url the catalogue never gave and a conversation the person is not in', () => {
    assert.equal(status(() => ask('POST', `/api/v1/conversations/${ids.convOps}/gifs`, { body: { url: 'https://media.gifs.test/klipy-x-0.gif' } })), 400);
    const item = ask('GET', '/api/v1/gifs/trending?lang=es', { who: 'carla' }).items[0];
    assert.equal(status(() => ask('POST', `/api/v1/conversations/${ids.convOps}/gifs`, { who: 'carla', body: { url: item.url } })), 404);
  });
});

describe('meme templates', () => {
  it('list their images, served as PNG of their size, and one whose full image is missing', () => {
    const { items } = ask('GET', '/api/v1/memes/templates');
    const hola = items.find((t) => t.title === '¡Hola!');
    const png = ask('GET', hola.url, { who: null }).body;
    assert.equal(png.readUInt32BE(16), 1000);
    assert.equal(png.readUInt32BE(20), 600);
    const broken = items.find((t) => t.id === 't-roto');
    assert.equal(status(() => ask('GET', broken.url, { who: null })), 404);
    assert.equal(ask('GET', broken.previewUrl, { who: null }).headers['content-type'], 'image/png');
  });

  it('draw bands of two colours, forty rows each', () => {
    const png = bandedPng(2, 81, [1, 2, 3], [4, 5, 6]);
    const idat = png.subarray(png.indexOf('IDAT') + 4, png.indexOf('IEND') - 8);
    const raw = inflateSync(idat);
    const row = 1 + 2 * 3;
    assert.deepEqual([...raw.subarray(1, 4)], [1, 2, 3]);
    assert.deepEqual([...raw.subarray(40 * row + 1, 40 * row + 4)], [4, 5, 6]);
    assert.deepEqual([...raw.subarray(80 * row + 1, 80 * row + 4)], [1, 2, 3]);
  });
});
