// The mail screen in Chromium against the double: connecting a mailbox (the consent trip bound to the
// tab's proof, the return that confirms it and leaves no query behind, a cancelled trip) and bringing a
// mail from the preview into a chat.
import type { Page } from 'playwright-core';
import { beforeEach, describe, expect, it } from 'vitest';
import { browser, withBrowser } from './support/browser';
import { resetService } from './frame-support';
import { layoutPage } from './layout-support';
import { ids } from './conversation-support';
import { mailPage, row, service, setMailConnection, toasts } from './mail-support';

withBrowser();
beforeEach(() => resetService());

const outlook = (page: Page) => page.locator('.mail-account[data-provider="microsoft"]');

/** The mail screen of someone with no mailbox connected: the intro and the two account cards. */
async function unconnectedPage(): Promise<Page> {
  await setMailConnection('google', 'none');
  await setMailConnection('microsoft', 'none');
  const page = await layoutPage(browser, { path: '/correo' });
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

describe('bringing a mail to a chat', () => {
  it('goes from the preview to the share form and opens the chat it went to', async () => {
    const page = await mailPage(browser);
    await row(page, 'gm-0001').locator('.mail-row-open').click();
    const preview = page.locator('.modal', { hasText: 'Cotización de transporte' });
    await preview.getByRole('button', { name: 'Llevar a un chat' }).click();
    const form = page.locator('.modal', { hasText: 'Llevar el correo a un chat' }).locator('.share-mail-form');
    await form.locator('.chat-picker-row', { hasText: 'Operaciones' }).locator('input[type="checkbox"]').check();
    await form.locator('button', { hasText: 'Compartir en Operaciones' }).click();
    await page.waitForURL(`**/c/${ids.convOps}`);
    const [share] = (await service().requests('/api/v1/mail/share')).filter((r) => r.method === 'POST');
    expect(share.body).toEqual({ provider: 'google', messageId: 'gm-0001', conversationIds: [ids.convOps] });
    await page.locator('.mail-card', { hasText: 'Cotización de transporte' }).waitFor();
    expect(await page.locator('.modal').count()).toBe(0);
  });
});
