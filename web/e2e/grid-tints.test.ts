import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { gridBrowser, gridPage, stored } from './grid-support';
import { ids } from './layout-support';
import { openChatOptions } from './head-support';

const browserOf = gridBrowser();

const a = ids.convOps;
const b = ids.convPuerto;
const c = ids.convDirect;
const d = ids.convOpsThread;
const cell = (key: string) => `.split-cell[data-pane="${key}"]`;

/** The tint every cell shows, in document order ("" for none). */
const cellTints = (page: Page) => page.locator('.split-cell').evaluateAll((cells) => cells.map((el) => [el.getAttribute('data-pane'), el.getAttribute('data-tint') ?? '']));

async function openBeside(page: Page, from: string, key: string): Promise<void> {
  await (await openChatOptions(page, cell(from))).locator('.conv-split-add').click();
  await page.locator(`.split-pick[data-conversation="${key}"]`).click();
  await page.waitForSelector(cell(key));
}

async function chooseTint(page: Page, key: string, label: string): Promise<void> {
  await (await openChatOptions(page, cell(key))).locator('button[aria-label="Color de este cuadrito"]').click();
  await page.locator('.ctx-menu .ctx-item', { hasText: label }).click();
  await page.waitForSelector('.ctx-menu', { state: 'detached' });
}

/** The colour an element with this background style paints, as the browser reports it. */
const painted = (page: Page, css: string) =>
  page.evaluate((background) => {
    const probe = document.createElement('div');
    probe.style.background = background;
    document.body.append(probe);
    const colour = getComputedStyle(probe).backgroundColor;
    probe.remove();
    return colour;
  }, css);

describe('pane tints', () => {
  it('hands out sage, sky and lilac, gives a closed pane’s colour to the next one, and keeps choices over a reload', async () => {
    const page = await gridPage(browserOf(), `/c/${a}`);
    await page.waitForSelector(`${cell(a)}[data-tint="sage"]`);
    await openBeside(page, a, b);
    await openBeside(page, a, c);
    await expect.poll(() => cellTints(page)).toEqual([
      [a, 'sage'],
      [b, 'sky'],
      [c, 'lilac'],
    ]);
    // The tinted surfaces are drawn from the pane's hue.
    const head = await page.locator(`${cell(b)} .conv-head`).evaluate((el) => getComputedStyle(el).backgroundColor);
    expect(head).toBe(await painted(page, 'hsl(205 38% 94.5%)'));

    await page.locator(`${cell(b)} .pane-close`).click();
    await page.waitForSelector(cell(b), { state: 'detached' });
    await openBeside(page, a, d);
    await expect.poll(() => cellTints(page)).toEqual([
      [a, 'sage'],
      [c, 'lilac'],
      [d, 'sky'],
    ]);

    // Cream takes the colour away although automatic colours are on.
    await chooseTint(page, a, 'Crema (sin color)');
    await page.waitForSelector(`${cell(a)}:not([data-tint])`);
    await (await openChatOptions(page, cell(a))).locator('button[aria-label="Color de este cuadrito"]').click();
    const marked = await page.locator('.ctx-menu .ctx-item', { has: page.locator('.ctx-hint', { hasText: '✓' }) }).allTextContents();
    expect(marked).toEqual(['⚪Crema (sin color)✓', '✦Cada cuadrito con su color✓']);
    await page.keyboard.press('Escape');
    await chooseTint(page, d, 'Rosa');
    expect(await stored(page, 'tolmur:pane-tints')).toEqual({ [a]: 'none', [d]: 'rose' });

    await page.reload();
    await page.waitForSelector(cell(d));
    await expect.poll(() => cellTints(page)).toEqual([
      [a, ''],
      [c, 'lilac'],
      [d, 'rose'],
    ]);

    // A tucked-away pane's chip wears its colour.
    await page.locator(`${cell(a)} .conv-messages`).click();
    await page.locator('.grid-tuck-rest').click();
    const chips = await page.locator('.grid-dock-chip').evaluateAll((els) => els.map((el) => [el.getAttribute('data-pane'), el.getAttribute('data-tint')]));
    expect(chips).toEqual([
      [c, 'lilac'],
      [d, 'rose'],
    ]);
    const chip = await page.locator(`.grid-dock-chip[data-pane="${c}"]`).evaluate((el) => getComputedStyle(el).backgroundColor);
    expect(chip).toBe(await painted(page, 'hsl(265 44% 93%)'));
    await page.context().close();
  });
});
