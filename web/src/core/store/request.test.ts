import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ApiError } from '../apiError';
import { LayerStore } from '../testing/layerStore';

interface Sent {
  url: string;
  init: RequestInit & { headers: Record<string, string> };
}

/** A fetch that answers from a script and records what it was asked. */
function scriptedFetch(answers: Array<() => Response | Promise<Response>>) {
  const sent: Sent[] = [];
  const fetch = vi.fn(async (url: string, init: Sent['init']) => {
    sent.push({ url, init });
    const next = answers.shift();
    if (!next) throw new Error(`unexpected request ${url}`);
    return next();
  });
  vi.stubGlobal('fetch', fetch);
  return sent;
}

const ok = (body: unknown) => () => new Response(JSON.stringify(body), { status: 200 });
const status = (code: number, body?: unknown) => () =>
  new Response(body === undefined ? null : JSON.stringify(body), { status: code });

afterEach(() => {
  vi.unstubAllGlobals();
  vi.useRealTimers();
});

describe('raw', () => {
  it('sends the fixed headers, the JSON body and the cookies; a caller header of the same name wins', async () => {
    const store = new LayerStore({ platform: 'windows' });
    store.useToken('tok');
    const sent = scriptedFetch([ok({}), ok({})]);
    await store.raw('/things?x=1', { method: 'POST', json: { a: 1 } });
    await store.raw('/things', { headers: { 'X-Brondix-Client': 'agent', authorization: 'Bearer other' } }, false);
    expect(sent[0].url).toBe('http://service.test/api/v1/things?x=1');
    expect(sent[0].init).toMatchObject({ method: 'POST', body: '{"a":1}', credentials: 'include' });
    expect(sent[0].init.headers).toEqual({
      'x-brondix-client': 'windows',
      'x-brondix-contract': '2026-09-29.2',
      'content-type': 'application/json',
      authorization: 'Bearer tok',
    });
    expect(sent[1].init.headers).toEqual({
      'x-brondix-client': 'agent',
      'x-brondix-contract': '2026-09-29.2',
      authorization: 'Bearer other',
    });
  });
});

describe('request', () => {
  it('sends no authorization and tries no refresh while no token is held', async () => {
    const store = new LayerStore();
    const sent = scriptedFetch([ok({ a: 1 })]);
    await expect(store.request('/a')).resolves.toEqual({ a: 1 });
    expect(sent[0].init.headers.authorization).toBeUndefined();
    expect(store.refreshCalls).toBe(0);
  });

  it('refreshes first when the held token expires within 30 s', async () => {
    const store = new LayerStore();
    store.useToken('old', Date.now() + 29_000);
    store.refreshOutcomes = [true];
    scriptedFetch([ok({})]);
    await store.request('/a');
    expect(store.refreshCalls).toBe(1);
  });

  it('signs out at once on a 401 whose refresh fails, failing with that 401', async () => {
    const store = new LayerStore();
    store.useToken('tok');
    const sent = scriptedFetch([status(401, { error: { code: 'token_expired', message: 'Expired' } })]);
    const error = await store.request('/a').catch((e: unknown) => e);
    expect(error).toBeInstanceOf(ApiError);
    expect(error).toMatchObject({ status: 401, code: 'token_expired' });
    expect(sent).toHaveLength(1);
    expect(store.signOuts).toBe(1);
  });

  it('repeats once after a successful refresh and signs out on the second 401 with its error', async () => {
    const store = new LayerStore();
    store.useToken('tok');
    store.refreshOutcomes = [true];
    const sent = scriptedFetch([status(401, { error: { code: 'first', message: '' } }), status(401, { error: { code: 'second', message: '' } })]);
    await expect(store.request('/a')).rejects.toMatchObject({ code: 'second' });
    expect(sent).toHaveLength(2);
    expect(store.signOuts).toBe(1);
  });

  it('fails with "session_changed" when a sign-in or sign-out happens while the answer is on its way', async () => {
    const store = new LayerStore();
    let answer!: (r: Response) => void;
    scriptedFetch([() => new Promise<Response>((r) => (answer = r))]);
    const pending = store.request('/a');
    await vi.waitFor(() => expect(answer).toBeTypeOf('function'));
    store.changeSession();
    answer(new Response('{}'));
    await expect(pending).rejects.toMatchObject({
      status: 409, code: 'session_changed', message: 'La sesión cambió. Vuelve a intentarlo en la cuenta actual.',
    });
  });

  it('runs the WhatsApp guard before sending and after each await, and reports a 404 to it', async () => {
    const store = new LayerStore();
    const guard = { check: vi.fn(), notFound: vi.fn() };
    store.waGuard = guard;
    scriptedFetch([status(404)]);
    await expect(store.request('/whatsapp/chats/A/B/messages')).rejects.toMatchObject({ status: 404, code: 'http_404' });
    expect(guard.check.mock.calls.length).toBeGreaterThanOrEqual(2);
    expect(guard.notFound).toHaveBeenCalledOnce();

    const refusing = { check: vi.fn(() => { throw new ApiError(404, 'wa_private', 'Chat de WhatsApp no disponible.'); }), notFound: vi.fn() };
    store.waGuard = refusing;
    const sent = scriptedFetch([]);
    await expect(store.request('/whatsapp/chats/A/B')).rejects.toMatchObject({ code: 'wa_private' });
    expect(sent).toHaveLength(0);
  });
});

