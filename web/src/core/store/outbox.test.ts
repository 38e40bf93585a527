import { afterEach, describe, expect, it, vi } from 'vitest';
import { fakeService, type SentRequest } from '../testing/fakeService';
import { ME, bootstrap, conversation, message, signedInStore, endStores } from '../testing/storeKit';
import type { ClientStore } from './clientStore';
import { dueAtOnce, joinQueues, nextDue, retryDelay } from './outbox';
import type { OutboxItem } from './state';

afterEach(async () => {
  await endStores();
  vi.unstubAllGlobals();
  vi.useRealTimers();
});

const OUTBOX = `u:${ME}:outbox`;

/** The REST answer of a post: the stored message with the client's id. */
function stored(r: SentRequest, seq = 11) {
  const body = r.body as { clientMessageId: string; body: string };
  return { status: 201, body: { message: message('c1', seq, { authorId: ME, body: body.body, clientMessageId: body.clientMessageId }), droppedMentions: [] } };
}

const unavailable = () => ({ status: 503, body: { error: { code: 'unavailable', message: 'Fuera de servicio' } } });

async function readyStore() {
  return signedInStore(bootstrap([conversation('c1')]));
}

/** A connected socket whose acknowledgements the test gives. */
function fakeSocket(store: ClientStore, ack: (payload: unknown) => Promise<unknown>) {
  const emitted: [string, unknown][] = [];
  const socket = {
    connected: true,
    removeAllListeners: () => {},
    disconnect: () => {},
    emit: (event: string, payload: unknown) => emitted.push([event, payload]),
    timeout: (ms: number) => ({
      emitWithAck: (event: string, payload: unknown) => {
        emitted.push([event, payload]);
        return Promise.race([ack(payload), new Promise((_, fail) => setTimeout(() => fail(new Error('timeout')), ms))]);
      },
    }),
  };
  (store as unknown as { socket: unknown }).socket = socket;
  return emitted;
}

describe('send', () => {
  it('trims the text and moves mentions with it, dropping those that fall outside', async () => {
    const { store } = await readyStore();
    fakeService();
    vi.useFakeTimers();
    await store.send('c1', '   hello ', null, null, {
      mentions: [{ userId: 'u2', start: 3, length: 5 }, { userId: 'u3', start: 1, length: 5 }],
    });
    expect(store.getState().pending[0]).toMatchObject({ body: 'hello', mentions: [{ userId: 'u2', start: 0, length: 5 }], attempts: 0, status: 'pending' });
    expect('attachments' in store.getState().pending[0]).toBe(false);
  });

  it('queues nothing for white space without attachments', async () => {
    const { store, storage } = await readyStore();
    await store.send('c1', ' \n\t ');
    expect(store.getState().pending).toEqual([]);
    expect(await storage.get(OUTBOX)).toBeUndefined();
  });

  it('sends the payload in the service order, with attachment ids only when present', async () => {
    const { store } = await readyStore();
    const service = fakeService({ 'POST /conversations/c1/messages': (r) => stored(r) });
    await store.send('c1', 'hola', 'm-1', null, { attachments: [{ id: 'a1', name: 'x.png' }], topicId: 't1', viewOnce: true });
    await vi.waitFor(() => expect(store.getState().pending).toEqual([]));
    const body = service.sent[0].body as Record<string, unknown>;
    expect(Object.keys(body)).toEqual(['clientMessageId', 'body', 'replyTo', 'forwarded', 'attachmentIds', 'topicId', 'viewOnce']);
    expect(body.attachmentIds).toEqual(['a1']);
  });
});

