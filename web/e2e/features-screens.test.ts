// The confirmation, invitation and outside-AI consent pages in Chromium, served by the double.
import type { Browser, BrowserContext, Page } from 'playwright-core';
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { es } from '../src/frame/i18n/dictionaries';
import { launchBrowser } from './support/browser';
import { double } from './support/double';
import { fixture } from './support/features';
import { control, newContext, pagePath, resetService, serviceUrl, signInHere, waitForPath } from './frame-support';

const DIEGO = { email: 'diego@caribe.test', password: 'clave-segura-2026' };
const OUTSIDE_AI = 'http://127.0.0.1:9';

let browser: Browser;
let context: BrowserContext;
beforeAll(async () => {
  browser = await launchBrowser();
});
afterAll(async () => {
  await browser?.close();
});
beforeEach(async () => {
  await resetService();
  context = await newContext(browser);
  // The outside AI's own page, where an allow or cancel sends the browser.
  await context.route(`${OUTSIDE_AI}/**`, (route) => route.fulfill({ status: 200, contentType: 'text/html', body: '<p>back at the AI</p>' }));
});
afterEach(async () => {
  await context.close();
});

const service = () => double(serviceUrl());

async function signedIn(who = { email: 'ana@andes.test', password: 'clave-segura-2026' }, next?: string): Promise<Page> {
  const page = await context.newPage();
  await page.goto(`${serviceUrl()}/login${next ? `?next=${encodeURIComponent(next)}` : ''}`);
  await signInHere(page, who);
  await waitForPath(page, next ?? '/');
  return page;
}

/** A sign-up waiting for its mail confirmation; returns the link's token. */
async function pendingSignup(name: string, email: string): Promise<string> {
  await fetch(`${serviceUrl()}/api/v1/auth/signup`, {
    method: 'POST',
    headers: { 'content-type': 'application/json' },
    body: JSON.stringify({ name, email, password: 'una-clave-larga', device: { deviceId: 'device-e2e-1', platform: 'web' } }),
  });
  const { token } = (await control(`/__test/auth/signups?email=${encodeURIComponent(email)}`, undefined, 'GET')) as { token: string };
  return token;
}

describe('sign-up confirmation', () => {
  it('greets by first name, and confirming lands on "/" signed in', async () => {
    const token = await pendingSignup('Elena Gómez Ruiz', 'elena@andes.test');
    const page = await context.newPage();
    await page.goto(`${serviceUrl()}/confirmar/${token}`);
    await page.getByText('Hola, Elena', { exact: true }).waitFor();
    expect(await page.locator('.auth-card').textContent()).toContain(es['confirm.join'].replace('{org}', 'Andes Logística'));
    await page.getByRole('button', { name: es['confirm.button'] }).click();
    await waitForPath(page, '/');
    // The signed-in frame, with its navigation rail, replaces the confirmation card.
    await page.waitForSelector('nav.rail');
  });

  it('a used link shows its error and the way back to sign in', async () => {
    const page = await context.newPage();
    await page.goto(`${serviceUrl()}/confirmar/no-such-token-000000000000`);
    await page.getByRole('button', { name: es['auth.backToLogin'] }).click();
    await waitForPath(page, '/login');
  });
});

describe('invitation', () => {
  it('an anonymous visitor of an organization invitation goes to sign-up with org', async () => {
    const page = await context.newPage();
    await page.goto(`${serviceUrl()}/invite/${fixture.orgInvite}`);
    await page.getByRole('button', { name: es['auth.createAccount'] }).click();
    await waitForPath(page, `/signup?org=${fixture.orgInvite}`);
  });

  it('an anonymous visitor of another invitation goes to sign-up, and to sign-in, with next back to it', async () => {
    const page = await context.newPage();
    await page.goto(`${serviceUrl()}/invite/${fixture.workspaceInvite}`);
    await page.getByRole('button', { name: es['invite.have'] }).click();
    await waitForPath(page, `/login?next=${encodeURIComponent(`/invite/${fixture.workspaceInvite}`)}`);
    await page.goBack();
    await page.getByRole('button', { name: es['auth.createAccount'] }).click();
    await waitForPath(page, `/signup?next=${encodeURIComponent(`/invite/${fixture.workspaceInvite}`)}`);
  });

  it('a signed-in acceptance opens the first conversation of the invitation', async () => {
    const page = await signedIn(DIEGO, `/invite/${fixture.workspaceInvite}`);
    await page.getByText(es['invite.as'].replace('{name}', 'Diego Ortiz')).waitFor();
    await page.getByRole('button', { name: es['invite.accept'] }).click();
    await waitForPath(page, `/c/${fixture.convPuerto}`);
  });

  it('an invitation the service does not know shows its error', async () => {
    const page = await context.newPage();
    await page.goto(`${serviceUrl()}/invite/desconocida`);
    await page.getByRole('alert').waitFor();
    expect(await page.getByRole('alert').textContent()).not.toBe('');
  });
});