describe('sharedGet', () => {
  beforeEach(() => {
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(new Date('2026-09-29T12:00:00Z'));
  });

  it('shares one request within the time to live and makes a new one after it', async () => {
    const store = new LayerStore();
    const sent = scriptedFetch([ok({ n: 1 }), ok({ n: 2 })]);
    const first = store.sharedGet('/calls/active', 3000);
    const concurrent = store.sharedGet('/calls/active', 3000);
    expect(concurrent).toBe(first);
    await expect(first).resolves.toEqual({ n: 1 });
    vi.advanceTimersByTime(2000);
    await expect(store.sharedGet('/calls/active', 3000)).resolves.toEqual({ n: 1 });
    expect(sent).toHaveLength(1);
    vi.advanceTimersByTime(1000);
    await expect(store.sharedGet('/calls/active', 3000)).resolves.toEqual({ n: 2 });
    expect(sent).toHaveLength(2);
  });

  it('does not reuse a failed entry', async () => {
    const store = new LayerStore();
    const sent = scriptedFetch([status(503), ok({ n: 2 })]);
    await expect(store.sharedGet('/blocks', 60_000)).rejects.toMatchObject({ code: 'internal' });
    await expect(store.sharedGet('/blocks', 60_000)).resolves.toEqual({ n: 2 });
    expect(sent).toHaveLength(2);
  });

  it('does not reuse an entry of an older session generation', async () => {
    const store = new LayerStore();
    const sent = scriptedFetch([ok({ who: 'a' }), ok({ who: 'b' })]);
    await store.sharedGet('/blocks', 60_000);
    store.changeSession();
    await expect(store.sharedGet('/blocks', 60_000)).resolves.toEqual({ who: 'b' });
    expect(sent).toHaveLength(2);
  });

  it('keeps entries by path with its query', async () => {
    const store = new LayerStore();
    const sent = scriptedFetch([ok([1]), ok([2])]);
    await store.sharedGet('/issues?open=1');
    await store.sharedGet('/issues?open=0');
    expect(sent.map((s) => s.url)).toEqual(['http://service.test/api/v1/issues?open=1', 'http://service.test/api/v1/issues?open=0']);
  });
});

describe('ApiError.permanent', () => {
  it.each([
    [400, true], [403, true], [404, true], [409, true], [413, true],
    [401, false], [408, false], [429, false], [500, false], [503, false], [0, false],
  ])('status %i -> %s', (code, permanent) => {
    expect(new ApiError(code, 'x', '').permanent).toBe(permanent);
  });
});
