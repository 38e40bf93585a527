import { afterEach, describe, expect, it, vi } from 'vitest';
import type { ConversationEvent } from '../events';
import { fakeService } from '../testing/fakeService';
import { ME, bootstrap, conversation, message, signedInStore, endStores } from '../testing/storeKit';

afterEach(async () => {
  await endStores();
  vi.unstubAllGlobals();
  vi.useRealTimers();
});

const page = (seqs: number[], lastEventSeq: number, hasMore = true) => ({
  body: { messages: seqs.map((s) => message('c1', s)), hasMore, lastEventSeq },
});

/** `count` pin events after `after`. */
const pinEvents = (after: number, count: number): ConversationEvent[] =>
  Array.from({ length: count }, (_, i) => ({ type: 'pins.changed', conversationId: 'c1', eventSeq: after + i + 1, messageIds: [] }));

/** Events of the log after the asked number, 200 a page, out of `total` after `from`. */
function eventLog(from: number, total: number) {
  return (r: { path: string }) => {
    const after = Number(new URL(r.path, 'http://x').searchParams.get('after'));
    const left = Math.max(0, from + total - after);
    return { body: { events: pinEvents(after, Math.min(200, left)), resetRequired: false } };
  };
}

describe('openConversation', () => {
  it('shares one request among concurrent openers, who complete together', async () => {
    const { store } = await signedInStore(bootstrap([conversation('c1')]));
    const service = fakeService({
      'GET /conversations/c1/messages': () => page([9, 10], 10),
      'GET /conversations/c1/events': () => ({ body: { events: [] } }),
    });
    await Promise.all([store.openConversation('c1'), store.openConversation('c1', true)]);
    expect(service.to('GET', '/conversations/c1/messages?limit=50')).toHaveLength(1);
    expect(store.getState().conversations.c1).toMatchObject({ loaded: true, loading: false, lastEventSeq: 10 });
  });

  it("fails an aborted opener with its reason and lets the joined opener complete", async () => {
    const { store } = await signedInStore(bootstrap([conversation('c1')]));
    let answer!: () => void;
    fakeService({
      'GET /conversations/c1/messages': () => new Promise((done) => (answer = () => done(page([10], 10)))),
      'GET /conversations/c1/events': () => ({ body: { events: [] } }),
    });
    const first = new AbortController();
    const firstOpen = store.openConversation('c1', false, first.signal);
    const second = store.openConversation('c1');
    await vi.waitFor(() => expect(answer).toBeTypeOf('function'));
    first.abort(new Error('left the screen'));
    await expect(firstOpen).rejects.toThrow('left the screen');
    answer();
    await second;
    expect(store.getState().conversations.c1.loaded).toBe(true);
  });

  it('leaves the window as it was, not loading, when the newest page fails', async () => {
    const { store } = await signedInStore(bootstrap([conversation('c1')]));
    fakeService({ 'GET /conversations/c1/messages': () => ({ status: 500 }) });
    await expect(store.openConversation('c1')).rejects.toMatchObject({ code: 'internal' });
    expect(store.getState().conversations.c1).toMatchObject({ loading: false, loaded: false });
  });

  it('falls back to the newest page when a cached window would need a 26th page', async () => {
    const { store, storage } = await signedInStore(bootstrap([conversation('c1', { lastEventSeq: 6000 })]));
    await storage.set(`u:${ME}:cache:v1:conv:c1`, { v: 1, savedAt: '', messages: [message('c1', 1)], hasMore: false, lastEventSeq: 10 });
    const service = fakeService({
      'GET /conversations/c1/events': eventLog(10, 5000),
      'GET /conversations/c1/messages': () => page([40, 41], 5010),
    });
    await store.openConversation('c1');
    const asked = service.sent.map((r) => r.path);
    expect(asked.slice(0, 25).every((p) => p.includes('/events'))).toBe(true);
    expect(asked[25]).toBe('/conversations/c1/messages?limit=50');
    // Then the usual catch-up after the newest page.
    expect(asked.slice(26)).toEqual(['/conversations/c1/events?after=5010&limit=200']);
    expect(store.getState().conversations.c1).toMatchObject({ loaded: true, cached: false, lastEventSeq: 5010 });
    expect(store.getState().conversations.c1.messages.map((m) => m.seq)).toEqual([40, 41]);
  });
});

