import { afterEach, describe, expect, it, vi } from 'vitest';
import type { Bootstrap, Conversation, Message } from '../entities';
import { MemoryKvStore } from '../kv';
import type { RefreshTokenStore } from '../refreshTokenStore';
import { fakeService, tokens } from '../testing/fakeService';
import { ClientStore } from './clientStore';
import { SESSION_MARK_KEY, storedSessionMark } from './sessionMark';

const ANA = 'u-ana';

function conversation(id: string, fields: Partial<Conversation> = {}): Conversation {
  return { id, kind: 'group', lastMessageSeq: 10, lastReadSeq: 10, unread: 0, readRevision: 1, lastEventSeq: 10, ...fields };
}

function bootstrap(fields: Partial<Bootstrap> = {}): Bootstrap {
  return { me: { id: ANA, name: 'Ana', dndUntil: null }, conversations: [conversation('c1')], waInbox: [], ...fields };
}

const made: ClientStore[] = [];

function makeStore(secrets?: RefreshTokenStore) {
  const storage = new MemoryKvStore();
  const store = new ClientStore({ onNotice: () => {}, baseUrl: 'http://service.test', platform: secrets ? 'windows' : 'web', deviceName: 'Browser', storage, secrets });
  made.push(store);
  return { store, storage };
}

function memorySecrets(initial: string | null = null) {
  const log: (string | null)[] = [];
  let value = initial;
  const secrets: RefreshTokenStore = {
    get: async () => value,
    set: async (token) => {
      log.push(token);
      value = token || null;
    },
  };
  return { secrets, log, current: () => value };
}

const signedIn = (boot: Bootstrap = bootstrap()) => ({
  'POST /auth/login': () => ({ body: tokens('tok-1') }),
  'GET /bootstrap': () => ({ body: boot }),
});

// A signed-in store keeps timers (the outbox, bootstrap reloads) that would reach the real fetch once
// the test's stand-in is gone: each test's stores end their session first.
afterEach(async () => {
  await Promise.all(made.splice(0).map((store) => store.handleSignedOut()));
  vi.unstubAllGlobals();
  vi.useRealTimers();
});

describe('refresh', () => {
  it('shares one request among concurrent callers, who all get its outcome', async () => {
    const { store } = makeStore();
    let release!: () => void;
    const service = fakeService({
      'POST /auth/refresh': () => new Promise((done) => (release = () => done({ body: tokens('tok-2') }))),
    });
    const calls = [store.refresh(), store.refresh(), store.refresh()];
    await vi.waitFor(() => expect(release).toBeTypeOf('function'));
    release();
    expect(await Promise.all(calls)).toEqual([true, true, true]);
    expect(service.to('POST', '/auth/refresh')).toHaveLength(1);
  });

  it('keeps using an expired token when the service cannot be reached', async () => {
    const { store } = makeStore();
    await store.applyAuth(tokens('old', -1000));
    const service = fakeService({ 'POST /auth/refresh': () => 'network', 'GET /things': () => ({ body: { ok: 1 } }) });
    expect(await store.request('/things')).toEqual({ ok: 1 });
    expect(service.to('GET', '/things')[0].headers.authorization).toBe('Bearer old');
  });

  it('sends the stored refresh token in a shell and keeps the rotated one', async () => {
    const { secrets, current } = memorySecrets('rt-1');
    const { store } = makeStore(secrets);
    const service = fakeService({ 'POST /auth/refresh': () => ({ body: tokens('tok', 60_000, 'rt-2') }) });
    expect(await store.refresh()).toBe(true);
    expect(service.sent[0].body).toEqual({ refreshToken: 'rt-1' });
    expect(current()).toBe('rt-2');
  });

  it('holds a request made without a token until the refresh in flight settles, and sends it with the new token', async () => {
    const { store } = makeStore();
    let release!: () => void;
    const service = fakeService({
      'POST /auth/refresh': () => new Promise((done) => (release = () => done({ body: tokens('tok-2') }))),
      'GET /things': () => ({ body: {} }),
    });
    void store.refresh();
    const answer = store.request('/things');
    await vi.waitFor(() => expect(release).toBeTypeOf('function'));
    await new Promise((done) => setTimeout(done, 10));
    expect(service.to('GET', '/things')).toEqual([]);
    release();
    await answer;
    expect(service.to('GET', '/things').map((r) => r.headers.authorization)).toEqual(['Bearer tok-2']);
  });

  it('drops the access token when the service refuses', async () => {
    const { store } = makeStore();
    await store.applyAuth(tokens('old'));
    const service = fakeService({ 'POST /auth/refresh': () => ({ status: 401 }), 'GET /things': () => ({ body: {} }) });
    expect(await store.refresh()).toBe(false);
    await store.request('/things');
    expect(service.to('GET', '/things')[0].headers.authorization).toBeUndefined();
  });
});