describe('delivery passes', () => {
  it('leaves the first of three items waiting 500–1500 ms after a 503 and the others untouched', async () => {
    const { store, storage } = await readyStore();
    fakeService({ 'POST /conversations/c1/messages': unavailable });
    for (const text of ['uno', 'dos', 'tres']) await store.send('c1', text);
    await vi.waitFor(() => expect(store.getState().pending[0].attempts).toBe(1));
    const [first, second, third] = store.getState().pending;
    const ahead = first.nextAttemptAt - Date.now();
    expect(ahead).toBeGreaterThan(400);
    expect(ahead).toBeLessThanOrEqual(1500);
    expect([first.status, second, third].map((x) => (typeof x === 'string' ? x : [x.status, x.attempts, x.nextAttemptAt]))).toEqual([
      'pending', ['pending', 0, 0], ['pending', 0, 0],
    ]);
    await vi.waitFor(async () => expect(((await storage.get(OUTBOX)) as OutboxItem[])[0].attempts).toBe(1));
  });

  it('marks a permanent failure with the service text and goes on; retry delivers it; discard removes it', async () => {
    const { store, storage } = await readyStore();
    let refuse = 1;
    let seq = 10;
    fakeService({
      'POST /conversations/c1/messages': (r) =>
        refuse-- > 0 ? { status: 403, body: { error: { code: 'forbidden', message: 'No puedes escribir aquí' } } } : stored(r, ++seq),
    });
    await store.send('c1', 'uno');
    await store.send('c1', 'dos');
    await vi.waitFor(() => expect(store.getState().pending.map((i) => i.body)).toEqual(['uno']));
    expect(store.getState().pending[0]).toMatchObject({ status: 'failed', attempts: 1, error: 'No puedes escribir aquí' });
    await store.retry(store.getState().pending[0].clientMessageId);
    await vi.waitFor(() => expect(store.getState().pending).toEqual([]));

    refuse = 1;
    await store.send('c1', 'tres');
    await vi.waitFor(() => expect(store.getState().pending[0]?.status).toBe('failed'));
    await store.discard(store.getState().pending[0].clientMessageId);
    expect(await storage.get(OUTBOX)).toEqual([]);
  });

  it('holds the later items of a conversation behind one waiting for its retry time, not those of another', async () => {
    const { store } = await signedInStore(bootstrap([conversation('c1'), conversation('c2')]));
    let down = true;
    let seq = 10;
    const service = fakeService({
      'POST /conversations/c1/messages': (r) => (down ? unavailable() : stored(r, ++seq)),
      'POST /conversations/c2/messages': (r) => stored(r, ++seq),
    });
    vi.useFakeTimers();
    vi.spyOn(Math, 'random').mockReturnValue(0.5);
    await store.send('c1', 'primero');
    await store.send('c1', 'segundo');
    await store.send('c2', 'otro');
    await vi.advanceTimersByTimeAsync(0);
    expect(store.getState().pending.map((i) => [i.body, i.attempts])).toEqual([['primero', 1], ['segundo', 0]]);
    down = false;
    await store.send('c1', 'tercero');
    await vi.advanceTimersByTimeAsync(0);
    expect(store.getState().pending.map((i) => i.body)).toEqual(['primero', 'segundo', 'tercero']);
    await vi.advanceTimersByTimeAsync(1000);
    expect(store.getState().pending).toEqual([]);
    const posted = service.sent.filter((r) => r.method === 'POST').map((r) => `${r.path.split('/')[2]} ${(r.body as { body: string }).body}`);
    expect(posted).toEqual(['c1 primero', 'c2 otro', 'c1 primero', 'c1 segundo', 'c1 tercero']);
  });

  it('tries again at once an item whose retry time came while the pass went on with other conversations', async () => {
    const { store } = await signedInStore(bootstrap([conversation('c1'), conversation('c2')]));
    let down = true;
    let seq = 10;
    const service = fakeService({
      'POST /conversations/c1/messages': (r) => (down ? unavailable() : stored(r, ++seq)),
      'POST /conversations/c2/messages': (r) => new Promise((done) => setTimeout(() => done(stored(r, ++seq)), 2000)),
    });
    vi.useFakeTimers();
    vi.spyOn(Math, 'random').mockReturnValue(0);
    await store.send('c1', 'uno');
    await store.send('c2', 'lento');
    await vi.advanceTimersByTimeAsync(0);
    expect(store.getState().pending.map((i) => [i.body, i.status])).toEqual([['uno', 'pending'], ['lento', 'sending']]);
    down = false;
    await vi.advanceTimersByTimeAsync(2000);
    expect(store.getState().pending.map((i) => i.body)).toEqual(['uno']);
    // Well before any retry delay (500 ms at the least), and with nothing else asking for a pass.
    await vi.advanceTimersByTimeAsync(10);
    expect(store.getState().pending).toEqual([]);
    expect(service.sent.filter((r) => r.method === 'POST')).toHaveLength(3);
  });

  it('makes waiting items due at once when the connection is back, and the resync delivers them in order', async () => {
    const { store } = await readyStore();
    let down = true;
    let seq = 10;
    const service = fakeService({ 'POST /conversations/c1/messages': (r) => (down ? 'network' : stored(r, ++seq)) });
    vi.useFakeTimers();
    for (const text of ['uno', 'dos', 'tres']) await store.send('c1', text);
    await vi.advanceTimersByTimeAsync(0);
    expect(store.getState().pending[0].nextAttemptAt).toBeGreaterThan(Date.now());
    down = false;
    (store as unknown as { waitingOutboxDue(): void }).waitingOutboxDue();
    expect(store.getState().pending.map((i) => i.nextAttemptAt)).toEqual([0, 0, 0]);
    await store.resync();
    await vi.advanceTimersByTimeAsync(0);
    expect(store.getState().pending).toEqual([]);
    expect(service.sent.filter((r) => r.method === 'POST').map((r) => (r.body as { body: string }).body)).toEqual(['uno', 'uno', 'dos', 'tres']);
  });

  it('is dropped by the event that brings its client message id, before any answer', async () => {
    const { store } = await readyStore();
    fakeService({ 'POST /conversations/c1/messages': () => new Promise(() => {}) });
    store.setConv('c1', { loaded: true, lastEventSeq: 10 });
    await store.send('c1', 'hola');
    const { clientMessageId } = store.getState().pending[0];
    store.applyEvent({ type: 'message.created', conversationId: 'c1', eventSeq: 11, message: message('c1', 11, { authorId: ME, clientMessageId }) });
    expect(store.getState().pending).toEqual([]);
  });
});

