import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { tokens } from '../testing/fakeService';
import type { FakeSocket } from '../testing/fakeSocket';
import { bootstrap, conversation, settle, signedInStore } from '../testing/signedInStore';

const sockets = vi.hoisted(() => [] as FakeSocket[]);
vi.mock('socket.io-client', async () => (await import('../testing/fakeSocket')).fakeSocketModule(sockets));

beforeEach(() => {
  sockets.length = 0;
});

afterEach(() => {
  vi.unstubAllGlobals();
  vi.useRealTimers();
});

describe('connect', () => {
  it('opens one channel per session at the service with the channel settings, and is "connecting" until ready', async () => {
    const { store, socket } = await signedInStore(sockets);
    expect(sockets).toHaveLength(1);
    expect(socket().url).toBe('http://service.test');
    expect(socket().options).toMatchObject({
      path: '/api/socket.io',
      transports: ['websocket', 'polling'],
      reconnectionDelay: 500,
      reconnectionDelayMax: 8000,
      randomizationFactor: 0.5,
    });
    expect(store.getState().connection).toBe('connecting');
    await store.afterLogin();
    expect(sockets).toHaveLength(1);
  });

  it('hands the held token over, and renews one that expires within 30 s first', async () => {
    const { store, service, socket } = await signedInStore(sockets, {
      routes: { 'POST /auth/refresh': () => ({ body: tokens('tok-2') }) },
    });
    expect(await socket().authToken()).toEqual({ token: 'tok-1' });
    expect(service.to('POST', '/auth/refresh')).toHaveLength(0);
    await store.applyAuth(tokens('tok-old', 20_000));
    expect(await socket().authToken()).toEqual({ token: 'tok-2' });
    expect(service.to('POST', '/auth/refresh')).toHaveLength(1);
  });

  it('is "online" on ready and "offline" on disconnect or a refused connection', async () => {
    const { store, socket } = await signedInStore(sockets);
    socket().serverEmit('ready');
    expect(store.getState().connection).toBe('online');
    socket().serverEmit('disconnect', 'transport close');
    expect(store.getState().connection).toBe('offline');
    socket().serverEmit('connect_error', new Error('xhr poll error'));
    expect(store.getState().connection).toBe('offline');
    expect(store.getState().status).toBe('ready');
  });

  it('does not load the bootstrap again on a ready within 5 s of sign-in, and does after', async () => {
    vi.useFakeTimers({ toFake: ['Date'] });
    const { service, socket } = await signedInStore(sockets);
    socket().serverEmit('ready');
    await settle();
    expect(service.to('GET', '/bootstrap')).toHaveLength(1);
    vi.setSystemTime(Date.now() + 5001);
    socket().serverEmit('ready');
    await vi.waitFor(() => expect(service.to('GET', '/bootstrap')).toHaveLength(2));
  });

  it('on a ready that keeps the bootstrap, asks every loaded window for the events no channel carried', async () => {
    const { store, service, socket } = await signedInStore(sockets, {
      boot: bootstrap({ conversations: [conversation('c1', { lastEventSeq: 4 }), conversation('c2', { lastEventSeq: 9 })] }),
      routes: {
        'GET /conversations/c1/events': () => ({ body: { events: [{ type: 'pins.changed', conversationId: 'c1', eventSeq: 5, messageIds: ['m1'] }] } }),
      },
    });
    // Opened as the channel was still on its way: its window knows the bootstrap's number, and a
    // message written meanwhile reached no socket.
    store.setConv('c1', { loaded: true, lastEventSeq: 4 });
    socket().serverEmit('ready');
    await vi.waitFor(() => expect(store.getState().conversations.c1.lastEventSeq).toBe(5));
    expect(service.to('GET', '/bootstrap')).toHaveLength(1);
    expect(service.sent.filter((r) => r.path.includes('/events')).map((r) => r.path)).toEqual(['/conversations/c1/events?after=4&limit=200']);
  });

  it('routes the service events to their handlers', async () => {
    const { store, socket } = await signedInStore(sockets);
    socket().serverEmit('typing', { conversationId: 'c1', userId: 'u-bruno' });
    socket().serverEmit('account.event', { type: 'drive.updated' });
    socket().serverEmit('conv.event', { type: 'pins.changed', conversationId: 'c1', eventSeq: 3, messageIds: ['m1'] });
    await settle();
    const state = store.getState();
    expect(state.typing.c1?.map((e) => e.userId)).toEqual(['u-bruno']);
    expect(state.driveRevision).toBe(1);
    expect(state.pins).toEqual({ c1: ['m1'] });
  });

  it('forgets the channel at sign-out and makes a new one at the next sign-in', async () => {
    const { store, socket } = await signedInStore(sockets);
    const first = socket();
    await store.logout();
    expect(first.disconnected).toBe(true);
    expect(first.listenerCount('ready')).toBe(0);
    await store.login('ana@andes.test', 'clave');
    expect(sockets).toHaveLength(2);
  });
});