describe('the web session mark', () => {
  function markedStore(stored: Map<string, string>) {
    const storage = { getItem: (k: string) => stored.get(k) ?? null, setItem: (k: string, v: string) => void stored.set(k, v) };
    const store = new ClientStore({ onNotice: () => {}, baseUrl: 'http://service.test', platform: 'web', deviceName: 'Browser', storage: new MemoryKvStore(), sessionMark: storedSessionMark(storage) });
    made.push(store);
    return store;
  }

  // What the browser did last, and whether the next page start asks the service for a renewal.
  it.each([
    { last: 'nothing yet', before: async () => {}, asks: true },
    { last: 'signed in', before: async (store: ClientStore) => store.login('ana@x.test', 'pw'), asks: true },
    { last: 'signed out', before: async (store: ClientStore) => { await store.login('ana@x.test', 'pw'); await store.logout(); }, asks: false },
    { last: 'had its renewal refused', before: async (store: ClientStore) => { await store.refresh(); }, asks: false },
    { last: 'signed in again after signing out', before: async (store: ClientStore) => { await store.logout(); await store.login('ana@x.test', 'pw'); }, asks: true },
  ])('a browser that $last asks for a renewal at the next start: $asks', async ({ before, asks }) => {
    const stored = new Map<string, string>();
    fakeService({ ...signedIn(), 'POST /auth/refresh': () => ({ status: 401 }), 'POST /auth/logout': () => ({ status: 204 }) });
    await before(markedStore(stored));
    const store = markedStore(stored);
    const service = fakeService({ 'POST /auth/refresh': () => ({ status: 401 }) });
    await store.start();
    expect(store.getState().status).toBe('anonymous');
    expect(service.to('POST', '/auth/refresh')).toHaveLength(asks ? 1 : 0);
  });

  it('keeps the mark when the renewal only failed to reach the service', async () => {
    const stored = new Map([[SESSION_MARK_KEY, 'issued']]);
    fakeService({ 'POST /auth/refresh': () => 'network' });
    await markedStore(stored).refresh();
    expect(stored.get(SESSION_MARK_KEY)).toBe('issued');
  });
});

