// The live mailbox browser in Chromium against the double: what each search and filter sends, the
// list cache's 20 seconds, stale answers, the results heading, the date presets and hover prefetch.
import type { Page } from 'playwright-core';
import { beforeEach, describe, expect, it } from 'vitest';
import { browser, withBrowser } from './support/browser';
import { resetService } from './frame-support';
import { stopClockSoon } from './support/clock';
import { listQueries, mailPage, row, service } from './mail-support';

withBrowser();
beforeEach(() => resetService());

/** The mail screen with the page's clock stopped, so debounce, prefetch and cache age move only on command. */
async function stoppedMailPage(): Promise<Page> {
  const page = await mailPage(browser, { prepare: (context) => context.clock.install() });
  await stopClockSoon(page);
  await service().clearRequests();
  return page;
}

const search = (page: Page) => page.getByRole('searchbox', { name: 'Buscar en el correo' });
const chip = (page: Page, name: string) => page.locator('.mail-chips, .mail-categories').getByRole('button', { name, exact: true });
const heading = (page: Page) => page.locator('.mail-heading').textContent();
const rowIds = (page: Page) => page.locator('.mail-row').evaluateAll((rows) => rows.map((r) => r.getAttribute('data-mail-id')));

describe('what the browser asks', () => {
  it('sends a typed search with every category 400 ms after the last key, unless one was picked', async () => {
    const page = await stoppedMailPage();
    await search(page).pressSequentially('cotización');
    await page.clock.runFor(399);
    expect(await listQueries()).toEqual([]);
    await page.clock.runFor(1);
    await expect.poll(listQueries).toEqual([{ provider: 'google', box: 'inbox', category: 'any', q: 'cotización' }]);
    await expect.poll(() => heading(page)).toBe('24 resultados en todo tu Gmail');
    await chip(page, 'Promociones').click();
    await expect.poll(async () => (await listQueries()).at(-1)).toEqual({ provider: 'google', box: 'inbox', category: 'promotions', q: 'cotización' });
  });

  it('clears the picked category on a provider change and keeps the other filters', async () => {
    const page = await stoppedMailPage();
    await chip(page, 'Promociones').click();
    await chip(page, 'No leídos').click();
    await expect.poll(async () => (await listQueries()).at(-1)).toEqual({ provider: 'google', box: 'inbox', category: 'promotions', unread: '1' });
    await page.getByRole('tab', { name: 'Outlook' }).click();
    await expect.poll(async () => (await listQueries()).at(-1)).toEqual({ provider: 'microsoft', box: 'inbox', category: 'focused', unread: '1' });
    expect(await chip(page, 'Prioritarios').getAttribute('aria-pressed')).toBe('true');
  });

  it('shows a query asked within 20 s from the cache alone, and after that shows it and asks again', async () => {
    const page = await stoppedMailPage();
    const first = await rowIds(page);
    await chip(page, 'No leídos').click();
    await expect.poll(async () => (await listQueries()).length).toBe(1);
    await expect.poll(() => rowIds(page)).not.toEqual(first);
    await chip(page, 'No leídos').click();
    await expect.poll(() => rowIds(page)).toEqual(first);
    await chip(page, 'No leídos').click();
    await page.clock.runFor(20_001);
    const held = await service().script({ path: '/api/v1/mail/messages*', hold: true });
    await chip(page, 'No leídos').click();
    // The stale list shows at once while its reload waits at the double.
    await service().held(held.id);
    expect(await rowIds(page)).toEqual(first);
    expect((await listQueries()).length).toBe(2);
    await service().release(held.id);
  });

  it('shows only the answer of the last of two fast queries', async () => {
    const page = await stoppedMailPage();
    const held = await service().script({ path: '/api/v1/mail/messages*', hold: true, times: 1 });
    await search(page).fill('factura');
    await page.clock.runFor(400);
    await service().held(held.id);
    // Waited for from here: a wait set up just before the release can miss the answer it lets through.
    let staleCame = false;
    const stale = page.waitForResponse((r) => r.url().includes('q=factura')).then((r) => ((staleCame = true), r));
    await search(page).fill('laura');
    await page.clock.runFor(400);
    await expect.poll(() => heading(page)).toBe('15 resultados en todo tu Gmail');
    const laura = await rowIds(page);
    expect(staleCame, 'the held answer came back before it was let through').toBe(false);
    await service().release(held.id);
    await (await stale).finished();
    await page.clock.runFor(1);
    expect(await rowIds(page)).toEqual(laura);
    expect(new Set(await page.locator('.mail-row-who').allTextContents())).toEqual(new Set(['Laura Gómez']));
  });

  it('reads "50+" for 50 results with a next page and loads 50 more', async () => {
    const page = await stoppedMailPage();
    await search(page).fill('número');
    await page.clock.runFor(400);
    await expect.poll(() => heading(page)).toBe('50+ resultados en todo tu Gmail');
    await page.getByRole('button', { name: 'Cargar 50 más' }).click();
    await expect.poll(() => heading(page)).toBe('100+ resultados en todo tu Gmail');
    expect((await listQueries()).at(-1)).toEqual({ provider: 'google', box: 'inbox', category: 'any', q: 'número', page: 'c50' });
  });

  it('sets only "before" for mail older than a year, and the chip names that day', async () => {
    const page = await stoppedMailPage();
    await page.locator('.mail-chip-date').click();
    await page.getByRole('menuitem', { name: 'Más de un año' }).click();
    const expected = await page.evaluate(() => {
      const now = new Date();
      const day = new Date(now.getFullYear(), now.getMonth(), now.getDate() - 365);
      const key = `${day.getFullYear()}-${String(day.getMonth() + 1).padStart(2, '0')}-${String(day.getDate()).padStart(2, '0')}`;
      return { key, text: `… – ${day.toLocaleDateString('es-CO', { day: 'numeric', month: 'short', year: 'numeric' })} ▾` };
    });
    await expect.poll(async () => (await listQueries()).at(-1)).toEqual({ provider: 'google', box: 'inbox', category: 'primary', before: expected.key });
    expect(await page.locator('.mail-chip-date').textContent()).toBe(expected.text);
  });

  it('prefetches detail and design once after 250 ms on a row', async () => {
    const page = await stoppedMailPage();
    const fetched = async () => (await service().requests('/api/v1/mail/messages/google/gm-0011')).map((r) => r.url);
    await row(page, 'gm-0016').hover();
    await row(page, 'gm-0011').hover();
    await page.clock.runFor(249);
    expect(await fetched()).toEqual([]);
    await page.clock.runFor(1);
    await expect.poll(fetched).toEqual(['/api/v1/mail/messages/google/gm-0011', '/api/v1/mail/messages/google/gm-0011/html']);
    await page.mouse.move(0, 0);
    await row(page, 'gm-0011').hover();
    await page.clock.runFor(300);
    await row(page, 'gm-0011').locator('.mail-row-open').click();
    await page.locator('.modal iframe.mail-html').waitFor();
    expect(await fetched()).toHaveLength(2);
    expect((await service().requests('/api/v1/mail/messages/google/gm-0016')).length).toBe(0);
  });

  it('lists the threads pinned in the mail above the inbox, not above a search, and opens one in the preview', async () => {
    const page = await mailPage(browser);
    await row(page, 'gm-0011').hover();
    await row(page, 'gm-0011').locator('.mail-pin-btn').click();
    await page.locator('.ctx-menu button', { hasText: 'Fijar en el correo' }).click();
    const pinned = page.locator('.mail-browser .pinned-mail-list');
    await pinned.locator('.pinned-mail-row', { hasText: 'Cotización de transporte' }).waitFor();
    expect(await pinned.locator('[role="separator"]').textContent()).toBe('📌 Fijados');
    await pinned.locator('.pinned-mail-row').click();
    await page.locator('.modal', { hasText: 'Cotización de transporte' }).locator('iframe.mail-html').waitFor();
    await page.keyboard.press('Escape');
    await search(page).fill('factura');
    await expect.poll(() => heading(page)).toMatch(/resultados en todo tu Gmail$/);
    expect(await pinned.count()).toBe(0);
  });
});
