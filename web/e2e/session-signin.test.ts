// Signing in through the store in Chromium against the double: password sign-in and what follows it,
// single sign-on with its proof key, and a sign-in over a session that is still open.
import { createHash } from 'node:crypto';
import { beforeEach, describe, expect, it } from 'vitest';
import type { BrowserContext, Page } from 'playwright-core';
import { double } from './support/double';
import { PASSWORD, kvKeys, login, people, sleep, harnessSuite } from './support/session';
import { workerServiceUrl } from './support/workerService';

const serviceUrl = workerServiceUrl();
const service = double(serviceUrl);
const suite = harnessSuite(serviceUrl);
let context: BrowserContext;
let page: Page;

beforeEach(async () => {
  ({ context, page } = await suite.open());
});

const IDLE_LOADS = ['/api/v1/reminders', '/api/v1/scheduled', '/api/v1/issues?open=1', '/api/v1/issues/inbox'];

async function idleLoadCounts() {
  const log = await service.requests('/api/v1/');
  const count = (url: string) => log.filter((r) => r.method === 'GET' && r.url === url).length;
  return Object.fromEntries([...IDLE_LOADS, '/api/v1/calls/active'].map((url) => [url, count(url)]));
}

describe('password sign-in', () => {
  it('reaches "ready" with the bootstrap, sends the device record, then loads the idle lists once each', async () => {
    await page.evaluate(() => window.clientStore!.opts.storage.set('device:id', 'e2e-device-0001'));
    await login(page, people.ana.email);

    const state = await page.evaluate(() => {
      const s = window.clientStore!.getState();
      return { status: s.status, me: s.data?.me.id, conversations: s.data?.conversations.length, waInbox: s.data?.waInbox.length };
    });
    expect(state).toEqual({ status: 'ready', me: people.ana.id, conversations: 4, waInbox: 2 });

    const [sent] = await service.requests('/api/v1/auth/login');
    expect(sent.headers.authorization).toBeUndefined();
    expect(sent.body).toEqual({
      email: people.ana.email,
      password: PASSWORD,
      device: { deviceId: 'e2e-device-0001', name: 'Browser', platform: 'web', contract: '2026-09-29.2' },
    });

    await expect.poll(idleLoadCounts, { timeout: 5000 }).toEqual({
      '/api/v1/reminders': 1,
      '/api/v1/scheduled': 1,
      '/api/v1/issues?open=1': 1,
      '/api/v1/issues/inbox': 1,
      '/api/v1/calls/active': 1,
    });
    // The live call of the bootstrap's conversations arrives through the active-call list, once the
    // page has read the answer the double logged the request of.
    await expect.poll(() => page.evaluate(() => Object.keys(window.clientStore!.getState().calls))).toEqual(['0d000000-0000-4000-8000-000000000002']);
  });

  it('asks for active calls only when the bootstrap offers calls', async () => {
    await login(page, people.carla.email);
    await expect.poll(async () => (await idleLoadCounts())['/api/v1/issues/inbox'], { timeout: 5000 }).toBe(1);
    await sleep(300);
    expect((await idleLoadCounts())['/api/v1/calls/active']).toBe(0);
  });

  it('makes a new device id once and keeps it in "device:id"', async () => {
    await login(page, people.ana.email);
    const stored = await page.evaluate(() => window.clientStore!.opts.storage.get('device:id'));
    const [sent] = await service.requests('/api/v1/auth/login');
    expect(typeof stored).toBe('string');
    expect((sent.body as { device: { deviceId: string } }).device.deviceId).toBe(stored);
  });

  it('stores the bootstrap\'s own live call', async () => {
    await login(page, people.bruno.email);
    const call = await page.evaluate(() => window.clientStore!.getState().calls['0d000000-0000-4000-8000-000000000002']);
    expect(call).toMatchObject({ id: '0e000000-0000-4000-8000-000000000001', myDevices: [{ deviceKey: 'brunoweb' }] });
  });

  it('fails a wrong password with the service\'s error and stays anonymous', async () => {
    const failure = await page.evaluate(() =>
      window.clientStore!.login('ana@andes.test', 'incorrecta').catch((e: { status: number; code: string }) => ({ status: e.status, code: e.code })),
    );
    expect(failure).toEqual({ status: 401, code: 'unauthorized' });
    expect(await page.evaluate(() => window.clientStore!.getState().data)).toBeNull();
  });
});

