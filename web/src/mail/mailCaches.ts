// The mailbox is read live from the provider, so what was read is kept in page memory and shared by
// every browser: lists by query, details and HTML by message, and what other modules keep of it. All of
// it is one user's mail, so the caches empty as soon as the session identity changes.
import { clientStore } from '../core/store/clientStore';
import type { MailboxMessage, MailDetail, MailProvider } from './mailboxTypes';

/** Drops the oldest inserted entry once a new one would pass the limit. */
export class InsertionCache<V> {
  private entries = new Map<string, V>();
  constructor(private readonly limit: number) {}

  get(key: string): V | undefined {
    return this.entries.get(key);
  }

  set(key: string, value: V): void {
    if (!this.entries.has(key) && this.entries.size >= this.limit) {
      const oldest = this.entries.keys().next().value;
      if (oldest !== undefined) this.entries.delete(oldest);
    }
    this.entries.set(key, value);
  }

  delete(key: string): void {
    this.entries.delete(key);
  }

  clear(): void {
    this.entries.clear();
  }

  get size(): number {
    return this.entries.size;
  }
}

export interface MailListEntry {
  items: MailboxMessage[];
  next: string | null;
  /** When the list was last loaded (epoch ms). */
  at: number;
}

const lists = new InsertionCache<MailListEntry>(30);
const details = new InsertionCache<Promise<MailDetail>>(60);
const htmls = new InsertionCache<Promise<string>>(30);
const others: InsertionCache<unknown>[] = [];
let owner: string | null = null;

/** Empties everything when another session (or nobody) is signed in since the last use. */
function sameOwner(): void {
  const identity = clientStore.getSessionIdentity();
  if (identity === owner) return;
  owner = identity;
  lists.clear();
  details.clear();
  htmls.clear();
  for (const cache of others) cache.clear();
}

/** A cache of more of the mail, kept by its owner's module and emptied with these; read it through `ownedMailEntry`. */
export function ownedMailCache<V>(limit: number): InsertionCache<V> {
  const cache = new InsertionCache<V>(limit);
  others.push(cache);
  return cache;
}

/** The entry of `key`, made by `make` when missing, for the session now signed in. */
export function ownedMailEntry<V>(cache: InsertionCache<V>, key: string, make: () => V): V {
  sameOwner();
  const held = cache.get(key);
  if (held !== undefined) return held;
  const value = make();
  cache.set(key, value);
  return value;
}

export function cachedMailList(key: string): MailListEntry | undefined {
  sameOwner();
  return lists.get(key);
}

export function storeMailList(key: string, entry: MailListEntry): void {
  sameOwner();
  lists.set(key, entry);
}

/** After a reply the lists may have changed everywhere. */
export function forgetMailLists(): void {
  lists.clear();
}

/** One promise per message, kept while it holds; a failed one is dropped so the next call asks again. */
function shared<V>(cache: InsertionCache<Promise<V>>, key: string, load: () => Promise<V>): Promise<V> {
  sameOwner();
  const held = cache.get(key);
  if (held) return held;
  const promise = load();
  cache.set(key, promise);
  promise.catch(() => {
    if (cache.get(key) === promise) cache.delete(key);
  });
  return promise;
}

export function getMailCached(provider: MailProvider, id: string): Promise<MailDetail> {
  return shared(details, `${provider}:${id}`, () => clientStore.getMail(provider, id) as Promise<MailDetail>);
}

export function liveMailHtmlCached(provider: MailProvider, id: string): Promise<string> {
  return shared(htmls, `${provider}:${id}`, async () => (await clientStore.liveMailHtml(provider, id)).html);
}
