// Connecting a mailbox in Chromium against the double: the consent trip bound to the tab's proof, the
// return that confirms it and leaves no query behind, and a cancelled trip.
import type { Page } from 'playwright-core';
import { beforeEach, describe, expect, it } from 'vitest';
import { browser, withBrowser } from './support/browser';
import { resetService } from './frame-support';
import { layoutPage } from './layout-support';
import { service, setMailConnection, toasts } from './mail-support';

withBrowser();
beforeEach(() => resetService());

const outlook = (page: Page) => page.locator('.mail-account[data-provider="microsoft"]');

/** The mail screen of someone with no mailbox connected: the intro and the two account cards. */
async function unconnectedPage(): Promise<Page> {
  await setMailConnection('google', 'none');
  await setMailConnection('microsoft', 'none');
  const page = await layoutPage(browser);
  await page.goto(new URL('/correo', page.url()).href);
  await expect.poll(() => outlook(page).textContent()).toContain('Sin conectar');
  return page;
}

describe('connecting a mailbox', () => {
  it('reaches the consent page and comes back confirmed with the stored verifier, without the query or a history entry', async () => {
    const page = await unconnectedPage();
    await outlook(page).getByRole('button', { name: 'Conectar' }).click();
    await page.waitForURL(/\/api\/v1\/mail\/provider\/microsoft\/consent\?flow=/);
    const verifier = await page.evaluate(() => (JSON.parse(sessionStorage.getItem('tolmur:meeting-proof') ?? '{}') as { verifier?: string }).verifier);
    expect(verifier).toMatch(/^[A-Za-z0-9_-]{43}$/);
    await service().clearRequests();
    await page.locator('#allow').click();
    await expect.poll(() => toasts(page)).toContain('Outlook conectado');
    const confirm = (await service().requests('/api/v1/mail/connect/confirm')).map((r) => (r.body as { proofVerifier: string }).proofVerifier);
    expect(confirm).toEqual([verifier]);
    expect(new URL(page.url()).pathname + new URL(page.url()).search).toBe('/correo');
    await page.locator('.mail-row').first().waitFor();
    expect(await page.evaluate(() => sessionStorage.getItem('tolmur:meeting-proof'))).toBeNull();
    await page.goBack();
    await page.waitForURL(/\/consent\?flow=/);
  });

  it('says so when the person cancelled at the provider', async () => {
    const page = await unconnectedPage();
    await outlook(page).getByRole('button', { name: 'Conectar' }).click();
    await page.waitForURL(/\/consent\?flow=/);
    await page.locator('#cancel').click();
    await expect.poll(() => toasts(page)).toContain('Cancelaste la conexión');
    expect(new URL(page.url()).search).toBe('');
    expect(await page.evaluate(() => sessionStorage.getItem('tolmur:meeting-proof'))).toBeNull();
    expect(await service().requests('/api/v1/mail/connect/confirm')).toEqual([]);
    expect(await outlook(page).textContent()).toContain('Sin conectar');
  });
});
