import { describe, expect, it } from 'vitest';
import { pagePath, waitForPath } from './frame-support';
import { gridBrowser, gridPage, shownPanes } from './grid-support';
import { ids, overrideBootstrap } from './layout-support';

const browserOf = gridBrowser();

const a = ids.convOps;
const b = ids.convPuerto;
const cell = (key: string) => `.split-cell[data-pane="${key}"]`;

describe('the dock', () => {
  it('tucks away all but the active pane, shows unread chips and brings a pane back', async () => {
    await overrideBootstrap({ conversations: { [b]: { unread: 150, lastMessageSeq: 150, mutedUntil: null } } });
    const page = await gridPage(browserOf(), '/cuadricula', { 'tolmur:split': [a, b, 'agenda:'] });
    await page.waitForSelector(cell('agenda:'));
    await page.locator('.grid-tuck-rest').click();
    expect(await shownPanes(page)).toEqual([a]);
    const chips = page.locator('.grid-dock-chip');
    expect(await chips.evaluateAll((els) => els.map((e) => e.getAttribute('data-pane')))).toEqual([b, 'agenda:']);
    expect(await chips.nth(0).locator('.grid-dock-badge').textContent()).toBe('99+');
    expect(await chips.nth(1).locator('.grid-dock-badge').count()).toBe(0);
    expect(await page.locator('.grid-dock-label').textContent()).toBe('Recogidos · 2');
    // The last shown pane offers no way to tuck it away.
    expect(await page.locator(`${cell(a)} .pane-collapse`).count()).toBe(0);
    await chips.nth(0).click();
    expect(await shownPanes(page)).toEqual([a, b]);
    expect(await page.locator('.grid-dock-chip').count()).toBe(1);
    await page.reload();
    await page.waitForSelector('.grid-dock-chip');
    expect(await shownPanes(page)).toEqual([a, b]);
    await page.context().close();
  });
});

describe('narrow windows and the way back', () => {
  it('at 800 px shows only the page conversation, and the grid page only its first known pane', async () => {
    const page = await gridPage(browserOf(), `/c/${a}`, { 'tolmur:split': [b, a, 'agenda:'] }, { width: 800 });
    await page.waitForSelector('.conv-head h1');
    expect(await shownPanes(page)).toEqual([a]);
    await page.goto(new URL('/cuadricula', page.url()).toString());
    await page.waitForSelector('.split-cell');
    expect(await shownPanes(page)).toEqual([b]);
    expect(await page.locator('.pane-collapse, .grid-layout-tools').count()).toBe(0);
    await page.context().close();
  });

  it('an empty grid shows its card, and from the rail it offers the way back', async () => {
    const page = await gridPage(browserOf(), '/');
    await page.locator('.rail .rail-item', { hasText: 'Cuadrícula' }).click();
    await waitForPath(page, '/cuadricula');
    expect(await page.locator('.grid-empty-card h2').textContent()).toBe('Tu cuadrícula está vacía');
    const back = page.locator('.grid-back');
    expect(await back.textContent()).toBe('← Volver a Hoy');
    await back.click();
    await waitForPath(page, '/');
    await page.context().close();
  });
});

describe('the active pane and the rail', () => {
  it('outlines the active cell, dims the others and activates a pane on the first press inside it', async () => {
    const page = await gridPage(browserOf(), `/c/${a}`, { 'tolmur:split': [a, b] });
    await page.mouse.move(1, 1);
    await page.waitForSelector(cell(b));
    const look = (key: string) =>
      page.locator(cell(key)).evaluate((el) => {
        const style = getComputedStyle(el);
        return { outline: `${style.outlineStyle} ${style.outlineWidth}`, opacity: style.opacity };
      });
    expect((await look(a)).outline).toBe('solid 2px');
    await expect.poll(async () => (await look(b)).opacity).toBe('0.62');
    await page.locator(`${cell(b)} .conv-messages`).click();
    await page.waitForSelector(`${cell(b)}.is-active`);
    expect(pagePath(page)).toBe(`/c/${b}`);
    await expect.poll(async () => (await look(a)).opacity).toBe('0.62');
    await page.context().close();
  });

  it('counts open main panes on the rail, with "+☑" for the tasks pane', async () => {
    const page = await gridPage(browserOf(), '/', { 'tolmur:split': [a, b, 'agenda:', 'trazo:', 'calls:', 'tasks:'] });
    const item = page.locator('.rail .rail-item', { hasText: 'Cuadrícula' });
    await page.waitForSelector('.rail .rail-item.lit .rail-count');
    expect(await item.locator('.rail-count').textContent()).toBe('5+☑');
    expect(await item.getAttribute('aria-label')).toBe('Cuadrícula, 5 + Tareas');
    await page.context().close();
  });
});