describe('a channel the service closes', () => {
  it('connects again with a fresh token, and leaves a lost connection to the library', async () => {
    const { store, service, socket } = await signedInStore(sockets, {
      routes: { 'POST /auth/refresh': () => ({ body: tokens('tok-2') }) },
    });
    socket().serverEmit('ready');
    socket().serverEmit('disconnect', 'transport close');
    await settle();
    expect([socket().connectCalls, service.to('POST', '/auth/refresh').length]).toEqual([0, 0]);

    socket().serverEmit('ready');
    socket().serverEmit('disconnect', 'io server disconnect');
    expect(store.getState().connection).toBe('offline');
    await vi.waitFor(() => expect(socket().connectCalls).toBe(1));
    expect(service.to('POST', '/auth/refresh')).toHaveLength(1);
    expect(await socket().authToken()).toEqual({ token: 'tok-2' });
    socket().serverEmit('ready');
    socket().serverEmit('conv.event', { type: 'pins.changed', conversationId: 'c1', eventSeq: 3, messageIds: ['m1'] });
    await settle();
    expect(store.getState()).toMatchObject({ connection: 'online', pins: { c1: ['m1'] } });
    expect(sockets).toHaveLength(1);
  });

  it('signs out locally when the service refuses the renewal', async () => {
    const { store, socket } = await signedInStore(sockets, {
      routes: { 'POST /auth/refresh': () => ({ status: 401, body: { error: { code: 'unauthorized' } } }) },
    });
    socket().serverEmit('ready');
    socket().serverEmit('disconnect', 'io server disconnect');
    await vi.waitFor(() => expect(store.getState().status).toBe('anonymous'));
    expect(socket().connectCalls).toBe(0);
  });
});

describe('a connection refused as "unauthorized"', () => {
  it('signs out locally when the refresh is refused too', async () => {
    const { store, socket } = await signedInStore(sockets, {
      routes: { 'POST /auth/refresh': () => ({ status: 401, body: { error: { code: 'unauthorized' } } }) },
    });
    const refused = socket();
    refused.serverEmit('connect_error', new Error('unauthorized'));
    await vi.waitFor(() => expect(store.getState().status).toBe('anonymous'));
    expect(refused.disconnected).toBe(true);
  });

  it('connects the same channel again with the renewed token, without a reload', async () => {
    const { store, socket } = await signedInStore(sockets, {
      routes: { 'POST /auth/refresh': () => ({ body: tokens('tok-2') }) },
    });
    socket().serverEmit('connect_error', new Error('unauthorized'));
    await vi.waitFor(() => expect(socket().connectCalls).toBe(1));
    expect(await socket().authToken()).toEqual({ token: 'tok-2' });
    socket().serverEmit('ready');
    expect(store.getState()).toMatchObject({ status: 'ready', connection: 'online' });
    expect(sockets).toHaveLength(1);
  });

  it('spaces out reconnections while the service keeps refusing renewed tokens', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    const { socket } = await signedInStore(sockets, {
      routes: { 'POST /auth/refresh': () => ({ body: tokens('tok-n') }) },
    });
    socket().serverEmit('connect_error', new Error('unauthorized'));
    await vi.advanceTimersByTimeAsync(0);
    expect(socket().connectCalls).toBe(1);
    socket().serverEmit('connect_error', new Error('unauthorized'));
    await vi.advanceTimersByTimeAsync(999);
    expect(socket().connectCalls).toBe(1);
    await vi.advanceTimersByTimeAsync(1);
    expect(socket().connectCalls).toBe(2);
  });
});
