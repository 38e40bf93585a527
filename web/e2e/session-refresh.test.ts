// Token refresh and sign-out in Chromium against the double: one refresh shared by concurrent
// requests, tabs of a shell refreshing one after the other, a 401 and its retry, and sign-out.
import { describe, expect, it } from 'vitest';
import type { BrowserContext, Page } from 'playwright-core';
import { double } from './support/double';
import { gotoHarness } from './support/harness';
import { authControls, idleLoadsDone, kvKeys, login, people, requestInPage, harnessSuite } from './support/session';
import { workerServiceUrl } from './support/workerService';

const serviceUrl = workerServiceUrl();
const service = double(serviceUrl);
const controls = authControls(serviceUrl);
const suite = harnessSuite(serviceUrl);
let context: BrowserContext;
let page: Page;

const unauthorized = { status: 401, error: { code: 'unauthorized', message: 'Sesión no válida o vencida' } };
const tokenOf = (p: Page) => p.evaluate(() => (window.clientStore as unknown as { accessToken: string | null }).accessToken);

/**
 * The shell keeps one credential entry for all its windows, read and written at once from any of
 * them. The stand-in of each tab keeps it here, behind a route its synchronous requests reach: local
 * storage would not do, as a write reaches the other tabs only some time later.
 */
const SECRET_PATH = '/__e2e/shell-secret';
let sharedSecret: string | null = null;

async function shareShellSecret(p: Page) {
  await p.route(`**${SECRET_PATH}`, async (route) => {
    if (route.request().method() === 'PUT') sharedSecret = route.request().postData() || null;
    await route.fulfill({ status: 200, body: sharedSecret ?? '' });
  });
  await p.evaluate(async (path) => {
    const { shell } = await window.harnessReady;
    const exchange = (method: string, body: string | null) => {
      const request = new XMLHttpRequest();
      request.open(method, path, false);
      request.send(body);
      return request.responseText || null;
    };
    Object.defineProperty(shell, 'secret', {
      configurable: true,
      get: () => exchange('GET', null),
      set: (value: string | null) => exchange('PUT', value ?? ''),
    });
  }, SECRET_PATH);
}

describe('refresh', () => {
  it('makes exactly one refresh for three concurrent requests once a 35 s token is within 30 s of expiry', async () => {
    ({ context, page } = await suite.open());
    // The page's clock moves the token towards its expiry; the double's stays real, so it still takes it.
    await page.clock.install();
    await gotoHarness(page, serviceUrl);
    await controls.setTokenTtl(35);
    await login(page, people.ana.email);
    const first = await tokenOf(page);
    await page.clock.fastForward(6000);
    await idleLoadsDone(service.requests);
    await service.clearRequests();

    const answers = await page.evaluate(() =>
      Promise.all(['/reminders', '/scheduled', '/issues/inbox'].map((path) => window.clientStore!.request(path))),
    );
    expect(answers).toEqual([{ reminders: [] }, { scheduled: [] }, { items: [] }]);
    // Only these paths: on a busy machine the page's own late loads may fall in between.
    const asked = ['/api/v1/auth/refresh', '/api/v1/reminders', '/api/v1/scheduled', '/api/v1/issues/inbox'];
    const log = (await service.requests('/api/v1/')).filter((r) => asked.includes(r.url));
    expect(log.map((r) => `${r.method} ${r.url}`)).toEqual([
      'POST /api/v1/auth/refresh',
      'GET /api/v1/reminders',
      'GET /api/v1/scheduled',
      'GET /api/v1/issues/inbox',
    ]);
    const renewed = await tokenOf(page);
    expect(renewed).not.toBe(first);
    for (const r of log.slice(1)) expect(r.headers.authorization).toBe(`Bearer ${renewed}`);
  });

  it('lets two shell tabs refresh one after the other under the Web Lock, the second with the rotated token', async () => {
    ({ context, page } = await suite.open({ query: { shell: '1' } }));
    const second = await context.newPage();
    await gotoHarness(second, serviceUrl, { shell: '1' });
    sharedSecret = null;
    await shareShellSecret(page);
    await shareShellSecret(second);
    expect(await page.evaluate(async () => (await window.harnessReady).platform)).toBe('windows');

    await login(page, people.ana.email);
    const stored = sharedSecret;
    expect(stored).toMatch(/^rt_/);
    await service.clearRequests();
    // The first refresh is held at the service, so the second tab asks while the first holds the lock.
    const { id: slow } = await service.script({ path: '/api/v1/auth/refresh', hold: true });

    const firstTab = page.evaluate(() => window.clientStore!.refresh());
    await service.held(slow);
    const secondTab = second.evaluate(() => window.clientStore!.refresh());
    await second.waitForFunction(async () => ((await navigator.locks.query()).pending ?? []).length > 0);
    await service.release(slow);
    expect(await Promise.all([firstTab, secondTab])).toEqual([true, true]);

    const sent = (await service.requests('/api/v1/auth/refresh')).map((r) => (r.body as { refreshToken: string }).refreshToken);
    expect(sent).toHaveLength(2);
    expect(sent[0]).toBe(stored);
    expect(sent[1]).not.toBe(stored);
    expect(sent[1]).toMatch(/^rt_/);
    expect(sharedSecret).not.toBe(sent[1]);
  });

  it('makes no refresh request in a shell without a stored token, and starts anonymous', async () => {
    ({ context, page } = await suite.open({ query: { shell: '1' } }));
    await page.evaluate(() => window.clientStore!.start());
    expect(await page.evaluate(() => window.clientStore!.getState().status)).toBe('anonymous');
    expect(await service.requests('/api/v1/auth/refresh')).toEqual([]);
  });
});