describe('sign-in', () => {
  it('puts outbox items left "sending" by an earlier page back to "pending"', async () => {
    const { store, storage } = makeStore();
    await storage.set(`u:${ANA}:outbox`, [
      { clientMessageId: 'a', status: 'sending' },
      { clientMessageId: 'b', status: 'failed' },
    ]);
    fakeService(signedIn());
    await store.login('ana@x.test', 'pw');
    expect(store.getState().pending.map((i) => i.status)).toEqual(['pending', 'failed']);
  });

  it('keeps a newer local read marker from a bootstrap of the same user, and lowers counts by messages seen ahead', async () => {
    const { store } = makeStore();
    const service = fakeService(signedIn());
    await store.login('ana@x.test', 'pw');
    store.seenAhead('c2').add(14).add(15);
    store.set({
      data: bootstrap({ conversations: [conversation('c1', { lastReadSeq: 18, readRevision: 5, lastMessageSeq: 18 }), conversation('c2')] }),
    });
    service.routes['GET /bootstrap'] = () => ({
      body: bootstrap({
        conversations: [
          conversation('c1', { lastMessageSeq: 20, lastReadSeq: 12, readRevision: 4, unread: 8 }),
          conversation('c2', { lastMessageSeq: 22, lastReadSeq: 10, unread: 12 }),
        ],
      }),
    });
    await store.loadBootstrap();
    const [c1, c2] = store.getState().data!.conversations;
    expect(c1).toMatchObject({ lastReadSeq: 18, readRevision: 5, unread: 2 });
    expect(c2).toMatchObject({ lastReadSeq: 10, unread: 10 });
  });

  it('keeps a live message that came while a bootstrap answered before it was on its way', async () => {
    const { store } = makeStore();
    const service = fakeService(signedIn());
    await store.login('ana@x.test', 'pw');
    store.set({ data: bootstrap({ conversations: [conversation('c1', { lastMessagePreview: 'diez' })] }) });
    let answer!: () => void;
    service.routes['GET /bootstrap'] = () =>
      new Promise((done) => (answer = () => done({ body: bootstrap({ conversations: [conversation('c1', { lastMessagePreview: 'diez', name: 'Renombrado' })] }) })));
    const reload = store.loadBootstrap();
    await vi.waitFor(() => expect(answer).toBeTypeOf('function'));
    const message: Message = { id: 'm11', conversationId: 'c1', seq: 11, authorId: 'u-bruno', kind: 'text', body: 'once', createdAt: '2026-12-17T10:00:00Z' };
    store.onConversationEvent({ type: 'message.created', conversationId: 'c1', eventSeq: 11, message });
    answer();
    await reload;
    expect(store.getState().data!.conversations[0]).toMatchObject({ name: 'Renombrado', lastMessageSeq: 11, lastMessagePreview: 'once', unread: 1 });
  });

  it('drops the windows of conversations the bootstrap no longer lists and stores its live call', async () => {
    const { store } = makeStore();
    const call = { id: 'k1', conversationId: 'c1', kind: 'audio' as const, endedAt: null };
    fakeService(signedIn(bootstrap({ myActiveCall: call })));
    store.setConv('gone', { loaded: true });
    await store.login('ana@x.test', 'pw');
    expect(Object.keys(store.getState().conversations)).toEqual([]);
    expect(store.getState().calls).toEqual({ c1: call });
  });

  it.each([
    ['in the past', -60_000, null],
    ['in the future', 60_000, 'kept'],
  ])('uses the local do-not-disturb when the service has none: %s', async (_label, offset, expected) => {
    const { store, storage } = makeStore();
    const until = new Date(Date.now() + offset).toISOString();
    await storage.set(`u:${ANA}:dnd`, until);
    fakeService(signedIn(bootstrap({ me: { id: ANA, name: 'Ana' } })));
    await store.login('ana@x.test', 'pw');
    expect(store.getState().data!.me.dndUntil).toBe(expected ? until : null);
    expect(store.getState().dndLocalOnly).toBe(true);
  });

  it('fails single sign-on without a stored verifier as "sso_state", sending nothing', async () => {
    const { store } = makeStore();
    const service = fakeService();
    await expect(store.ssoComplete('c'.repeat(20))).rejects.toMatchObject({ code: 'sso_state' });
    expect(service.sent).toEqual([]);
  });

  it('uses a verifier once, even when the exchange fails', async () => {
    const { store, storage } = makeStore();
    await store.ssoStartUrl('google');
    fakeService({ 'POST /auth/sso/exchange': () => ({ status: 400, body: { error: { code: 'sso_expired', message: 'x' } } }) });
    await expect(store.ssoComplete('c'.repeat(20))).rejects.toMatchObject({ code: 'sso_expired' });
    expect(await storage.get('sso:verifier')).toBeUndefined();
  });

  it('builds the start address with the optional parameters in order, only when given', async () => {
    const { store } = makeStore();
    const url = new URL(await store.ssoStartUrl('microsoft', { orgInviteToken: 'inv-12345', orgName: 'Nuevo SA', next: '', redirectScheme: 'tolmur' }));
    expect(url.pathname).toBe('/api/v1/auth/microsoft/start');
    expect([...url.searchParams.keys()]).toEqual(['platform', 'code_challenge', 'code_challenge_method', 'org', 'org_name', 'redirect_scheme']);
  });
});