const consentPath = (fields: Record<string, string>) =>
  `/autorizar-ia?${new URLSearchParams({
    response_type: 'code',
    client_id: 'mcp-client-demo',
    redirect_uri: `${OUTSIDE_AI}/callback`,
    state: 'st-1',
    code_challenge: 'E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM',
    code_challenge_method: 'S256',
    ...fields,
  })}`;

describe('outside-AI consent', () => {
  it('code_challenge_method=plain shows the incomplete-link text and makes no request', async () => {
    const page = await signedIn();
    await service().clearRequests();
    await page.goto(serviceUrl() + consentPath({ code_challenge_method: 'plain' }));
    await page.getByText(es['mcpAuth.invalid']).waitFor();
    await page.waitForTimeout(300);
    expect((await service().requests('/api/v1/mcp-oauth')).length).toBe(0);
    expect(await page.getByRole('button', { name: es['mcpAuth.allow'] }).count()).toBe(0);
  });

  it('unticking every scope disables "Permitir"', async () => {
    const page = await signedIn();
    await page.goto(serviceUrl() + consentPath({ scope: 'chats:read tasks:read' }));
    const allow = page.getByRole('button', { name: es['mcpAuth.allow'] });
    await page.getByText(es['mcpAuth.title'].replace('{name}', 'Asistente Demo')).waitFor();
    expect(await allow.isEnabled()).toBe(true);
    const ticked = page.locator('.mcp-perms input[data-scope]:checked');
    expect(await ticked.count()).toBe(2);
    while ((await ticked.count()) > 0) await ticked.first().uncheck();
    expect(await allow.isDisabled()).toBe(true);
  });

  it('a scope repeated ten times is granted alone, never as every permission', async () => {
    const page = await signedIn();
    await page.goto(serviceUrl() + consentPath({ scope: Array(10).fill('email').join(' ') }));
    await page.getByText(es['mcpAuth.returnsTo'].replace('{host}', '127.0.0.1:9')).waitFor();
    await service().clearRequests();
    await page.getByRole('button', { name: es['mcpAuth.allow'] }).click();
    await page.waitForURL(`${OUTSIDE_AI}/callback?**`);
    const [approve] = await service().requests('/api/v1/mcp-oauth/approve');
    expect(approve.body).toEqual({
      clientId: 'mcp-client-demo',
      redirectUri: `${OUTSIDE_AI}/callback`,
      state: 'st-1',
      codeChallenge: 'E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM',
      codeChallengeMethod: 'S256',
      scopes: ['email'],
      waAccountIds: null,
    });
    expect(new URL(page.url()).searchParams.get('state')).toBe('st-1');
  });

  it('asking for WhatsApp shows the numbers; ticking the personal one sends the explicit list', async () => {
    const page = await signedIn();
    await page.goto(serviceUrl() + consentPath({ scope: 'whatsapp:read', state: '' }));
    const personal = page.locator('.mcp-perms input[data-account="wa-ana-personal"]');
    await personal.waitFor();
    expect(await page.locator('.mcp-perms input[data-account="wa-ana-business"]').isChecked()).toBe(true);
    await personal.check();
    await page.getByRole('button', { name: es['mcpAuth.allow'] }).click();
    await page.waitForURL(`${OUTSIDE_AI}/callback?**`);
    const [approve] = await service().requests('/api/v1/mcp-oauth/approve');
    expect(approve.body).toMatchObject({ scopes: ['whatsapp:read'], waAccountIds: ['wa-ana-business', 'wa-ana-personal'], state: '' });
  });

  it('cancel goes back to the outside AI with the refusal', async () => {
    const page = await signedIn();
    await page.goto(serviceUrl() + consentPath({}));
    await page.getByRole('button', { name: es['mcpAuth.deny'] }).click();
    await page.waitForURL(`${OUTSIDE_AI}/callback?**`);
    expect(new URL(page.url()).searchParams.get('error')).toBe('access_denied');
    expect(pagePath(page)).toContain('state=st-1');
  });
});