describe('the order of a delivery pass', () => {
  const NOW = 1_000;
  const item = (id: string, conversationId: string, fields: Partial<OutboxItem> = {}) =>
    ({ clientMessageId: id, conversationId, body: id, replyTo: null, forwarded: null, createdAt: '', attempts: 0, status: 'pending', nextAttemptAt: 0, ...fields }) as OutboxItem;
  const waiting = { attempts: 1, nextAttemptAt: NOW + 1 };
  const all = () => true;

  it.each([
    ['the first due item', [item('a1', 'a'), item('a2', 'a')], all, 'a1'],
    ['past one waiting for its retry time, the next conversation', [item('a1', 'a', waiting), item('a2', 'a'), item('b1', 'b')], all, 'b1'],
    ['past one under way, the next conversation', [item('a1', 'a', { status: 'sending' }), item('a2', 'a'), item('b1', 'b')], all, 'b1'],
    ['past a failed one, the next of its conversation', [item('a1', 'a', { status: 'failed' }), item('a2', 'a')], all, 'a2'],
    ['an item whose retry time has come', [item('a1', 'a', { attempts: 1, nextAttemptAt: NOW }), item('a2', 'a')], all, 'a1'],
    ['past one left for a later pass, the next conversation', [item('a1', 'a'), item('a2', 'a'), item('b1', 'b')], (i: OutboxItem) => i.clientMessageId !== 'a1', 'b1'],
    ['nothing when every conversation is held', [item('a1', 'a', waiting), item('a2', 'a'), item('b1', 'b', { status: 'sending' })], all, undefined],
  ])('takes %s', (_, queue, inThisPass, expected) => {
    expect(nextDue(queue, NOW, inThisPass)?.clientMessageId).toBe(expected);
  });

  it('makes only the waiting items due at once, and keeps the queue when none waits', () => {
    const queue = [item('a1', 'a', waiting), item('a2', 'a', { status: 'failed', attempts: 1 }), item('b1', 'b')];
    expect(dueAtOnce(queue, NOW).map((i) => [i.clientMessageId, i.nextAttemptAt, i.attempts])).toEqual([['a1', 0, 1], ['a2', 0, 1], ['b1', 0, 0]]);
    const none = [item('b1', 'b')];
    expect(dueAtOnce(none, NOW)).toBe(none);
  });
});

