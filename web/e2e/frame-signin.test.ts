import { existsSync } from 'node:fs';
import { resolve } from 'node:path';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { es } from '../src/frame/i18n/dictionaries';
import { browser, withBrowser } from './support/browser';
import { repoRoot, startService, type RunningService } from './support/service';
import { ANA, control, newContext, pagePath, resetService, screenTitle, serviceUrl, signInHere, todayGreeting, waitForPath } from './frame-support';

withBrowser();
beforeEach(() => resetService());

async function freshPage(): Promise<Page> {
  const context = await newContext(browser);
  return context.newPage();
}

describe('signed out', () => {
  it('a conversation with a message query lands on /login with the path alone in next, then opens it', async () => {
    const page = await freshPage();
    await page.goto(serviceUrl() + '/c/abc?m=12');
    await waitForPath(page, '/login?next=%2Fc%2Fabc');
    await signInHere(page);
    await waitForPath(page, '/c/abc');
    // Nobody has a conversation "abc": its screen opens and says so.
    expect(await page.locator('.conv-head').textContent()).toContain(es['chat.aConversation']);
    expect(await page.locator('.conv-main .conv-line').textContent()).toBe(es['chat.notFound']);
    await page.context().close();
  });

  it('"/" lands on /login without next', async () => {
    const page = await freshPage();
    await page.goto(serviceUrl() + '/');
    await waitForPath(page, '/login');
    await page.context().close();
  });

  it.each(['//evil.example', '/%5Cevil.example', '%2F%2Fevil.example', 'https%3A%2F%2Fevil.example%2F', 'evil'])(
    'next=%s is ignored: signing in lands on "/" with the page working',
    async (next) => {
      const page = await freshPage();
      await page.goto(`${serviceUrl()}/login?next=${next}`);
      await signInHere(page);
      await waitForPath(page, '/');
      expect(new URL(page.url()).origin).toBe(serviceUrl());
      expect(await screenTitle(page)).toMatch(todayGreeting);
      await page.context().close();
    },
  );

  it('a wrong password shows its text and keeps the form', async () => {
    const page = await freshPage();
    await page.goto(serviceUrl() + '/login');
    await signInHere(page, { email: ANA.email, password: 'not-the-password' });
    expect(await page.locator('[role="alert"]').textContent({ timeout: 10_000 })).toBe('Correo o contraseña incorrectos');
    expect(await page.inputValue('form input[type="email"]')).toBe(ANA.email);
    expect(pagePath(page)).toBe('/login');
    await page.context().close();
  });

  it('a sign-up the service wants confirmed shows the confirmation card, and "Usar otro correo" returns to the form', async () => {
    const page = await freshPage();
    await page.goto(serviceUrl() + '/signup');
    await page.fill('input[autocomplete="name"]', 'Elena Ruiz');
    await page.fill('form input[type="email"]', 'elena@nueva.test');
    await page.fill('form input[type="password"]', 'una-clave-larga');
    await page.click('form button[type="submit"]');
    const card = page.locator('.auth-card');
    await card.locator('h1').waitFor({ timeout: 10_000 });
    expect(await card.locator('h1').textContent()).toBe('📬 Revisa tu correo');
    expect(await card.textContent()).toContain('Te enviamos un enlace a elena@nueva.test.');
    await page.click('text=Usar otro correo');
    expect(await page.inputValue('form input[type="email"]')).toBe('elena@nueva.test');
    await page.context().close();
  });

  it('/auth/sso with error sso_cancelled shows that text without asking the service', async () => {
    const page = await freshPage();
    await control('/__test/requests');
    await page.goto(serviceUrl() + '/auth/sso?error=sso_cancelled&message=');
    expect(await page.locator('[role="alert"]').textContent({ timeout: 10_000 })).toBe(es['err.sso_cancelled']);
    const log = (await control('/__test/requests?path=/api/v1/auth/sso', undefined, 'GET')) as { requests: unknown[] };
    expect(log.requests).toEqual([]);
    await page.click('text=' + es['auth.backToLogin']);
    await waitForPath(page, '/login');
    await page.context().close();
  });

  it('/auth/sso without a code shows the single sign-on failure', async () => {
    const page = await freshPage();
    await page.goto(serviceUrl() + '/auth/sso');
    expect(await page.locator('[role="alert"]').textContent({ timeout: 10_000 })).toBe(es['err.sso_failed']);
    await page.context().close();
  });

  it('single sign-on in sign-up mode without a company asks for one and leaves nothing', async () => {
    const page = await freshPage();
    await page.goto(serviceUrl() + '/signup');
    await page.click('text=' + es['auth.withGoogle']);
    expect(await page.locator('[role="alert"]').textContent()).toBe(es['auth.ssoNeedsCompany']);
    expect(pagePath(page)).toBe('/signup');
    await page.context().close();
  });

  it('the ready mark is set once for the page', async () => {
    const page = await freshPage();
    await page.goto(serviceUrl() + '/login?next=%2Fagenda');
    await signInHere(page);
    await waitForPath(page, '/agenda');
    await page.evaluate(async () => {
      for (const path of ['/ajustes', '/', '/agenda']) {
        history.pushState(null, '', path);
        dispatchEvent(new PopStateEvent('popstate'));
        await new Promise((r) => setTimeout(r, 50));
      }
    });
    expect(await page.evaluate(() => performance.getEntriesByName('tolmur:ready').length)).toBe(1);
    await page.context().close();
  });
});

