import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Bootstrap, Conversation, Message } from '../entities';
import { MemoryKvStore } from '../kv';
import { LayerStore } from '../testing/layerStore';
import { prefetchCandidates, recentConversationIds, runLimited, whenIdle } from './persistence';

const minute = (n: number) => new Date(Date.UTC(2026, 8, 29, 12, n)).toISOString();

/** 31 conversations; c0 has the newest last message, c30 the oldest. */
function conversations(count = 31): Conversation[] {
  return Array.from({ length: count }, (_, i) => ({
    id: `c${i}`, kind: 'group', lastMessageAt: minute(59 - i), lastEventSeq: 100,
  }));
}

const bootstrap = (userId = 'u1', convs = conversations()): Bootstrap => ({
  me: { id: userId, name: 'Ana' },
  conversations: convs,
  waInbox: [{ accountId: 'wa1', jid: 'j1' }],
});

const messages = (count: number, conversationId = 'c0'): Message[] =>
  Array.from({ length: count }, (_, i) => ({
    id: `m${i + 1}`, seq: i + 1, conversationId, authorId: 'u2', body: `hola ${i + 1}`, createdAt: minute(0),
  }));

describe('persist', () => {
  let kv: MemoryKvStore;
  let store: LayerStore;

  beforeEach(() => {
    vi.useFakeTimers();
    kv = new MemoryKvStore();
    store = new LayerStore({ storage: kv });
  });
  afterEach(() => {
    vi.useRealTimers();
  });

  it('writes the boot cache and the last 50 messages 5 s after a change', async () => {
    store.signInWith(bootstrap());
    store.setConv('c0', { loaded: true, hasMore: false, messages: messages(80), lastEventSeq: 90 });
    await vi.advanceTimersByTimeAsync(4999);
    expect(await kv.get('cache:lastUser')).toBeUndefined();
    await vi.advanceTimersByTimeAsync(1);

    expect(await kv.get('cache:lastUser')).toBe('u1');
    const boot = await kv.get<{ v: number; userId: string; savedAt: string; data: Bootstrap }>('u:u1:cache:v1:boot');
    expect(boot).toMatchObject({ v: 1, userId: 'u1', savedAt: new Date().toISOString() });
    expect(boot?.data.waInbox).toEqual([]);
    expect(boot?.data.conversations).toHaveLength(31);
    const conv = await kv.get<{ messages: Message[]; hasMore: boolean; lastEventSeq: number }>('u:u1:cache:v1:conv:c0');
    expect(conv?.messages.map((m) => m.seq)).toEqual(Array.from({ length: 50 }, (_, i) => i + 31));
    expect(conv).toMatchObject({ v: 1, hasMore: true, lastEventSeq: 90 });
    expect(await kv.get('u:u1:cache:v1:convs')).toEqual(['c0']);
  });

  it('writes at once when the page is hidden, and nothing when no persist is pending', async () => {
    const set = vi.spyOn(kv, 'set');
    store.flushPersist();
    expect(set).not.toHaveBeenCalled();
    store.signInWith(bootstrap());
    store.flushPersist();
    await vi.advanceTimersByTimeAsync(0);
    expect(await kv.get('cache:lastUser')).toBe('u1');
    expect(store.pendingPersist).toBe(false);
  });

  it('drops the cache of a conversation that falls out of the 30 most recent', async () => {
    store.signInWith(bootstrap());
    for (const id of ['c0', 'c29']) store.setConv(id, { loaded: true, messages: messages(3, id), lastEventSeq: 5 });
    await vi.advanceTimersByTimeAsync(5000);
    expect(await kv.get('u:u1:cache:v1:convs')).toEqual(['c0', 'c29']);

    // c30 gets a new message and becomes the newest: c29 is now the 31st.
    const convs = bootstrap().conversations.map((c) => (c.id === 'c30' ? { ...c, lastMessageAt: minute(59.5) } : c));
    store.set({ data: { ...bootstrap(), conversations: convs } });
    store.setConv('c30', { loaded: true, messages: messages(2, 'c30'), lastEventSeq: 3 });
    await vi.advanceTimersByTimeAsync(5000);

    expect(await kv.get('u:u1:cache:v1:conv:c29')).toBeUndefined();
    expect(await kv.get('u:u1:cache:v1:conv:c0')).toBeDefined();
    expect(await kv.get('u:u1:cache:v1:convs')).toEqual(['c0', 'c30']);
  });

  it('does not write a dirty conversation outside the recent set, and forgets its mark', async () => {
    store.signInWith(bootstrap());
    store.setConv('c30', { loaded: true, messages: messages(2, 'c30') });
    await vi.advanceTimersByTimeAsync(5000);
    expect(await kv.get('u:u1:cache:v1:conv:c30')).toBeUndefined();
    expect(store.dirtyConversationIds).toEqual([]);
  });

  it('stops after the boot write when the session changed meanwhile', async () => {
    store.signInWith(bootstrap());
    store.setConv('c0', { loaded: true, messages: messages(2) });
    const realSet = kv.set.bind(kv);
    vi.spyOn(kv, 'set').mockImplementation(async (key, value) => {
      await realSet(key, value);
      if (key === 'cache:lastUser') store.changeSession();
    });
    await vi.advanceTimersByTimeAsync(5000);
    expect(await kv.get('u:u1:cache:v1:conv:c0')).toBeUndefined();
  });
});