describe('retryDelay', () => {
  it.each([
    [1, 0, 500],
    [1, 0.999, 1499],
    [4, 0.5, 8000],
    [6, 0, 15000],
    [20, 0.9999, 44997],
  ])('after attempt %d with r = %d waits %d ms', (n, r, ms) => {
    expect(Math.floor(retryDelay(n, r))).toBe(ms);
  });
});

describe('over the socket', () => {
  it.each([
    ['view_once', 'Una sola vez', 'failed', 'Una sola vez'],
    ['forbidden', undefined, 'failed', 'No se pudo enviar'],
    ['rate', 'Espera', 'pending', undefined],
  ])('maps the acknowledged error %s and never falls back to REST', async (code, text, status, error) => {
    const { store } = await readyStore();
    const service = fakeService();
    const emitted = fakeSocket(store, async () => ({ error: { code, message: text } }));
    await store.send('c1', 'hola');
    await vi.waitFor(() => expect(store.getState().pending[0].attempts).toBe(1));
    expect([store.getState().pending[0].status, store.getState().pending[0].error]).toEqual([status, error]);
    expect(service.sent).toHaveLength(0);
    expect(emitted[0][0]).toBe('message.send');
    expect(Object.keys(emitted[0][1] as object).slice(0, 3)).toEqual(['conversationId', 'clientMessageId', 'body']);
  });

  it('posts by REST with the same client message id when no acknowledgement comes in 8 s', async () => {
    const { store, notices } = await readyStore();
    vi.useFakeTimers();
    const service = fakeService({ 'POST /conversations/c1/messages': (r) => ({ ...stored(r), body: { ...stored(r).body, droppedMentions: ['u9'] } }) });
    const emitted = fakeSocket(store, () => new Promise(() => {}));
    await store.send('c1', 'hola');
    await vi.advanceTimersByTimeAsync(7999);
    expect(service.sent).toHaveLength(0);
    await vi.advanceTimersByTimeAsync(1);
    await vi.waitFor(() => expect(store.getState().pending).toEqual([]));
    expect((service.sent[0].body as { clientMessageId: string }).clientMessageId).toBe((emitted[0][1] as { clientMessageId: string }).clientMessageId);
    expect(notices).toEqual([{ kind: 'mentionsDropped', conversationId: 'c1', userIds: ['u9'] }]);
  });

  it('signals typing at most once per 1500 ms per conversation', async () => {
    const { store } = await readyStore();
    vi.useFakeTimers();
    const emitted = fakeSocket(store, async () => ({}));
    store.typing('c1');
    vi.advanceTimersByTime(1000);
    store.typing('c1');
    vi.advanceTimersByTime(600);
    store.typing('c1');
    expect(emitted).toEqual([['typing', { conversationId: 'c1' }], ['typing', { conversationId: 'c1' }]]);
  });
});

describe('the earlier page', () => {
  const item = (id: string, status: OutboxItem['status'] = 'pending') =>
    ({ clientMessageId: id, conversationId: 'c1', body: id, replyTo: null, forwarded: null, createdAt: '', attempts: 0, status, nextAttemptAt: 0 }) as OutboxItem;

  it('joins stored items first, in order, then this page items, sending again what was under way', () => {
    const joined = joinQueues([item('a', 'sending'), item('b', 'failed')], [item('b'), item('c')]);
    expect(joined.map((i) => [i.clientMessageId, i.status])).toEqual([['a', 'pending'], ['b', 'pending'], ['c', 'pending']]);
  });

  it('keeps the stored items when this page queues before they were read', async () => {
    const { store, storage } = await readyStore();
    await storage.set(OUTBOX, [item('old')]);
    fakeService({ 'POST /conversations/c1/messages': () => new Promise(() => {}) });
    await store.send('c1', 'nuevo');
    expect(store.getState().pending.map((i) => i.body)).toEqual(['old', 'nuevo']);
    expect(((await storage.get(OUTBOX)) as OutboxItem[]).map((i) => i.body)).toEqual(['old', 'nuevo']);
  });
});
