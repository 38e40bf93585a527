import { describe, expect, it } from 'vitest';
import { IDBFactory as FakeIDBFactory } from 'fake-indexeddb';
import { IndexedDbKvStore, MemoryKvStore, openKvStore, type KvStore } from './kv';

async function fill(store: KvStore) {
  await store.set('u:abc:outbox', [{ id: 1 }]);
  await store.set('u:abc:cache:v1:boot', { v: 1 });
  await store.set('u:abcd:outbox', [{ id: 2 }]);
  await store.set('device:id', 'dev-1');
}

async function remaining(store: KvStore) {
  const keys = ['u:abc:outbox', 'u:abc:cache:v1:boot', 'u:abcd:outbox', 'device:id'];
  const values = await Promise.all(keys.map((k) => store.get(k)));
  return keys.filter((_, i) => values[i] !== undefined);
}

const makers: Array<[string, () => KvStore]> = [
  ['memory', () => new MemoryKvStore()],
  ['IndexedDB', () => openKvStore(new FakeIDBFactory())],
];

describe.each(makers)('%s kv store', (_name, make) => {
  it('keeps structured values and deletes single keys', async () => {
    const store = make();
    await store.set('k', { nested: [1, 'two'] });
    expect(await store.get('k')).toEqual({ nested: [1, 'two'] });
    await store.del('k');
    expect(await store.get('k')).toBeUndefined();
  });

  it('clears one user prefix without touching a user whose id only begins the same', async () => {
    const store = make();
    await fill(store);
    await store.clearPrefix('u:abc:');
    expect(await remaining(store)).toEqual(['u:abcd:outbox', 'device:id']);
  });
});

describe('openKvStore', () => {
  it('uses IndexedDB database "brondix" with store "kv"', async () => {
    const factory = new FakeIDBFactory();
    const store = openKvStore(factory);
    await store.set('cache:lastUser', 'u1');
    const direct = new IndexedDbKvStore(
      new Promise((resolve, reject) => {
        const open = factory.open('brondix', 1);
        open.onsuccess = () => resolve(open.result);
        open.onerror = () => reject(open.error);
      }),
    );
    expect(await direct.get('cache:lastUser')).toBe('u1');
  });

  it.each([
    ['no IndexedDB', undefined],
    ['an open that throws', { open: () => { throw new Error('SecurityError'); } } as unknown as IDBFactory],
    [
      'an open that fails later',
      {
        open: () => {
          const request = { error: new Error('denied') } as unknown as IDBOpenDBRequest;
          setTimeout(() => request.onerror?.(new Event('error')));
          return request;
        },
      } as unknown as IDBFactory,
    ],
  ])('runs in memory with %s', async (_name, factory) => {
    const store = openKvStore(factory);
    await store.set('u:abc:outbox', ['item']);
    expect(await store.get('u:abc:outbox')).toEqual(['item']);
    await store.clearPrefix('u:abc:');
    expect(await store.get('u:abc:outbox')).toBeUndefined();
  });
});