const ORG_ANDES = '0a000000-0000-4000-8000-000000000001';

/** Ana, as an administrator of her company, invites an address; returns the invitation's token. */
async function inviteToAndes(email: string, revoke = false): Promise<string> {
  const api = serviceUrl() + '/api/v1';
  const login = await fetch(api + '/auth/login', {
    method: 'POST',
    headers: { 'content-type': 'application/json' },
    body: JSON.stringify({ ...ANA, device: { deviceId: 'frame-test-device', name: 'test', platform: 'web', contract: '' } }),
  });
  const { accessToken } = (await login.json()) as { accessToken: string };
  const headers = { 'content-type': 'application/json', authorization: `Bearer ${accessToken}` };
  const made = await fetch(`${api}/organizations/${ORG_ANDES}/invitations`, { method: 'POST', headers, body: JSON.stringify({ email }) });
  const { token } = (await made.json()) as { token: string };
  if (revoke) {
    const listed = await fetch(`${api}/organizations/${ORG_ANDES}/invitations`, { headers });
    const { invitations } = (await listed.json()) as { invitations: { id: string; email: string | null }[] };
    const id = invitations.find((i) => i.email === email)!.id;
    await fetch(`${api}/organizations/${ORG_ANDES}/invitations/${id}`, { method: 'DELETE', headers });
  }
  return token;
}

describe('joining an organization from its sign-up link', () => {
  it('shows the joining card, fills the email and offers to join', async () => {
    const token = await inviteToAndes('nuevo@andes.test');
    const page = await freshPage();
    await page.goto(`${serviceUrl()}/signup?org=${encodeURIComponent(token)}`);
    const card = page.locator('.auth-joining');
    await card.waitFor({ timeout: 10_000 });
    expect(await card.textContent()).toContain('Te unes a Andes Logística');
    expect(await card.textContent()).toContain('Ana Restrepo te invitó a su empresa.');
    await page.waitForFunction(() => document.querySelector<HTMLInputElement>('form input[type="email"]')!.value !== '');
    expect(await page.inputValue('form input[type="email"]')).toBe('nuevo@andes.test');
    expect(await page.locator('input[autocomplete="organization"]').count()).toBe(0);
    expect(await page.locator('form button[type="submit"]').textContent()).toBe(es['auth.signupJoin']);
    expect(await page.locator('form button[type="submit"]').isDisabled()).toBe(false);
    await page.context().close();
  });

  it('an invalid invitation says so and disables the button', async () => {
    const token = await inviteToAndes('revocado@andes.test', true);
    const page = await freshPage();
    await page.goto(`${serviceUrl()}/signup?org=${encodeURIComponent(token)}`);
    await page.locator('.auth-joining').waitFor({ timeout: 10_000 });
    expect(await page.locator('.auth-joining').textContent()).toContain(es['auth.inviteInvalid']);
    expect(await page.locator('form button[type="submit"]').isDisabled()).toBe(true);
    await page.context().close();
  });
});

/** The web round trip: the provider's page of the double picks Ana and comes back to /auth/sso. */
async function singleSignOn(base: string) {
  const context = await newContext(browser);
  const page = await context.newPage();
  const errors: string[] = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  const exchanges: string[] = [];
  page.on('request', (r) => {
    if (r.url().endsWith('/api/v1/auth/sso/exchange')) exchanges.push(r.method());
  });
  // Any error text shown on the way back, even for a moment, is a fault of the return page.
  await context.addInitScript(() => {
    const seen: string[] = [];
    (window as unknown as { alertsSeen: string[] }).alertsSeen = seen;
    new MutationObserver(() => {
      for (const el of document.querySelectorAll('[role="alert"]')) seen.push(el.textContent ?? '');
    }).observe(document, { childList: true, subtree: true });
  });
  await page.goto(base + '/login?next=%2Fagenda');
  await page.click('text=' + es['auth.withGoogle']);
  await page.waitForSelector(`a[data-email="${ANA.email}"]`, { timeout: 10_000 });
  await page.click(`a[data-email="${ANA.email}"]`);
  await page.waitForFunction(() => location.pathname === '/agenda', null, { timeout: 10_000 });
  expect(await screenTitle(page)).toBe(es['nav.agenda']);
  expect(errors).toEqual([]);
  expect(exchanges).toEqual(['POST']);
  expect(await page.evaluate(() => (window as unknown as { alertsSeen: string[] }).alertsSeen)).toEqual([]);
  await context.close();
}

describe('single sign-on round trip', () => {
  it('ends signed in on next', async () => {
    await singleSignOn(serviceUrl());
  });

  describe('in a development (strict mode) build', () => {
    let devService: RunningService;
    beforeAll(async () => {
      const devBuild = resolve(repoRoot, 'web/dist-dev');
      if (!existsSync(resolve(devBuild, 'index.html'))) throw new Error('web/dist-dev is missing: run `npm run build:dev`');
      devService = await startService(['--web', devBuild]);
    });
    afterAll(async () => {
      await devService?.stop();
    });

    it('ends signed in on next', async () => {
      await singleSignOn(devService.url);
    });
  });
});
