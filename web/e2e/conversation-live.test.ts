// Messages arriving while the conversation is open: followed at the bottom and marked read, counted
// by the latest button when the user scrolled away (the rows on screen stay put), mentions, typing,
// and the way back to the unread divider.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { conversationBrowser, ids, list, listState, openAt, postedReads, pushMessages, rowInList, seedCount, typing, waitFor } from './conversation-support';
import { stopClockSoon } from './support/clock';

const browserOf = conversationBrowser();
const conv = ids.convOps;
const row = (seq: number) => `#msg-${conv}-${seq}`;

/** Wheel scrolling over the list by whole screens (negative: up), as the user would. */
async function wheelScreens(page: Page, screens: number) {
  const box = (await list(page).boundingBox())!;
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  for (let i = 0; i < Math.abs(screens) * 4; i++) await page.mouse.wheel(0, (Math.sign(screens) * box.height) / 4);
  await page.waitForFunction(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(() => r(true)))));
}

describe('live arrival', () => {
  it('follows a new message at the bottom and marks it read; scrolled up, counts three arrivals without moving the rows; a mention offers "@"', async () => {
    await seedCount(conv, 150, 150);
    const page = await openAt(browserOf(), `/c/${conv}`);
    await page.waitForSelector(row(150));
    await pushMessages(conv, 1);
    await page.waitForSelector(row(151));
    await waitFor(async () => (await listState(page)).distance < 2);
    await waitFor(async () => (await postedReads(conv)).at(-1) === 151);

    await wheelScreens(page, -2);
    const before = await listState(page);
    expect(before.distance).toBeGreaterThan(before.clientHeight * 1.5);
    const watched = before.seqs[Math.floor(before.seqs.length / 2)];
    const top = (await rowInList(page, row(watched)))!.top;
    await pushMessages(conv, 3);
    const latest = page.locator('.conv-jump-latest');
    await latest.locator('.conv-pill', { hasText: '3' }).waitFor();
    expect((await rowInList(page, row(watched)))!.top).toBeCloseTo(top, 0);
    expect(await page.locator('.conv-jump-mention').count()).toBe(0);

    await pushMessages(conv, 1, { body: '@Ana mira esto', mentions: [{ userId: ids.ana, start: 0, length: 4 }] });
    const mention = page.locator('.conv-jump-mention');
    await mention.waitFor();
    expect((await mention.textContent())?.trim()).toBe('@');
    await mention.click();
    await page.waitForSelector(`${row(155)}.is-highlight`);
    await page.context().close();
  });

  it('shows who is typing until the signal runs out', async () => {
    await seedCount(conv, 20, 20);
    const page = await openAt(browserOf(), '/');
    await page.clock.install();
    await page.goto(new URL(`/c/${conv}`, page.url()).toString());
    await page.waitForSelector(row(20));
    await page.waitForFunction(() => document.querySelector('.conv-list') !== null);
    await waitFor(async () => {
      await typing(conv);
      return (await page.locator('.conv-typing').textContent()) !== '';
    });
    await stopClockSoon(page, 100);
    expect(await page.locator('.conv-typing').textContent()).toBe('Bruno está escribiendo…');
    await page.clock.runFor(4000);
    expect(await page.locator('.conv-typing').textContent()).toBe('');
    await page.context().close();
  });

  it('offers the way back to the unread while the divider lies above the view', async () => {
    await seedCount(conv, 150, 60);
    const page = await openAt(browserOf(), `/c/${conv}`);
    await waitFor(async () => ((await rowInList(page, `#new-${conv}`))?.top ?? 99) < 2);
    expect(await page.locator('.conv-jump-new').count()).toBe(0);
    await wheelScreens(page, 1);
    const back = page.locator('.conv-jump-new');
    await back.waitFor();
    expect(await back.textContent()).toMatch(/^↑ \d+ sin leer$/);
    await back.click();
    await page.waitForSelector(`${row(61)}.is-highlight`);
    await page.context().close();
  });
});
