import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { pagePath } from './frame-support';
import { gridBrowser, gridPage, shownPanes, stored } from './grid-support';
import { ids } from './layout-support';
import { openChatOptions } from './head-support';

const browserOf = gridBrowser();

const a = ids.convOps;
const b = ids.convPuerto;
const d = ids.convDirect;
const cell = (key: string) => `.split-cell[data-pane="${key}"]`;
const widths = (page: Page) => page.locator('.split-cell:not([hidden])').evaluateAll((cells) => cells.map((c) => c.getBoundingClientRect().width));

describe('layouts', () => {
  it('a fifth pane switches to custom panels, keeps every pane 240 px wide and scrolls sideways', async () => {
    const page = await gridPage(browserOf(), '/cuadricula', { 'tolmur:split': [a, b, 'agenda:', 'trazo:'] });
    await page.waitForSelector(`${cell(a)} .conv-head .head-more`);
    expect(await page.locator('.grid-layout-kind').inputValue()).toBe('classic');
    await (await openChatOptions(page, cell(a))).locator('.conv-split-add').click();
    await page.locator(`.split-pick[data-conversation="${d}"]`).click();
    await page.waitForSelector(cell(d));
    const select = page.locator('.grid-layout-kind');
    expect(await select.inputValue()).toBe('custom');
    expect(await select.locator('option:checked').textContent()).toBe('Paneles a tu medida');
    const disabled = await select.locator('option').evaluateAll((options) => options.map((o) => [(o as HTMLOptionElement).value, (o as HTMLOptionElement).disabled]));
    expect(disabled).toEqual([
      ['classic', true],
      ['custom', false],
      ['tall-center', true],
      ['tall-left', true],
      ['tall-right', true],
    ]);
    for (const width of await widths(page)) expect(width).toBeGreaterThanOrEqual(239.5);
    const scroll = await page.locator('.split').evaluate((el) => ({ scroll: el.scrollWidth, client: el.clientWidth }));
    expect(scroll.scroll).toBeGreaterThan(scroll.client);
    expect(await stored(page, 'tolmur:grid-layout-v1')).toMatchObject({ version: 1, kind: 'custom' });
    await page.context().close();
  });

  it('with eight pinned panes, another conversation shows in the first cell and the saved grid stays', async () => {
    const eight = [a, d, 'inbox:', 'wachats:', 'agenda:', 'trazo:', 'calls:', 'mail:google:m1'];
    const page = await gridPage(browserOf(), `/c/${b}`, { 'tolmur:split': eight, 'tolmur:split-pinned': eight });
    await page.waitForSelector(cell(b));
    const shown = await shownPanes(page);
    expect(shown[0]).toBe(b);
    expect(shown.slice(1)).toEqual(eight.slice(1));
    expect(await stored(page, 'tolmur:split')).toEqual(eight);
    await page.context().close();
  });

  it('a reload keeps panes, pins, layout kind and sizes', async () => {
    const four = [a, b, 'agenda:', 'trazo:'];
    const page = await gridPage(browserOf(), '/cuadricula', { 'tolmur:split': four });
    await page.waitForSelector(cell('trazo:'));
    await page.locator('.grid-layout-kind').selectOption('tall-left');
    await page.locator(`${cell('agenda:')} .pane-pin-control`).click();
    await page.locator('input[aria-label="Ancho de columnas"]').fill('30');
    await page.reload();
    await page.waitForSelector(cell('trazo:'));
    expect(await shownPanes(page)).toEqual(four);
    expect(await page.locator('.grid-layout-kind').inputValue()).toBe('tall-left');
    expect(await page.locator(`${cell('agenda:')} .pane-pin-control`).getAttribute('aria-pressed')).toBe('true');
    expect(await page.locator('input[aria-label="Ancho de columnas"]').inputValue()).toBe('30');
    expect(await page.locator('.split').evaluate((el) => getComputedStyle(el).gridTemplateAreas)).toBe('"c a b" "d a b"');
    await page.context().close();
  });

  it('"⤢" adds ?pane=<key> and Back returns to the grid', async () => {
    const page = await gridPage(browserOf(), '/cuadricula', { 'tolmur:split': [a, 'agenda:'] });
    await page.waitForSelector(`${cell('agenda:')} .pane-only`);
    await page.locator(`${cell('agenda:')} .pane-only`).click();
    expect(pagePath(page)).toBe('/cuadricula?pane=agenda%3A');
    expect(await shownPanes(page)).toEqual(['agenda:']);
    expect(await page.locator('.grid-back-to-grid').textContent()).toBe('↙ Volver a la cuadrícula');
    await page.goBack();
    await page.waitForFunction(() => document.querySelectorAll('.split-cell:not([hidden])').length === 2);
    expect(pagePath(page)).toBe('/cuadricula');
    await page.context().close();
  });

  it('a tall layout hides the fifth and sixth panes and offers them as saved panels', async () => {
    const six = [a, b, 'agenda:', 'trazo:', 'calls:', 'inbox:'];
    const page = await gridPage(browserOf(), '/cuadricula', {
      'tolmur:split': six,
      'tolmur:grid-layout-v1': { version: 1, kind: 'tall-center', order: [], tall: [], wide: [], positions: {}, columns: [] },
    });
    await page.waitForSelector(cell('trazo:'));
    expect(await shownPanes(page)).toEqual([a, b, 'agenda:', 'trazo:']);
    expect(await page.locator(cell('calls:')).getAttribute('hidden')).not.toBeNull();
    // The layout tools come with the grid's extras, a moment after the panes.
    const saved = page.locator('.grid-show-saved');
    await saved.nth(1).waitFor();
    expect(await saved.allTextContents()).toEqual(['Mostrar panel guardado · Llamadas', 'Mostrar panel guardado · Correo']);
    await saved.first().click();
    expect(await shownPanes(page)).toEqual([a, b, 'agenda:', 'calls:']);
    expect(await page.locator(cell('trazo:')).getAttribute('hidden')).not.toBeNull();
    await page.context().close();
  });
});