describe('readBootCache and readConvCache', () => {
  it('reads the last user boot cache and ignores one whose user differs', async () => {
    const kv = new MemoryKvStore();
    const store = new LayerStore({ storage: kv });
    await kv.set('cache:lastUser', 'u1');
    await kv.set('u:u1:cache:v1:boot', { v: 1, userId: 'u1', savedAt: minute(0), data: bootstrap('u1') });
    expect((await store.readBootCache())?.data.me.id).toBe('u1');

    await kv.set('u:u1:cache:v1:boot', { v: 1, userId: 'u2', savedAt: minute(0), data: bootstrap('u1') });
    expect(await store.readBootCache()).toBeNull();
    await kv.set('u:u1:cache:v1:boot', { v: 1, userId: 'u1', savedAt: minute(0), data: bootstrap('u2') });
    expect(await store.readBootCache()).toBeNull();
    await kv.set('u:u1:cache:v1:boot', { v: 2, userId: 'u1', savedAt: minute(0), data: bootstrap('u1') });
    expect(await store.readBootCache()).toBeNull();
  });

  it('gives nothing when the kv store fails to read', async () => {
    const kv = new MemoryKvStore();
    vi.spyOn(kv, 'get').mockRejectedValue(new Error('broken'));
    const store = new LayerStore({ storage: kv });
    expect(await store.readBootCache()).toBeNull();
    store.set({ status: 'ready', data: bootstrap() });
    expect(await store.readConvCache('c0')).toBeNull();
  });

  it.each([
    ['a cache behind the bootstrap is used', { lastEventSeq: 90 }, {}, [1, 2, 3]],
    ['a cache ahead of the bootstrap is not trusted', { lastEventSeq: 101 }, {}, null],
    ['messages at or below historyFromSeq never come out', { lastEventSeq: 90 }, { historyFromSeq: 2 }, [3]],
    ['a conversation the bootstrap no longer lists', { lastEventSeq: 90 }, { id: 'gone' }, null],
  ])('%s', async (_name, cacheFields, convFields, seqs) => {
    const kv = new MemoryKvStore();
    const store = new LayerStore({ storage: kv });
    const conv = { ...conversations(1)[0], ...convFields };
    store.set({ status: 'ready', data: bootstrap('u1', [conv]) });
    await kv.set('u:u1:cache:v1:conv:c0', { v: 1, savedAt: minute(0), messages: messages(3), hasMore: true, ...cacheFields });
    const cache = await store.readConvCache('c0');
    expect(cache ? cache.messages.map((m) => m.seq) : null).toEqual(seqs);
  });

  it('gives nothing while nobody is signed in', async () => {
    expect(await new LayerStore().readConvCache('c0')).toBeNull();
  });
});

describe('recent set, prefetch choice and runLimited', () => {
  it('orders by last message, newest first, with conversations without one last', () => {
    const convs: Conversation[] = [
      { id: 'none', kind: 'group' },
      { id: 'old', kind: 'group', lastMessageAt: minute(1) },
      { id: 'new', kind: 'group', lastMessageAt: minute(2) },
    ];
    expect([...recentConversationIds(convs, 2)]).toEqual(['new', 'old']);
  });

  it('takes unread conversations before pinned ones, skips loaded ones, at most 8', () => {
    const convs: Conversation[] = [
      { id: 'pinned-new', kind: 'group', pinnedAt: minute(0), lastMessageAt: minute(50) },
      { id: 'unread-old', kind: 'group', unread: 2, lastMessageAt: minute(1) },
      { id: 'unread-loaded', kind: 'group', unread: 1, lastMessageAt: minute(40) },
      { id: 'quiet', kind: 'group', lastMessageAt: minute(30) },
      ...Array.from({ length: 10 }, (_, i): Conversation => ({ id: `u${i}`, kind: 'group', unread: 1, lastMessageAt: minute(10 + i) })),
    ];
    const loaded = { 'unread-loaded': { messages: [], lastEventSeq: 0, hasMore: false, loaded: true, loading: false } };
    const chosen = prefetchCandidates({ ...bootstrap(), conversations: convs }, loaded).map((c) => c.id);
    expect(chosen).toEqual(['u9', 'u8', 'u7', 'u6', 'u5', 'u4', 'u3', 'u2']);
    const few = prefetchCandidates({ ...bootstrap(), conversations: convs.slice(0, 4) }, loaded).map((c) => c.id);
    expect(few).toEqual(['unread-old', 'pinned-new']);
  });

  it('runs at most n tasks at once, in order, and goes on after a failure', async () => {
    let running = 0;
    let peak = 0;
    const seen: number[] = [];
    await runLimited([1, 2, 3, 4, 5], 2, async (n) => {
      running += 1;
      peak = Math.max(peak, running);
      seen.push(n);
      await new Promise((r) => setTimeout(r, 1));
      running -= 1;
      if (n === 2) throw new Error('boom');
    });
    expect(peak).toBe(2);
    expect(seen).toEqual([1, 2, 3, 4, 5]);
  });
});

describe('whenIdle', () => {
  afterEach(() => {
    vi.unstubAllGlobals();
    vi.useRealTimers();
  });

  it('asks for idle time with a 2000 ms timeout', () => {
    const requestIdleCallback = vi.fn();
    vi.stubGlobal('requestIdleCallback', requestIdleCallback);
    whenIdle(() => {});
    expect(requestIdleCallback).toHaveBeenCalledWith(expect.any(Function), { timeout: 2000 });
  });

  it('waits 1200 ms where the page has no idle callback', () => {
    vi.useFakeTimers();
    vi.stubGlobal('requestIdleCallback', undefined);
    const task = vi.fn();
    whenIdle(task);
    vi.advanceTimersByTime(1199);
    expect(task).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(task).toHaveBeenCalledOnce();
  });
});