describe('sign-out', () => {
  it.each([
    ['names the user', ANA, false],
    ['names another user', 'u-other', true],
  ])('removes the user\'s keys and keeps the device\'s; "cache:lastUser" goes only when it %s', async (_label, lastUser, kept) => {
    const { secrets, log } = memorySecrets();
    const { store, storage } = makeStore(secrets);
    fakeService(signedIn());
    await store.login('ana@x.test', 'pw');
    for (const key of [`u:${ANA}:outbox`, `u:${ANA}:cache:v1:boot`, `u:${ANA}x:outbox`, 'sso:verifier']) await storage.set(key, 1);
    await storage.set('cache:lastUser', lastUser);
    await store.handleSignedOut({ asked: true });
    expect(await storage.get(`u:${ANA}:outbox`)).toBeUndefined();
    expect(await storage.get(`u:${ANA}:cache:v1:boot`)).toBeUndefined();
    expect(await storage.get(`u:${ANA}x:outbox`)).toBe(1);
    expect(await storage.get('sso:verifier')).toBe(1);
    expect(await storage.get('device:id')).toBeTypeOf('string');
    expect((await storage.get('cache:lastUser')) !== undefined).toBe(kept);
    expect(log.at(-1)).toBeNull();
    expect(store.getState()).toMatchObject({ status: 'anonymous', data: null, connection: 'offline' });
    expect('waPrivacy' in store.getState()).toBe(false);
  });
});

describe('the page\'s storage at sign-out', () => {
  afterEach(() => {
    localStorage.clear();
    sessionStorage.clear();
  });

  it.each([
    ['asked for, removes every key but the device-wide ones', true, ['tolmur:theme']],
    ['not asked for, keeps them for the same user', false, ['tolmur:pane-tints-assigned', 'tolmur:split', 'tolmur:theme']],
  ])('%s', async (_label, asked, left) => {
    const { store } = makeStore(memorySecrets().secrets);
    fakeService(signedIn());
    await store.login('ana@x.test', 'pw');
    for (const key of ['tolmur:pane-tints-assigned', 'tolmur:split', 'tolmur:theme']) localStorage.setItem(key, '1');
    sessionStorage.setItem('tolmur:meeting-proof', '1');
    await store.handleSignedOut({ asked });
    expect(Object.keys(localStorage).sort()).toEqual(left);
    expect(Object.keys(sessionStorage)).toEqual(asked ? [] : ['tolmur:meeting-proof']);
  });
});

