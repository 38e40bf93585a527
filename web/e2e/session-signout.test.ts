// Sign-outs in the client against the double: one the service causes keeps the unsent messages for the
// same user's next sign-in, one the user asks for takes them away; and a page load with a session waits
// for its first refresh instead of sending requests that can only answer 401.
import type { Page } from 'playwright-core';
import { beforeEach, describe, expect, it } from 'vitest';
import { browser, withBrowser } from './support/browser';
import { messageControls, storedOutbox, withoutSocket } from './support/conversations';
import { double } from './support/double';
import { DEVICE_WIDE_KEYS } from '../src/core/deviceWideKeys';
import { kvKeys } from './support/session';
import { ANA, resetService, script, serviceUrl, signInHere, waitForPath } from './frame-support';
import { ids, layoutPage } from './layout-support';

withBrowser();
beforeEach(() => resetService());

const conv = ids.convPuerto;
const postPath = `/api/v1/conversations/${conv}/messages`;
const unauthorized = { code: 'unauthorized', message: 'Sesión no válida o vencida' };

/** A signed-in page whose messages go by REST, on the conversation's screen. */
async function onConversation(): Promise<Page> {
  const page = await layoutPage(browser, { path: `/c/${conv}`, prepare: withoutSocket });
  await page.locator('.composer textarea').waitFor();
  return page;
}

async function write(page: Page, texts: string[]) {
  const composer = page.locator('.composer textarea');
  for (const text of texts) {
    await composer.fill(text);
    await composer.press('Enter');
  }
}

async function ownBodies(): Promise<{ body: string; clientMessageId?: string | null }[]> {
  const stored = await messageControls(serviceUrl()).stored(conv);
  return stored.filter((m) => m.authorId === ids.ana && m.clientMessageId);
}

describe('a sign-out the service causes', () => {
  it('keeps three queued messages, says so on the sign-in screen, and delivers them once each, in order, at the next sign-in', async () => {
    const page = await onConversation();
    // The first message's post is held long enough for the other two to queue behind it even on a busy
    // machine; then the service turns the session down and refuses every refresh.
    await script({ method: 'POST', path: postPath, delayMs: 5000, status: 401, error: unauthorized });
    await script({ method: 'POST', path: '/api/v1/auth/refresh', times: 50, status: 401, error: unauthorized });
    await write(page, ['uno', 'dos', 'tres']);
    await page.waitForFunction(() => document.querySelectorAll('.conv-message.pending').length === 3);

    await waitForPath(page, `/login?next=${encodeURIComponent(`/c/${conv}`)}`);
    await page.locator('.auth-unsent', { hasText: 'Tus mensajes sin enviar se enviarán al volver a entrar.' }).waitFor();
    expect((await storedOutbox(page, ids.ana))?.map((i) => i.body)).toEqual(['uno', 'dos', 'tres']);
    expect(await ownBodies()).toEqual([]);

    await double(serviceUrl()).clearScripts();
    await signInHere(page, ANA);
    await waitForPath(page, `/c/${conv}`);
    await page.waitForFunction(() => window.location.pathname.startsWith('/c/') && document.querySelectorAll('.conv-message.pending').length === 0, undefined, { timeout: 15_000 });
    const delivered = await ownBodies();
    expect(delivered.map((m) => m.body)).toEqual(['uno', 'dos', 'tres']);
    expect(new Set(delivered.map((m) => m.clientMessageId)).size).toBe(3);
    for (let i = 0; i < 50 && (await storedOutbox(page, ids.ana))?.length; i++) await page.waitForTimeout(100);
    expect(await storedOutbox(page, ids.ana)).toEqual([]);
    await page.context().close();
  });
});

