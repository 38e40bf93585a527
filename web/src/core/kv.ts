// The client's key-value store: IndexedDB database "brondix", object store "kv", or memory where
// IndexedDB is missing or cannot be opened.

export interface KvStore {
  get<T = unknown>(key: string): Promise<T | undefined>;
  set(key: string, value: unknown): Promise<void>;
  del(key: string): Promise<void>;
  /** Removes every key that begins with the prefix. */
  clearPrefix(prefix: string): Promise<void>;
}

export class MemoryKvStore implements KvStore {
  private readonly map = new Map<string, unknown>();

  async get<T>(key: string): Promise<T | undefined> {
    return this.map.get(key) as T | undefined;
  }

  async set(key: string, value: unknown): Promise<void> {
    this.map.set(key, value);
  }

  async del(key: string): Promise<void> {
    this.map.delete(key);
  }

  async clearPrefix(prefix: string): Promise<void> {
    for (const key of [...this.map.keys()]) if (key.startsWith(prefix)) this.map.delete(key);
  }
}

const DB_NAME = 'brondix';
const STORE = 'kv';

function openDatabase(factory: IDBFactory): Promise<IDBDatabase> {
  return new Promise((resolve, reject) => {
    const open = factory.open(DB_NAME, 1);
    open.onupgradeneeded = () => {
      open.result.createObjectStore(STORE);
    };
    open.onsuccess = () => resolve(open.result);
    open.onerror = () => reject(open.error ?? new Error('IndexedDB open failed'));
    open.onblocked = () => reject(new Error('IndexedDB open blocked'));
  });
}

/** Every operation is one transaction on "kv" and completes when the transaction does. */
export class IndexedDbKvStore implements KvStore {
  constructor(private readonly db: Promise<IDBDatabase>) {}

  private async run<T>(mode: IDBTransactionMode, work: (store: IDBObjectStore) => IDBRequest<T>): Promise<T> {
    const db = await this.db;
    return new Promise<T>((resolve, reject) => {
      const tx = db.transaction(STORE, mode);
      const request = work(tx.objectStore(STORE));
      tx.oncomplete = () => resolve(request.result);
      tx.onerror = () => reject(tx.error ?? request.error);
      tx.onabort = () => reject(tx.error ?? new Error('IndexedDB transaction aborted'));
    });
  }

  get<T>(key: string): Promise<T | undefined> {
    return this.run('readonly', (s) => s.get(key)) as Promise<T | undefined>;
  }

  async set(key: string, value: unknown): Promise<void> {
    await this.run('readwrite', (s) => s.put(value, key));
  }

  async del(key: string): Promise<void> {
    await this.run('readwrite', (s) => s.delete(key));
  }

  async clearPrefix(prefix: string): Promise<void> {
    await this.run('readwrite', (s) => s.delete(IDBKeyRange.bound(prefix, prefix + '\uFFFF')));
  }
}

/**
 * Answers like a kv store over IndexedDB while the database can be opened, and moves to memory for the
 * page's life as soon as opening fails (throwing or erroring later): the client then works as it would
 * without IndexedDB instead of failing every read and write.
 */
class FallbackKvStore implements KvStore {
  private current: Promise<KvStore>;

  constructor(db: Promise<IDBDatabase>) {
    this.current = db.then(
      () => new IndexedDbKvStore(db),
      () => new MemoryKvStore(),
    );
  }

  async get<T>(key: string): Promise<T | undefined> {
    return (await this.current).get<T>(key);
  }

  async set(key: string, value: unknown): Promise<void> {
    return (await this.current).set(key, value);
  }

  async del(key: string): Promise<void> {
    return (await this.current).del(key);
  }

  async clearPrefix(prefix: string): Promise<void> {
    return (await this.current).clearPrefix(prefix);
  }
}

/** The store of the page: IndexedDB when it can be opened, else memory. */
export function openKvStore(factory: IDBFactory | undefined = globalThis.indexedDB): KvStore {
  if (!factory) return new MemoryKvStore();
  let db: Promise<IDBDatabase>;
  try {
    db = openDatabase(factory);
  } catch {
    return new MemoryKvStore();
  }
  return new FallbackKvStore(db);
}