describe('sign-out the user did not ask for', () => {
  const queued = { clientMessageId: 'q1', conversationId: 'c1', body: 'uno', replyTo: null, forwarded: null, createdAt: '', attempts: 0, status: 'pending', nextAttemptAt: 0 };
  const refused = { status: 401, body: { error: { code: 'unauthorized', message: 'Sesión no válida' } } };
  type Setup = { store: ClientStore; storage: MemoryKvStore };

  async function signedInWithQueue({ store, storage }: Setup, queue: unknown[] = [queued]) {
    fakeService({ ...signedIn(), 'POST /auth/refresh': () => refused, 'POST /auth/logout': () => ({ status: 204 }), 'GET /things': () => refused });
    await storage.set(`u:${ANA}:outbox`, queue);
    await store.login('ana@x.test', 'pw');
    await storage.set(`u:${ANA}:cache:v1:boot`, 1);
  }

  async function cachedStartWithQueue({ storage }: Setup) {
    fakeService({ 'POST /auth/refresh': () => refused });
    await storage.set('cache:lastUser', ANA);
    await storage.set(`u:${ANA}:cache:v1:boot`, { v: 1, userId: ANA, savedAt: '', data: bootstrap() });
    await storage.set(`u:${ANA}:outbox`, [queued]);
  }

  it.each([
    ['the user signs out', signedInWithQueue, (s: Setup) => s.store.logout(), false],
    ['a 401 the refresh cannot mend', signedInWithQueue, (s: Setup) => s.store.request('/things').catch(() => {}), true],
    ['the refresh is refused at a start on cached data', cachedStartWithQueue, (s: Setup) => s.store.start(), true],
  ])('%s: the stored outbox stays only when not asked for, and the sign-in screen is told', async (_label, setup, act, kept) => {
    const made = makeStore();
    await setup(made);
    await act(made);
    const { store, storage } = made;
    expect(store.getState().status).toBe('anonymous');
    expect(await storage.get(`u:${ANA}:cache:v1:boot`)).toBeUndefined();
    expect(await storage.get(`u:${ANA}:outbox`)).toEqual(kept ? [queued] : undefined);
    expect(store.getState().unsentKept).toBe(kept ? true : undefined);
  });

  it('keeps no empty outbox and says nothing when no message waits', async () => {
    const made = makeStore();
    await signedInWithQueue(made, []);
    const { store, storage } = made;
    await store.request('/things').catch(() => {});
    expect(await storage.get(`u:${ANA}:outbox`)).toBeUndefined();
    expect(store.getState().unsentKept).toBeUndefined();
  });

  it('joins the kept outbox at the same user\'s next sign-in and delivers it once', async () => {
    const made = makeStore();
    await signedInWithQueue(made);
    const { store, storage } = made;
    await store.request('/things').catch(() => {});
    const stored = { id: 'm1', conversationId: 'c1', seq: 11, authorId: ANA, body: 'uno', clientMessageId: 'q1', createdAt: '' };
    const service = fakeService({ ...signedIn(), 'POST /conversations/c1/messages': () => ({ body: { message: stored } }) });
    await store.login('ana@x.test', 'pw');
    expect(store.getState().pending.map((i) => i.clientMessageId)).toEqual(['q1']);
    expect(store.getState().unsentKept).toBeFalsy();
    await vi.waitFor(() => expect(store.getState().pending).toEqual([]));
    expect(service.to('POST', '/conversations/c1/messages').map((r) => (r.body as { clientMessageId: string }).clientMessageId)).toEqual(['q1']);
    await vi.waitFor(async () => expect(await storage.get(`u:${ANA}:outbox`)).toEqual([]));
  });
});

describe('start', () => {
  it('ends signed out with the failure shown when, without a cache, the stored outbox cannot be read', async () => {
    const { store, storage } = makeStore();
    const failure = new Error('The database connection is closing.');
    const get = storage.get.bind(storage);
    vi.spyOn(storage, 'get').mockImplementation((key: string) => (key.endsWith(':outbox') ? Promise.reject(failure) : get(key)));
    fakeService({ 'POST /auth/refresh': () => ({ body: tokens('tok-1') }), 'GET /bootstrap': () => ({ body: bootstrap() }) });
    await store.start();
    expect(store.getState()).toMatchObject({ status: 'anonymous', data: null, startError: failure });
  });
});

describe('bootstrap reloads', () => {
  it('joins every call within 250 ms into one GET', async () => {
    vi.useFakeTimers();
    const { store } = makeStore();
    const service = fakeService({ 'GET /bootstrap': () => ({ body: bootstrap() }) });
    store.scheduleBootstrap();
    await vi.advanceTimersByTimeAsync(100);
    store.scheduleBootstrap();
    store.scheduleBootstrap();
    await vi.advanceTimersByTimeAsync(200);
    expect(service.to('GET', '/bootstrap')).toHaveLength(1);
  });
});

describe('resync after an offline start', () => {
  it('leaves the cached data and the session as they are while there is still no network', async () => {
    const { store, storage } = makeStore();
    await storage.set('cache:lastUser', ANA);
    await storage.set(`u:${ANA}:cache:v1:boot`, { v: 1, userId: ANA, savedAt: '', data: bootstrap() });
    fakeService({ 'POST /auth/refresh': () => 'network' });
    await store.start();
    expect(store.getState()).toMatchObject({ status: 'ready', connection: 'offline' });
    await store.resync();
    expect(store.getState()).toMatchObject({ status: 'ready', data: { me: { id: ANA } } });
    expect(await storage.get('cache:lastUser')).toBe(ANA);
  });
});