describe('catchUp', () => {
  it.each([
    ['a full page of 200 is followed by another request', 200, ['after=10', 'after=210']],
    ['a page of 199 ends the loop', 199, ['after=10']],
  ])('%s', async (_label, total, afters) => {
    const { store } = await signedInStore(bootstrap([conversation('c1')]));
    store.setConv('c1', { loaded: true, lastEventSeq: 10 });
    const service = fakeService({ 'GET /conversations/c1/events': eventLog(10, total) });
    await store.catchUp('c1');
    expect(service.sent.map((r) => new URL(r.path, 'http://x').searchParams.toString())).toEqual(afters.map((a) => `${a}&limit=200`));
    expect(store.getState().conversations.c1.lastEventSeq).toBe(10 + total);
  });

  it('reloads the window with force when the service cannot replay, dropping older pages', async () => {
    const { store } = await signedInStore(bootstrap([conversation('c1')]));
    store.setConv('c1', { loaded: true, lastEventSeq: 10, messages: [message('c1', 1), message('c1', 10)] });
    const service = fakeService({
      'GET /conversations/c1/events': (r) => ({ body: { events: [], resetRequired: r.path.includes('after=10&') } }),
      'GET /conversations/c1/messages': () => page([30, 31], 40),
    });
    await store.catchUp('c1');
    await vi.waitFor(() => expect(store.getState().conversations.c1.lastEventSeq).toBe(40));
    expect(store.getState().conversations.c1.messages.map((m) => m.seq)).toEqual([30, 31]);
    expect(service.to('GET', '/conversations/c1/messages?limit=50')).toHaveLength(1);
  });

  it('passes over the events that live events applied while its page was on its way', async () => {
    const { store } = await signedInStore(bootstrap([conversation('c1')]));
    store.setConv('c1', { loaded: true, lastEventSeq: 10, messages: [message('c1', 10)] });
    const created: ConversationEvent = { type: 'message.created', conversationId: 'c1', eventSeq: 11, message: message('c1', 11, { body: 'hola' }) };
    const edited: ConversationEvent = { type: 'message.updated', conversationId: 'c1', eventSeq: 12, message: message('c1', 11, { body: 'hola, editado' }) };
    let answer!: () => void;
    fakeService({
      'GET /conversations/c1/events': () => new Promise((done) => (answer = () => done({ body: { events: [created] } }))),
    });
    const caughtUp = store.catchUp('c1');
    await vi.waitFor(() => expect(answer).toBeTypeOf('function'));
    store.onConversationEvent(created);
    store.onConversationEvent(edited);
    answer();
    await caughtUp;
    const window = store.getState().conversations.c1;
    expect([window.lastEventSeq, window.messages.map((m) => m.body)]).toEqual([12, ['m10', 'hola, editado']]);
  });

  it('applies a page as one change: one notification for its 150 events', async () => {
    const { store } = await signedInStore(bootstrap([conversation('c1')]));
    store.setConv('c1', { loaded: true, lastEventSeq: 10 });
    fakeService({ 'GET /conversations/c1/events': eventLog(10, 150) });
    let notified = 0;
    store.subscribe(() => (notified += 1));
    await store.catchUp('c1');
    expect([store.getState().conversations.c1.lastEventSeq, notified]).toEqual([160, 1]);
  });

  it('runs one loop per conversation at a time, which asks once more for a call made while its request was out', async () => {
    const { store } = await signedInStore(bootstrap([conversation('c1')]));
    store.setConv('c1', { loaded: true, lastEventSeq: 10 });
    const answers: Array<() => void> = [];
    const created = (seq: number): ConversationEvent => ({ type: 'message.created', conversationId: 'c1', eventSeq: seq, message: message('c1', seq) });
    const service = fakeService({
      'GET /conversations/c1/events': () =>
        new Promise((done) => answers.push(() => done({ body: { events: answers.length > 1 ? [created(11)] : [] } }))),
    });
    const first = store.catchUp('c1');
    await vi.waitFor(() => expect(answers).toHaveLength(1));
    // Message 11 is written after the first request left: only a second request brings it.
    await Promise.all([store.catchUp('c1'), store.catchUp('c1')]);
    expect(service.sent).toHaveLength(1);
    answers[0]();
    await vi.waitFor(() => expect(answers).toHaveLength(2));
    answers[1]();
    await first;
    expect(service.sent.map((r) => new URL(r.path, 'http://x').searchParams.get('after'))).toEqual(['10', '10']);
    expect(store.getState().conversations.c1.lastEventSeq).toBe(11);
  });
});

describe('loadOlder', () => {
  it('yields false without a request at the start of the history', async () => {
    const { store } = await signedInStore(bootstrap([conversation('c1')]));
    store.setConv('c1', { loaded: true, hasMore: false, messages: [message('c1', 1)] });
    const service = fakeService();
    expect(await store.loadOlder('c1')).toBe(false);
    expect(service.sent).toHaveLength(0);
  });

  it('adds nothing and yields false when the page holds only messages already there, while more exist', async () => {
    const { store } = await signedInStore(bootstrap([conversation('c1')]));
    store.setConv('c1', { loaded: true, hasMore: true, messages: [message('c1', 20), message('c1', 21)] });
    fakeService({ 'GET /conversations/c1/messages': () => page([20, 21], 21, true) });
    expect(await store.loadOlder('c1', 500)).toBe(false);
    expect(store.getState().conversations.c1.messages).toHaveLength(2);
  });

  it('puts older messages first with a count clamped to 100', async () => {
    const { store } = await signedInStore(bootstrap([conversation('c1')]));
    store.setConv('c1', { loaded: true, hasMore: true, messages: [message('c1', 20)] });
    const service = fakeService({ 'GET /conversations/c1/messages': () => page([18, 19], 21, false) });
    expect(await store.loadOlder('c1', 500)).toBe(true);
    expect(service.sent[0].path).toBe('/conversations/c1/messages?before=20&limit=100');
    expect(store.getState().conversations.c1).toMatchObject({ hasMore: false, loading: false });
    expect(store.getState().conversations.c1.messages.map((m) => m.seq)).toEqual([18, 19, 20]);
  });
});

describe('prefetch', () => {
  it('opens unread and pinned conversations when the page is idle, at most 8', async () => {
    vi.useFakeTimers();
    const unread = Array.from({ length: 9 }, (_, i) => conversation(`u${i}`, { unread: 1, lastMessageAt: `2026-09-2${i}` }));
    const { store } = await signedInStore(bootstrap([...unread, conversation('pinned', { pinnedAt: '2026-01-01' }), conversation('quiet')]));
    const service = fakeService({ 'GET /conversations/:id': () => ({ status: 404 }) });
    void store.prefetch();
    await vi.advanceTimersByTimeAsync(2500);
    const opened = service.sent.map((r) => r.path.split('/')[2]);
    expect(opened).toHaveLength(8);
    expect(opened).not.toContain('pinned');
    expect(opened).not.toContain('quiet');
  });
});
