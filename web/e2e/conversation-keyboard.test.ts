// The keyboard in the conversation view: End and Alt+↓ go to the latest in the next frame, End in the
// composer only moves the caret, and with two panes only the active pane answers.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { conversationBrowser, ids, list, listState, openAt, seedCount } from './conversation-support';
import { gridPage } from './grid-support';

const browserOf = conversationBrowser();
const conv = ids.convOps;

/** The distance from the bottom in the frame after the key. */
async function distanceNextFrame(page: Page, key: string, scope = '') {
  await page.keyboard.press(key);
  return list(page, scope).evaluate(
    (el) => new Promise<number>((r) => requestAnimationFrame(() => r(el.scrollHeight - el.scrollTop - el.clientHeight))),
  );
}

/** Goes up until the list is well away from the bottom: a crowded machine can drop a press. */
async function wellAway(page: Page, scope = '', least = 1500) {
  await pageUp(page, 3, scope);
  const fromBottom = () => list(page, scope).evaluate((el) => el.scrollHeight - el.scrollTop - el.clientHeight);
  for (let i = 0; i < 10 && (await fromBottom()) < least; i++) await pageUp(page, 1, scope);
}

/** PageUp presses, each with the list's scrolling left to come to rest. */
async function pageUp(page: Page, times: number, scope = '') {
  for (let i = 0; i < times; i++) {
    await page.keyboard.press('PageUp');
    await list(page, scope).evaluate(async (el) => {
      const frame = () => new Promise((r) => requestAnimationFrame(r));
      let still = 0;
      let last = -1;
      while (still < 5) {
        await frame();
        still = el.scrollTop === last ? still + 1 : 0;
        last = el.scrollTop;
      }
    });
  }
}

describe('keyboard', () => {
  it.each(['End', 'Alt+ArrowDown'])('PageUp three times, then %s: at the bottom in the next frame', async (key) => {
    await seedCount(conv, 150, 150);
    const page = await openAt(browserOf(), `/c/${conv}`);
    await page.waitForSelector(`#msg-${conv}-150`);
    await list(page).focus();
    await wellAway(page);
    expect((await listState(page)).distance).toBeGreaterThan(1000);
    expect(await distanceNextFrame(page, key)).toBeLessThan(2);
    await page.context().close();
  });

  it('Tab goes from the list through the jump buttons to the composer', async () => {
    await seedCount(conv, 150, 150);
    const page = await openAt(browserOf(), `/c/${conv}`);
    await page.waitForSelector(`#msg-${conv}-150`);
    await list(page).focus();
    await pageUp(page, 3);
    await page.locator('.conv-jump-latest').waitFor();
    const focused = () =>
      page.evaluate(() => {
        const el = document.activeElement as HTMLElement | null;
        if (!el) return 'none';
        if (el.matches('.conv-list')) return 'list';
        if (el.matches('.conv-jump-latest')) return 'latest';
        if (el.matches('.composer textarea')) return 'composer';
        return el.closest('.conv') ? 'in-conversation' : `other:${el.tagName}.${el.className}:${el.getAttribute('aria-label') ?? el.textContent}`;
      });
    const reached = [await focused()];
    for (let i = 0; i < 60 && reached.at(-1) !== 'composer'; i++) {
      await page.keyboard.press('Tab');
      reached.push(await focused());
    }
    const order = reached.filter((place) => place === 'list' || place === 'latest' || place === 'composer');
    expect(order).toEqual(['list', 'latest', 'composer']);
    // Nothing outside the conversation comes between the list and the composer.
    expect(reached.slice(0, reached.indexOf('composer')).filter((p) => p.startsWith('other'))).toEqual([]);
    await page.context().close();
  });

  it('End in the composer moves the caret only', async () => {
    await seedCount(conv, 150, 150);
    const page = await openAt(browserOf(), `/c/${conv}`);
    await page.waitForSelector(`#msg-${conv}-150`);
    await list(page).focus();
    await wellAway(page);
    const area = page.locator('.composer textarea');
    await area.fill('hola mundo');
    await area.evaluate((el: HTMLTextAreaElement) => el.setSelectionRange(0, 0));
    expect(await distanceNextFrame(page, 'End')).toBeGreaterThan(1000);
    expect(await area.evaluate((el: HTMLTextAreaElement) => el.selectionStart)).toBe('hola mundo'.length);
    await page.context().close();
  });

  it('with two panes End acts in the active one', async () => {
    const other = ids.convPuerto;
    await seedCount(conv, 150, 150);
    await seedCount(other, 150, 150);
    const page = await gridPage(browserOf(), '/cuadricula', { 'tolmur:split': [conv, other] });
    const cell = (id: string) => `.split-cell[data-pane="${id}"]`;
    await page.waitForSelector(`${cell(conv)} #msg-${conv}-150`);
    await page.waitForSelector(`${cell(other)} #msg-${other}-150`);
    for (const id of [other, conv]) {
      await list(page, cell(id)).click();
      await wellAway(page, cell(id), 600);
    }
    const away = (await listState(page, cell(other))).distance;
    expect(away).toBeGreaterThan(500);
    expect(await distanceNextFrame(page, 'End', cell(conv))).toBeLessThan(2);
    expect((await listState(page, cell(other))).distance).toBe(away);
    await page.context().close();
  });
});
