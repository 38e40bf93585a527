// The sidebar's message results in Chromium against the double, on a stopped clock: nothing for one
// character, one request after the pause, a slow older answer dropped, matches at the snippet's edges,
// the next page by date, and a result that opens the conversation at its message.
import type { Page } from 'playwright-core';
import { beforeEach, describe, expect, it } from 'vitest';
import { browser, withBrowser } from './support/browser';
import { installStoppedClock } from './support/clock';
import { double } from './support/double';
import { control, resetService, serviceUrl } from './frame-support';
import { ids, layoutPage } from './layout-support';

withBrowser();
beforeEach(() => resetService());

const service = () => double(serviceUrl());
const field = (page: Page) => page.locator('.chat-sidebar .search-field input');
const section = (page: Page) => page.locator('.msg-results');
const searches = async () => (await service().requests('/api/v1/search/messages')).map((r) => new URL(r.url, serviceUrl()).searchParams);
const minutesAgo = (n: number) => new Date(Date.now() - n * 60_000).toISOString();

/** The rows' lines, each piece marked when highlighted. */
const lines = (page: Page) =>
  page.locator('.msg-result-line').evaluateAll((rows) =>
    rows.map((row) => [...row.childNodes].map((n) => (n.nodeName === 'MARK' ? `[${n.textContent}]` : n.textContent)).join('')),
  );

/**
 * Types, waits for the results' module (loaded on first use) once the query is long enough, and lets
 * the page's own scheduler run once: React starts the pause in an effect that it runs from a
 * message-channel task, which the stopped clock does not hold back.
 */
async function type(page: Page, text: string, how: 'fill' | 'keys' = 'fill'): Promise<void> {
  if (how === 'fill') await field(page).fill(text);
  else await field(page).pressSequentially(text);
  if ((await field(page).inputValue()).trim().length >= 2) await section(page).waitFor();
  await page.evaluate(
    () =>
      new Promise((done) => {
        const channel = new MessageChannel();
        channel.port1.onmessage = () => done(null);
        channel.port2.postMessage(0);
      }),
  );
}

async function searchPage(): Promise<Page> {
  const page = await layoutPage(browser);
  await installStoppedClock(page);
  await service().clearRequests();
  return page;
}

describe('message results in the sidebar', () => {
  it('sends nothing for one character, one request 350 ms after the last key, and drops a slow older answer', async () => {
    await control(`/__test/conversations/${ids.convOps}/seed`, {
      messages: [{ authorId: ids.bruno, body: 'zarpe mañana', createdAt: minutesAgo(5) }, { authorId: ids.bruno, body: 'zarpa el buque', createdAt: minutesAgo(4) }],
    });
    const page = await searchPage();
    await type(page, 'z', 'keys');
    await page.clock.runFor(2000);
    expect(await section(page).count()).toBe(0);
    expect(await searches()).toEqual([]);

    await type(page, 'arp', 'keys');
    await page.clock.runFor(349);
    expect(await searches()).toEqual([]);
    await page.clock.runFor(1);
    await expect.poll(async () => (await searches()).map((s) => s.get('q'))).toEqual(['zarp']);
    await expect.poll(() => lines(page)).toEqual(['Bruno: [zarp]a el buque', 'Bruno: [zarp]e mañana']);

    // The older query waits at the double while a newer one is answered.
    const held = await service().script({ method: 'GET', path: '/api/v1/search/messages', hold: true, times: 1 });
    await type(page, 'zarpe');
    await page.clock.runFor(350);
    await service().held(held.id);
    await type(page, 'buque');
    await page.clock.runFor(350);
    await expect.poll(() => lines(page)).toEqual(['Bruno: zarpa el [buque]']);
    // The page gave up the older request when the newer one started: its late answer changes nothing.
    await service().release(held.id);
    expect((await searches()).map((s) => s.get('q'))).toEqual(['zarp', 'zarpe', 'buque']);
    expect(await lines(page)).toEqual(['Bruno: zarpa el [buque]']);
    await page.context().close();
  });

  it('marks matches at both edges of the snippet without losing text, pages by date and opens the message', async () => {
    const older = Array.from({ length: 21 }, (_, i) => ({ authorId: ids.bruno, body: `kardex ${i + 1}`, createdAt: minutesAgo(200 - i) }));
    await control(`/__test/conversations/${ids.convOps}/seed`, {
      messages: [...older, { authorId: ids.ana, body: 'kardex norte y sur de la kardex', createdAt: minutesAgo(10) }],
    });
    const page = await searchPage();
    await type(page, 'kardex');
    await page.clock.runFor(350);
    await expect.poll(() => page.locator('.msg-result').count()).toBe(20);
    expect((await lines(page))[0]).toBe('Tú: [kardex] norte y sur de la [kardex]');
    await page.getByRole('button', { name: 'Ver más mensajes' }).click();
    await expect.poll(() => page.locator('.msg-result').count()).toBe(22);
    const [, second] = await searches();
    expect(second!.get('before')).toBe(older[2]!.createdAt);
    expect(await page.getByRole('button', { name: 'Ver más mensajes' }).count()).toBe(0);
    await page.locator('.msg-result').first().click();
    await page.waitForFunction((id) => location.pathname === `/c/${id}` && location.search === '?m=22', ids.convOps);
    await page.context().close();
  });
});
