import { describe, expect, it } from 'vitest';
import { pagePath } from './frame-support';
import { gridBrowser, gridPage, shownPanes, stored } from './grid-support';
import { ids } from './layout-support';
import { openChatOptions } from './head-support';

const browserOf = gridBrowser();

const a = ids.convOps;
const b = ids.convPuerto;

describe('opening and closing panes', () => {
  it('opens b beside /c/a with a active, and closing one of two unpinned panes returns to the single view', async () => {
    const page = await gridPage(browserOf(), `/c/${a}`);
    await page.waitForSelector('.conv-head h1');
    expect(await page.locator('.split-cell').count()).toBe(1);
    await (await openChatOptions(page)).locator('.conv-split-add').click();
    await page.locator(`.split-pick[data-conversation="${b}"]`).click();
    await page.waitForSelector('.split-cell:nth-child(2)');
    expect(await shownPanes(page)).toEqual([a, b]);
    expect(await page.locator('.split-cell.is-active').getAttribute('data-pane')).toBe(a);
    expect(pagePath(page)).toBe(`/c/${a}`);
    await page.locator(`.split-cell[data-pane="${b}"] .pane-close`).click();
    await page.waitForFunction(() => document.querySelectorAll('.split-cell').length === 1);
    expect(await page.locator('.split-cell .pane-head-actions').count()).toBe(0);
    expect(await stored(page, 'tolmur:split')).toEqual([]);
    await page.context().close();
  });

  it('keeps a one-pane grid when the other pane is pinned', async () => {
    const page = await gridPage(browserOf(), `/c/${a}`, { 'tolmur:split': [a, b] });
    await page.waitForSelector(`.split-cell[data-pane="${b}"]`);
    await page.locator(`.split-cell[data-pane="${b}"] .pane-pin-control`).click();
    expect(await page.locator(`.split-cell[data-pane="${b}"] .pane-pin-control`).getAttribute('aria-pressed')).toBe('true');
    await page.locator(`.split-cell[data-pane="${a}"] .pane-close`).click();
    await page.waitForFunction((key) => location.pathname === `/c/${key}`, b);
    expect(await stored(page, 'tolmur:split')).toEqual([b]);
    await page.goto(new URL('/cuadricula', page.url()).toString());
    await page.waitForSelector(`.split-cell[data-pane="${b}"]`);
    expect(await shownPanes(page)).toEqual([b]);
    await page.context().close();
  });
});