describe('sign-up', () => {
  it('turns a sign-up that needs mail confirmation into "email_confirm_sent", then confirms it', async () => {
    const refused = await page.evaluate(() =>
      window.clientStore!
        .signup({ name: 'Eva Luna', email: 'eva@nuevo.test', password: 'una-clave-larga', orgName: 'Nuevo SA' })
        .catch((e: { code: string; details: unknown }) => ({ code: e.code, details: e.details })),
    );
    expect(refused).toEqual({ code: 'email_confirm_sent', details: { email: 'eva@nuevo.test', orgName: 'Nuevo SA' } });

    const { token } = (await (await fetch(`${serviceUrl}/__test/auth/signups?email=eva@nuevo.test`)).json()) as { token: string };
    const preview = await page.evaluate((t) => window.clientStore!.previewSignupConfirmation(t), token);
    expect(preview).toEqual({ name: 'Eva Luna', email: 'eva@nuevo.test', orgName: 'Nuevo SA', joining: false });
    await page.evaluate((t) => window.clientStore!.confirmSignup(t), token);
    const me = await page.evaluate(() => window.clientStore!.getState().data?.me);
    expect(me).toMatchObject({ name: 'Eva Luna', email: 'eva@nuevo.test' });
  });
});

describe('single sign-on', () => {
  it('starts with an S256 challenge of the stored verifier, exchanges once, and refuses a second completion', async () => {
    const start = await page.evaluate(() =>
      window.clientStore!.ssoStartUrl('google', { next: '/c/x', redirectScheme: 'tolmur' }),
    );
    const url = new URL(start, serviceUrl);
    expect(url.origin + url.pathname).toBe(`${serviceUrl}/api/v1/auth/google/start`);
    expect([...url.searchParams.keys()]).toEqual(['platform', 'code_challenge', 'code_challenge_method', 'next', 'redirect_scheme']);
    expect(url.searchParams.get('platform')).toBe('web');
    expect(url.searchParams.get('code_challenge_method')).toBe('S256');
    expect(url.searchParams.get('next')).toBe('/c/x');
    expect(url.searchParams.get('redirect_scheme')).toBe('tolmur');
    const challenge = url.searchParams.get('code_challenge')!;
    expect(challenge).toMatch(/^[A-Za-z0-9_-]{43}$/);
    const verifier = (await page.evaluate(() => window.clientStore!.opts.storage.get('sso:verifier'))) as string;
    expect(verifier).toMatch(/^[A-Za-z0-9_-]{43}$/);
    expect(createHash('sha256').update(verifier).digest('base64url')).toBe(challenge);

    // The provider's round trip: the account chooser, then back through the app's own scheme.
    const chooser = await context.request.get(new URL(start, serviceUrl).href);
    const link = /href="([^"]*account=ana%40andes\.test)"/.exec(await chooser.text())![1].replace(/&amp;/g, '&');
    const back = await context.request.get(serviceUrl + link, { maxRedirects: 0 });
    const returned = new URL(back.headers().location);
    expect(returned.protocol + returned.host + returned.pathname).toBe('tolmur:auth/callback');
    expect(returned.searchParams.get('next')).toBe('/c/x');
    const code = returned.searchParams.get('code')!;

    await page.evaluate((c) => window.clientStore!.ssoComplete(c), code);
    expect(await page.evaluate(() => window.clientStore!.getState().data?.me.id)).toBe(people.ana.id);
    const [exchange] = await service.requests('/api/v1/auth/sso/exchange');
    expect(exchange.body).toMatchObject({ code, codeVerifier: verifier, device: { platform: 'web' } });
    expect(await kvKeys(page)).not.toContain('sso:verifier');

    const second = await page.evaluate((c) =>
      window.clientStore!.ssoComplete(c).then(
        () => 'completed',
        (e: { code: string; message: string }) => ({ code: e.code, message: e.message }),
      ), code);
    expect(second).toEqual({ code: 'sso_state', message: 'Vuelve a iniciar sesión desde esta app.' });
    expect(await service.requests('/api/v1/auth/sso/exchange')).toHaveLength(1);
  });

  it('returns a browser to the app\'s /auth/sso page with the code and the next path', async () => {
    const start = await page.evaluate(() => window.clientStore!.ssoStartUrl('microsoft', { next: '/c/y' }));
    // The trip runs in a context of its own, so that however the landing page is served, it cannot take
    // the proof key of the page under test and finish the sign-in itself.
    const trip = await context.browser()!.newContext();
    const provider = await trip.newPage();
    // The app itself is not under test here: its page only has to be reached.
    await provider.route('**/auth/sso?**', (route) => route.fulfill({ status: 200, contentType: 'text/html', body: '<p>sso</p>' }));
    await provider.goto(new URL(start, serviceUrl).href);
    await provider.click('a[data-email="carla@caribe.test"]');
    await provider.waitForURL(/\/auth\/sso\?/);
    const landed = new URL(provider.url());
    expect(landed.origin).toBe(serviceUrl);
    expect(landed.searchParams.get('next')).toBe('/c/y');
    await trip.close();
    await page.evaluate((c) => window.clientStore!.ssoComplete(c), landed.searchParams.get('code')!);
    expect(await page.evaluate(() => window.clientStore!.getState().data?.me.id)).toBe(people.carla.id);
  });

  it('refuses an exchange whose verifier does not match the challenge', async () => {
    const start = await page.evaluate(() => window.clientStore!.ssoStartUrl('google', {}));
    const chooser = await context.request.get(new URL(start, serviceUrl).href);
    const link = /href="([^"]*account=ana%40andes\.test)"/.exec(await chooser.text())![1].replace(/&amp;/g, '&');
    const back = await context.request.get(serviceUrl + link, { maxRedirects: 0 });
    const code = new URL(back.headers().location, serviceUrl).searchParams.get('code')!;
    await page.evaluate(() => window.clientStore!.opts.storage.set('sso:verifier', 'x'.repeat(43)));
    const failure = await page.evaluate((c) => window.clientStore!.ssoComplete(c).catch((e: { code: string }) => e.code), code);
    expect(failure).toBe('sso_state');
    expect(await page.evaluate(() => window.clientStore!.getState().status)).not.toBe('ready');
  });
});

