import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { readSharedPayload, shareCacheName, takeSharedPayload } from './sharedPayload';

/** Cache Storage as the share worker leaves it: one named cache of request paths and responses. */
class FakeCache {
  entries = new Map<string, Response>();
  failOn: string | null = null;
  async match(key: string) {
    if (key === this.failOn) throw new Error('unreadable');
    return this.entries.get(key)?.clone();
  }
  async delete(key: string) {
    return this.entries.delete(key);
  }
}

let cache: FakeCache;
const original = (globalThis as { caches?: unknown }).caches;

beforeEach(() => {
  cache = new FakeCache();
  (globalThis as { caches?: unknown }).caches = { open: async (name: string) => (name === shareCacheName ? cache : new FakeCache()) };
});

afterEach(() => {
  (globalThis as { caches?: unknown }).caches = original;
});

const query = (q: string) => new URLSearchParams(q);

function seed(meta: Record<string, unknown>, files: Record<string, { body: string; name?: string; type?: string }> = {}) {
  cache.entries.set('/__share/s1/meta', new Response(JSON.stringify(meta)));
  for (const [url, f] of Object.entries(files)) {
    const headers: Record<string, string> = {};
    if (f.name !== undefined) headers['x-file-name'] = f.name;
    if (f.type !== undefined) headers['content-type'] = f.type;
    // A typeless blob, so the response has no content type of its own.
    cache.entries.set(url, new Response(new Blob([f.body]), { headers }));
  }
}

describe('readSharedPayload', () => {
  it('reads the files and text of a share once, then finds only the query text', async () => {
    seed(
      { title: 'Foto', url: 'https://a.example/x', files: ['/__share/s1/f0', '/__share/s1/f1', '/__share/s1/gone'] },
      { '/__share/s1/f0': { body: 'jpeg', name: 'mu%C3%B1eca%201.jpg', type: 'image/jpeg' }, '/__share/s1/f1': { body: 'x' } },
    );
    const first = await readSharedPayload(query('shared=s1&text=del%20enlace'));
    expect(first.text).toBe('Foto\nhttps://a.example/x');
    expect(first.files.map((f) => [f.name, f.type, f.size])).toEqual([
      ['muñeca 1.jpg', 'image/jpeg', 4],
      ['archivo', '', 1],
    ]);
    expect(cache.entries.size).toBe(0);
    expect(await readSharedPayload(query('shared=s1&text=del%20enlace'))).toEqual({ text: 'del enlace', files: [] });
  });

  it.each([
    ['no share id', 'title=Hola&url=https://b.example', 'Hola\nhttps://b.example'],
    ['an id without its meta', 'shared=nada&text=solo%20texto', 'solo texto'],
  ])('falls back to the query text with %s', async (_what, q, text) => {
    expect(await readSharedPayload(query(q))).toEqual({ text, files: [] });
  });

  it('falls back to the query text when the cache cannot be read, or the meta carries no text', async () => {
    seed({ files: [] });
    expect((await readSharedPayload(query('shared=s1&text=q'))).text).toBe('q');
    seed({ text: 'x', files: ['/__share/s1/f0'] }, { '/__share/s1/f0': { body: 'y' } });
    cache.failOn = '/__share/s1/f0';
    expect(await readSharedPayload(query('shared=s1&text=q'))).toEqual({ text: 'q', files: [] });
  });
});

describe('takeSharedPayload', () => {
  it('gives every mount of the page what the one read of a share took, even one that starts before it ends', async () => {
    seed({ text: 'nota', files: ['/__share/s1/f0'] }, { '/__share/s1/f0': { body: 'pdf', name: 'a.pdf', type: 'application/pdf' } });
    const [first, second] = [takeSharedPayload('?shared=s1'), takeSharedPayload('?shared=s1')];
    const expected = { text: 'nota', files: [expect.objectContaining({ name: 'a.pdf' })] };
    expect(await first).toEqual(expected);
    expect(await second).toEqual(expected);
    expect(await takeSharedPayload('?shared=s1')).toEqual(expected);
    expect(cache.entries.size).toBe(0);
  });
});