describe('401 answers', () => {
  it('retries once after an accepted refresh and succeeds', async () => {
    ({ context, page } = await suite.open());
    await login(page, people.ana.email);
    await idleLoadsDone(service.requests);
    await service.clearRequests();
    await service.script({ path: '/api/v1/reminders', ...unauthorized });
    expect(await requestInPage(page, '/reminders')).toEqual({ ok: true, value: { reminders: [] } });
    const log = await service.requests('/api/v1/');
    expect(log.map((r) => `${r.method} ${r.url}`)).toEqual([
      'GET /api/v1/reminders',
      'POST /api/v1/auth/refresh',
      'GET /api/v1/reminders',
    ]);
  });

  it('signs out when the refresh is refused: the user\'s keys go, the device\'s stay, the caller gets the 401', async () => {
    ({ context, page } = await suite.open());
    await login(page, people.ana.email);
    await idleLoadsDone(service.requests);
    await service.clearRequests();
    await page.evaluate(async (userId) => {
      const store = window.clientStore!;
      await store.persist();
      await store.opts.storage.set(`u:${userId}:outbox`, []);
      await store.opts.storage.set('sso:verifier', 'v'.repeat(43));
      await store.opts.storage.set('u:someone-else:outbox', []);
    }, people.ana.id);
    expect(await kvKeys(page)).toContain('cache:lastUser');
    await service.script({ path: '/api/v1/reminders', ...unauthorized });
    await service.script({ path: '/api/v1/auth/refresh', ...unauthorized });

    expect(await requestInPage(page, '/reminders')).toEqual({
      ok: false,
      status: 401,
      code: 'unauthorized',
      message: 'Sesión no válida o vencida',
    });
    expect(await page.evaluate(() => window.clientStore!.getState().status)).toBe('anonymous');
    expect(await kvKeys(page)).toEqual(['device:id', 'sso:verifier', 'u:someone-else:outbox']);
    expect(await service.requests('/api/v1/reminders')).toHaveLength(1);
  });
});

describe('logout', () => {
  it('carries the bearer, fails the slow request "session_changed", and deletes the shell\'s token', async () => {
    ({ context, page } = await suite.open({ query: { shell: '1' } }));
    await login(page, people.ana.email);
    const token = await tokenOf(page);
    await idleLoadsDone(service.requests);
    // The request waits at the service until the sign-out is over.
    const { id: held } = await service.script({ path: '/api/v1/reminders', hold: true });
    type Slow = Window & { slow?: Promise<string> };
    await page.evaluate(() => {
      (window as Slow).slow = window.clientStore!.request('/reminders').then(
        () => 'resolved',
        (e: { code: string }) => e.code,
      );
    });
    await service.held(held);
    await page.evaluate(() => window.clientStore!.logout());
    await service.release(held);
    const outcome = await page.evaluate(async () => {
      const store = window.clientStore!;
      const { shell } = await window.harnessReady;
      return { slow: await (window as Slow).slow, status: store.getState().status, lastSecretSet: shell!.calls.filter((c) => c.cmd === 'secret_set').pop() };
    });
    expect(outcome).toEqual({
      slow: 'session_changed',
      status: 'anonymous',
      lastSecretSet: { cmd: 'secret_set', args: { value: null } },
    });
    const [logout] = await service.requests('/api/v1/auth/logout');
    expect(logout.headers.authorization).toBe(`Bearer ${token}`);
    // The service ended the session: its token no longer works.
    const after = await fetch(`${serviceUrl}/api/v1/bootstrap`, { headers: { authorization: `Bearer ${token}` } });
    expect(after.status).toBe(401);
  });
});