describe('sign-in over an open session', () => {
  it('ends the earlier session first: its requests fail, its timers never fire, its keys go, the device stays', async () => {
    await login(page, people.ana.email);
    // The earlier session's own idle loads are done, so every request logged later was made later.
    await expect.poll(async () => (await idleLoadCounts())['/api/v1/calls/active'], { timeout: 5000 }).toBe(1);
    const anaToken = await page.evaluate(() => (window.clientStore! as unknown as { accessToken: string }).accessToken);
    await page.evaluate(() => window.clientStore!.opts.storage.set('u:0b000000-0000-4000-8000-000000000001:outbox', []));
    await service.clearRequests();
    await service.script({ path: '/api/v1/scheduled', delayMs: 800 });

    const outcome = await page.evaluate(async (password) => {
      const store = window.clientStore!;
      const held = store.request('/scheduled').then(
        () => 'resolved',
        (e: { code: string }) => e.code,
      );
      store.scheduleBootstrap();
      store.schedulePersist();
      await store.login('carla@caribe.test', password);
      return { held: await held, me: store.getState().data?.me.id };
    }, PASSWORD);
    expect(outcome).toEqual({ held: 'session_changed', me: people.carla.id });

    await sleep(600);
    const log = await service.requests('/api/v1/');
    const afterLogin = log.slice(log.findIndex((r) => r.url === '/api/v1/auth/login') + 1);
    expect(afterLogin.length).toBeGreaterThan(0);
    // Nothing of the new session goes out with the earlier session's credentials: the one request that
    // carries them is the held one, sent before the sign-in (though on a busy machine it may reach the
    // double after it).
    const stale = (r: { headers: Record<string, unknown> }) => r.headers.authorization === `Bearer ${anaToken}`;
    expect(afterLogin.filter((r) => stale(r) && r.url !== '/api/v1/scheduled').map((r) => r.url)).toEqual([]);
    expect(log.filter((r) => stale(r) && r.url === '/api/v1/scheduled')).toHaveLength(1);
    expect(log.filter((r) => r.url === '/api/v1/bootstrap')).toHaveLength(1);
    const keys = await kvKeys(page);
    expect(keys.filter((k) => k.startsWith(`u:${people.ana.id}:`))).toEqual([]);
    expect(keys).toContain('device:id');
  });

  it('keeps one sign-in when two run at once: the earlier fails "session_changed"', async () => {
    const outcome = await page.evaluate(async (password) => {
      const store = window.clientStore!;
      const first = store.login('ana@andes.test', password).then(() => 'ok', (e: { code: string }) => e.code);
      const second = store.login('carla@caribe.test', password).then(() => 'ok', (e: { code: string }) => e.code);
      return { first: await first, second: await second, me: store.getState().data?.me.id };
    }, PASSWORD);
    expect(outcome).toEqual({ first: 'session_changed', second: 'ok', me: people.carla.id });
  });
});
