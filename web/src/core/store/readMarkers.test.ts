import { afterEach, describe, expect, it, vi } from 'vitest';
import { fakeService } from '../testing/fakeService';
import { bootstrap, conversation, metaOf, signedInStore, endStores } from '../testing/storeKit';

afterEach(async () => {
  await endStores();
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

const readAnswer = (lastReadSeq: number, readRevision: number, unreadMentions = 0) => ({ body: { lastReadSeq, readRevision, unreadMentions } });

describe('unread counts', () => {
  it.each([
    ['counts every number after the marker less those seen ahead', { lastMessageSeq: 20, lastReadSeq: 10 }, [15, 16, 25], 8],
    ['starts at the visible history when it lies above the marker', { lastMessageSeq: 35, lastReadSeq: 10, historyFromSeq: 30 }, [], 5],
  ])('%s', async (_label, fields, seen, expected) => {
    const { store } = await signedInStore(bootstrap([conversation('c1', fields)]));
    for (const s of seen) store.seenAhead('c1').add(s);
    store.refreshSeenAhead('c1');
    expect(metaOf(store, 'c1').unread).toBe(expected);
  });
});

describe('markRead', () => {
  it('sends one POST 400 ms after the last of a burst, with the last target', async () => {
    vi.useFakeTimers();
    const { store } = await signedInStore(bootstrap([conversation('c1', { lastMessageSeq: 20, lastReadSeq: 10, unread: 10, unreadMentions: 2 })]));
    const service = fakeService({ 'POST /conversations/c1/read': () => readAnswer(15, 2) });
    for (const seq of [11, 12, 13, 14, 15]) {
      store.markRead('c1', seq);
      await vi.advanceTimersByTimeAsync(60);
    }
    expect(metaOf(store, 'c1')).toMatchObject({ lastReadSeq: 15, unread: 5, unreadMentions: 2 });
    await vi.advanceTimersByTimeAsync(339);
    expect(service.sent).toHaveLength(0);
    await vi.advanceTimersByTimeAsync(1);
    expect(service.sent.map((r) => r.body)).toEqual([{ seq: 15 }]);
    expect(metaOf(store, 'c1')).toMatchObject({ lastReadSeq: 15, readRevision: 2 });
  });

  it('marks up to the last message and clears the mentions; a number at or below the marker sends nothing', async () => {
    vi.useFakeTimers();
    const { store } = await signedInStore(bootstrap([conversation('c1', { lastMessageSeq: 20, lastReadSeq: 10, unreadMentions: 3 })]));
    const service = fakeService({ 'POST /conversations/c1/read': () => readAnswer(20, 2) });
    store.markRead('c1', 99);
    expect(metaOf(store, 'c1')).toMatchObject({ lastReadSeq: 20, unread: 0, unreadMentions: 0 });
    store.markRead('c1', 20);
    await vi.advanceTimersByTimeAsync(400);
    expect(service.sent.map((r) => r.body)).toEqual([{ seq: 20 }]);
    store.markRead('c1', 12);
    await vi.advanceTimersByTimeAsync(400);
    expect(service.sent).toHaveLength(1);
  });

  it('reloads the bootstrap when the read request fails, keeping the optimistic marker', async () => {
    vi.useFakeTimers();
    const { store } = await signedInStore(bootstrap([conversation('c1', { lastMessageSeq: 20 })]));
    const service = fakeService({ 'POST /conversations/c1/read': () => ({ status: 500 }) });
    store.markRead('c1', 18);
    await vi.advanceTimersByTimeAsync(400 + 250);
    expect(service.to('GET', '/bootstrap')).toHaveLength(1);
  });
});

describe('applyConfirmedRead', () => {
  it.each([
    ['a lower revision changes nothing', 3, 4, 10],
    ['an equal revision is applied, even backwards', 4, 4, 8],
    ['a higher revision is applied', 5, 4, 12],
  ])('%s', async (_label, revision, held, expected) => {
    const { store } = await signedInStore(bootstrap([conversation('c1', { lastMessageSeq: 20, lastReadSeq: 10, readRevision: held })]));
    store.applyConfirmedRead('c1', revision === 4 ? 8 : 12, revision);
    expect(metaOf(store, 'c1').lastReadSeq).toBe(expected);
  });

  it('without a revision only moves forward; reaching the end clears the mentions', async () => {
    const { store } = await signedInStore(bootstrap([conversation('c1', { lastMessageSeq: 20, lastReadSeq: 10, unreadMentions: 2 })]));
    store.applyConfirmedRead('c1', 5);
    expect(metaOf(store, 'c1')).toMatchObject({ lastReadSeq: 10, unreadMentions: 2 });
    store.applyConfirmedRead('c1', 20);
    expect(metaOf(store, 'c1')).toMatchObject({ lastReadSeq: 20, unread: 0, unreadMentions: 0 });
  });
});

describe('markUnread and markTreeRead', () => {
  it('moves the marker back on a higher revision and raises the count', async () => {
    const { store } = await signedInStore(bootstrap([conversation('c1', { lastMessageSeq: 20, lastReadSeq: 20, readRevision: 3 })]));
    const service = fakeService({ 'POST /conversations/c1/unread': () => ({ body: { lastReadSeq: 16, readRevision: 4 } }) });
    await store.markUnread('c1', 17);
    expect(service.sent[0].body).toEqual({ seq: 17 });
    expect(metaOf(store, 'c1')).toMatchObject({ lastReadSeq: 16, readRevision: 4, unread: 4 });
  });

  it('reports a failure and changes nothing', async () => {
    const { store } = await signedInStore(bootstrap([conversation('c1', { lastMessageSeq: 20, lastReadSeq: 20 })]));
    fakeService({ 'POST /conversations/c1/unread': () => ({ status: 403, body: { error: { code: 'forbidden', message: 'No' } } }) });
    await expect(store.markUnread('c1', 17)).rejects.toMatchObject({ code: 'forbidden' });
    expect(metaOf(store, 'c1').lastReadSeq).toBe(20);
  });

  it('marks the conversation and its unread threads in one request, leaving side chats out', async () => {
    const { store } = await signedInStore(
      bootstrap([
        conversation('root', { lastMessageSeq: 9, lastReadSeq: 7, unread: 2 }),
        conversation('t1', { parentId: 'root', deriveKind: 'thread', lastMessageSeq: 4, lastReadSeq: 1, unread: 3 }),
        conversation('t2', { parentId: 'root', deriveKind: 'thread' }),
        conversation('side', { parentId: 'root', deriveKind: 'side', lastMessageSeq: 5, lastReadSeq: 0, unread: 5 }),
      ]),
    );
    const service = fakeService({
      'POST /conversations/root/read-tree': () => ({
        body: { marked: [{ conversationId: 'root', lastReadSeq: 9, readRevision: 2 }, { conversationId: 't1', lastReadSeq: 4, readRevision: 2 }] },
      }),
    });
    await store.markTreeRead('root');
    expect(service.sent[0].body).toEqual({ items: [{ conversationId: 'root', seq: 9 }, { conversationId: 't1', seq: 4 }] });
    expect([metaOf(store, 'root').unread, metaOf(store, 't1').unread, metaOf(store, 'side').unread]).toEqual([0, 0, 5]);
    service.sent.length = 0;
    await store.markTreeRead('root');
    expect(service.sent).toHaveLength(0);
  });
});