describe('a sign-out the user asks for', () => {
  it('by the profile menu leaves no stored outbox and no word of unsent messages', async () => {
    const page = await onConversation();
    await script({ method: 'POST', path: postPath, times: 50, status: 503, error: { code: 'unavailable', message: 'No disponible' } });
    await write(page, ['uno', 'dos']);
    await page.waitForFunction(() => document.querySelectorAll('.conv-message.pending').length === 2);
    expect((await storedOutbox(page, ids.ana))?.length).toBe(2);

    await page.locator('.rail-me').click();
    await page.locator('.ctx-item', { hasText: 'Cerrar sesión' }).click();
    await page.waitForFunction(() => location.pathname === '/login');
    await page.locator('form input[type="email"]').waitFor();
    expect((await kvKeys(page)).filter((key) => key.startsWith(`u:${ids.ana}:`))).toEqual([]);
    expect(await page.locator('.auth-unsent').count()).toBe(0);
    // The browser knows its session ended: a new page load does not ask for a renewal it would be refused.
    const service = double(serviceUrl());
    // The sign-out on the service goes out beside the local one and may reach it after the page shows.
    await expect.poll(async () => (await service.requests('/api/v1/auth/logout')).length).toBe(1);
    await service.clearRequests();
    await page.reload();
    await page.locator('form input[type="email"]').waitFor();
    expect((await service.requests('/api/v1/auth/')).map((r) => r.url)).toEqual([]);
    await page.context().close();
  });

  it('by the profile menu leaves nothing in the page\'s storage but the device-wide keys', async () => {
    const page = await onConversation();
    // Keys the client writes as it is used, besides whatever this session wrote itself.
    await page.evaluate(async () => {
      localStorage.setItem('tolmur:pane-tints-assigned', JSON.stringify({ 'c-1': 'sage' }));
      localStorage.setItem('tolmur:split', JSON.stringify(['c-1', 'c-2']));
      localStorage.setItem('brondix:emoji-recent', JSON.stringify(['👍']));
      localStorage.setItem('tolmur:theme', 'dark');
      sessionStorage.setItem('tolmur:meeting-proof', 'p');
      await (await caches.open('brondix-share')).put('/shared', new Response('x'));
    });
    await page.locator('.rail-me').click();
    await page.locator('.ctx-item', { hasText: 'Cerrar sesión' }).click();
    await page.waitForFunction(() => location.pathname === '/login');
    await page.locator('form input[type="email"]').waitFor();
    const left = await page.evaluate(async () => ({
      local: Object.keys(localStorage),
      session: Object.keys(sessionStorage),
      caches: await caches.keys(),
    }));
    expect(left.local.filter((key) => !DEVICE_WIDE_KEYS.includes(key))).toEqual([]);
    expect(left.local).toContain('tolmur:theme');
    expect(left.session.filter((key) => !DEVICE_WIDE_KEYS.includes(key))).toEqual([]);
    expect(left.caches).toEqual([]);
    expect((await kvKeys(page)).filter((key) => !DEVICE_WIDE_KEYS.includes(key))).toEqual([]);
    await page.context().close();
  });
});

describe('a page load with a session', () => {
  it('answers no request 401 before its first refresh: requests without a token wait for it', async () => {
    const page = await layoutPage(browser);
    // With the boot cache written, the start shows the last user's data at once, so the screens ask
    // for more while the refresh is still on its way.
    const bootKey = `u:${ids.ana}:cache:v1:boot`;
    for (let i = 0; i < 100 && !(await kvKeys(page)).includes(bootKey); i++) await page.waitForTimeout(100);
    expect(await kvKeys(page)).toContain(bootKey);

    const service = double(serviceUrl());
    await service.clearRequests();
    await page.reload();
    await page.waitForSelector('.shell');
    await page.waitForTimeout(1500);
    const log = await service.requests('/api/v1/');
    const refresh = log.findIndex((r) => r.url === '/api/v1/auth/refresh');
    expect(refresh).toBeGreaterThanOrEqual(0);
    expect(log[refresh].status).toBe(200);
    expect(log.length).toBeGreaterThan(refresh + 1);
    expect(log.filter((r) => r.status === 401).map((r) => `${r.method} ${r.url}`)).toEqual([]);
    await page.context().close();
  });
});
