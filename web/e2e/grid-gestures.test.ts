import type { CDPSession, Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { gridBrowser, gridPage, stored } from './grid-support';
import { box, ids } from './layout-support';
import { installStoppedClock } from './support/clock';

const browserOf = gridBrowser();

const a = ids.convOps;
const b = ids.convPuerto;
const cell = (key: string) => `.split-cell[data-pane="${key}"]`;
const title = (key: string) => `${cell(key)} .conv-title`;
const center = (r: { x: number; y: number; width: number; height: number }) => ({ x: r.x + r.width / 2, y: r.y + r.height / 2 });

interface StoredLayout {
  kind?: string;
  wide?: string[];
  positions?: Record<string, { column: number; row: number }>;
}
const layout = async (page: Page) => ((await stored(page, 'tolmur:grid-layout-v1')) ?? {}) as StoredLayout;

/** Two conversations side by side on the grid page, gestures ready. */
async function twoPanes(stored: Record<string, unknown> = {}): Promise<Page> {
  const page = await gridPage(browserOf(), '/cuadricula', { 'tolmur:split': [a, b], ...stored });
  await page.waitForSelector(`.has-pane-gestures ${cell(b)} [data-pane-resize="columns"]`);
  // Both views fully drawn, so the heads stand where they will stay while the test drags them.
  for (const key of [a, b]) await page.waitForSelector(`${cell(key)} .composer textarea`);
  return page;
}

async function drag(page: Page, from: { x: number; y: number }, to: { x: number; y: number }, release = true): Promise<void> {
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  await page.mouse.move(to.x, to.y, { steps: 8 });
  if (release) await page.mouse.up();
}

const previewText = (page: Page) => page.locator('.pane-gesture-preview').textContent();

describe('moving panes by their heads', () => {
  it('dropping a pane head on another swaps the two', async () => {
    const page = await twoPanes();
    await drag(page, center(await box(page, title(a))), center(await box(page, title(b))), false);
    expect(await previewText(page)).toBe('Suelta para mover aquí');
    expect(await page.evaluate(() => document.body.classList.contains('is-pane-moving'))).toBe(true);
    await page.mouse.up();
    await page.waitForFunction(([x, y]) => document.querySelector(x!)!.getBoundingClientRect().left > document.querySelector(y!)!.getBoundingClientRect().left, [cell(a), cell(b)]);
    expect(await page.locator('.pane-gesture-preview').count()).toBe(0);
    expect(await layout(page)).toMatchObject({ kind: 'custom', positions: { [a]: { column: 2, row: 1 }, [b]: { column: 1, row: 1 } } });
    await page.context().close();
  });

  it('on a conversation page, the head of the pane that is not the page’s moves it too', async () => {
    const page = await gridPage(browserOf(), `/c/${a}`, { 'tolmur:split': [a, b] });
    await page.waitForSelector(`.has-pane-gestures ${title(b)}`);
    await drag(page, center(await box(page, title(b))), center(await box(page, title(a))));
    await page.waitForFunction(([x, y]) => document.querySelector(x!)!.getBoundingClientRect().left < document.querySelector(y!)!.getBoundingClientRect().left, [cell(b), cell(a)]);
    expect(await layout(page)).toMatchObject({ kind: 'custom', positions: { [a]: { column: 2 }, [b]: { column: 1 } } });
    await page.context().close();
  });

  it('a press on a head button starts no move', async () => {
    const page = await twoPanes();
    await drag(page, center(await box(page, `${cell(a)} .pane-close`)), center(await box(page, title(b))), false);
    expect(await page.locator('.pane-gesture-preview').count()).toBe(0);
    await page.mouse.up();
    expect((await layout(page)).kind).not.toBe('custom');
    await page.context().close();
  });
});

describe('resizing panes by their grips', () => {
  /** The first pane 200 px wide: the classic column ratio set from the grid's width. */
  async function narrowFirstPane(): Promise<Page> {
    const first = await twoPanes();
    const width = await first.locator('.split').evaluate((el) => el.clientWidth);
    await first.context().close();
    const page = await twoPanes({ 'tolmur:split-size': { col: 200 / (width - 6), row: 0.5 } });
    expect(Math.round((await box(page, cell(a))).width)).toBe(200);
    return page;
  }
  const rightEdge = async (page: Page) => center(await box(page, `${cell(a)} [data-pane-resize="columns"]`));

  it('30 px on the right edge of a 200 px pane keeps one column; 60 px makes it two columns wide', async () => {
    const page = await narrowFirstPane();
    const edge = await rightEdge(page);
    await drag(page, edge, { x: edge.x + 30, y: edge.y }, false);
    expect(await previewText(page)).toBe('1 columna · 2 filas');
    await page.mouse.up();
    expect((await layout(page)).wide ?? []).not.toContain(a);
    expect((await layout(page)).kind).not.toBe('custom');

    await drag(page, edge, { x: edge.x + 60, y: edge.y }, false);
    expect(await previewText(page)).toBe('2 columnas · 2 filas');
    await page.mouse.up();
    await page.waitForFunction((sel) => getComputedStyle(document.querySelector(sel)!).gridColumnEnd === 'span 2', cell(a));
    expect(await layout(page)).toMatchObject({ kind: 'custom', wide: [a] });
    await page.context().close();
  });

  it('Escape in the middle of a drag leaves the pane as it was', async () => {
    const page = await narrowFirstPane();
    const edge = await rightEdge(page);
    await drag(page, edge, { x: edge.x + 60, y: edge.y }, false);
    expect(await page.locator(`${cell(a)}.is-gesturing`).count()).toBe(1);
    await page.keyboard.press('Escape');
    expect(await page.locator('.pane-gesture-preview').count()).toBe(0);
    await page.mouse.move(edge.x + 80, edge.y);
    await page.mouse.up();
    expect(await page.locator(`${cell(a)}.is-gesturing`).count()).toBe(0);
    expect((await layout(page)).kind).not.toBe('custom');
    expect(Math.round((await box(page, cell(a))).width)).toBe(200);
    await page.context().close();
  });
});

describe('column handles', () => {
  it('arrow keys move the boundary by 20 px, Home evens the neighbours, and no pane gets below 240 px', async () => {
    const page = await twoPanes({ 'tolmur:split-size': { col: 0.4, row: 0.5 } });
    const handle = page.locator('.grid-track-handle.is-col');
    expect(await handle.getAttribute('aria-label')).toBe('Ancho de columna 1');
    const widthOf = async (key: string) => (await box(page, cell(key))).width;
    const before = await widthOf(a);
    await handle.focus();
    await page.keyboard.press('ArrowRight');
    await page.waitForFunction(([sel, w]) => Math.abs(document.querySelector(sel as string)!.getBoundingClientRect().width - (w as number) - 20) < 1, [cell(a), before] as const);
    await page.keyboard.press('ArrowLeft');
    await page.waitForFunction(([sel, w]) => Math.abs(document.querySelector(sel as string)!.getBoundingClientRect().width - (w as number)) < 1, [cell(a), before] as const);
    await page.keyboard.press('Home');
    await page.waitForFunction(([x, y]) => Math.abs(document.querySelector(x!)!.getBoundingClientRect().width - document.querySelector(y!)!.getBoundingClientRect().width) < 1, [cell(a), cell(b)]);
    expect(await layout(page)).toMatchObject({ kind: 'custom' });
    for (let i = 0; i < 40; i++) await page.keyboard.press('ArrowLeft');
    await page.waitForFunction((sel) => document.querySelector(sel)!.getBoundingClientRect().width < 260, cell(a));
    expect(await widthOf(a)).toBeGreaterThanOrEqual(239.5);
    expect(await handle.getAttribute('aria-valuemin')).toBe(await handle.getAttribute('aria-valuenow'));
    await page.context().close();
  });

  it('the row handles stand under the first row and move it with the arrow keys', async () => {
    const page = await gridPage(browserOf(), '/cuadricula', { 'tolmur:split': [a, b, 'agenda:'] });
    await page.waitForSelector('.has-pane-gestures .grid-track-handle.is-row');
    const rows = page.locator('.grid-track-handle.is-row');
    expect(await rows.count()).toBe(2);
    expect(await rows.first().getAttribute('aria-label')).toBe('Alto de filas');
    expect([await rows.first().getAttribute('aria-valuemin'), await rows.first().getAttribute('aria-valuemax')]).toEqual(['20', '80']);
    const before = (await box(page, cell(a))).height;
    await rows.first().focus();
    await page.keyboard.press('ArrowDown');
    await page.waitForFunction(([sel, h]) => Math.abs(document.querySelector(sel as string)!.getBoundingClientRect().height - (h as number) - 20) < 1, [cell(a), before] as const);
    expect(((await stored(page, 'tolmur:split-size')) as { row: number }).row).toBeGreaterThan(0.5);
    await page.context().close();
  });

  it('a handle drag sets the widths on release; Escape in the middle restores them', async () => {
    const page = await twoPanes();
    const start = center(await box(page, '.grid-track-handle.is-col'));
    const before = (await box(page, cell(a))).width;
    await drag(page, start, { x: start.x - 80, y: start.y }, false);
    await page.waitForFunction(([sel, w]) => document.querySelector(sel as string)!.getBoundingClientRect().width < (w as number) - 79, [cell(a), before] as const);
    await page.keyboard.press('Escape');
    await page.mouse.up();
    expect(Math.round((await box(page, cell(a))).width)).toBe(Math.round(before));
    expect((await layout(page)).kind).not.toBe('custom');

    await drag(page, start, { x: start.x - 80, y: start.y });
    await page.waitForFunction(() => document.querySelector('.split-root')?.querySelector('.split')?.getAttribute('style')?.includes('minmax'));
    expect(Math.round((await box(page, cell(a))).width)).toBe(Math.round(before - 80));
    expect(await layout(page)).toMatchObject({ kind: 'custom' });
    await page.context().close();
  });
});

describe('touch', () => {
  async function touch(cdp: CDPSession, type: 'touchStart' | 'touchMove' | 'touchEnd', at?: { x: number; y: number }): Promise<void> {
    await cdp.send('Input.dispatchTouchEvent', { type, touchPoints: at ? [{ x: at.x, y: at.y }] : [] });
  }
  async function swipe(cdp: CDPSession, from: { x: number; y: number }, to: { x: number; y: number }): Promise<void> {
    for (let i = 1; i <= 8; i++) await touch(cdp, 'touchMove', { x: from.x + ((to.x - from.x) * i) / 8, y: from.y + ((to.y - from.y) * i) / 8 });
  }
  /** The page's timers stand still from here on, so the hold lasts exactly as long as the test says. */
  async function touchPage(): Promise<{ page: Page; cdp: CDPSession }> {
    const page = await twoPanes();
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 1 });
    await installStoppedClock(page);
    return { page, cdp };
  }
  const leftOf = (page: Page, key: string) => page.locator(cell(key)).evaluate((el) => el.getBoundingClientRect().left);

  it('a quick swipe on a head moves nothing', async () => {
    const { page, cdp } = await touchPage();
    const from = center(await box(page, title(a)));
    await touch(cdp, 'touchStart', from);
    await swipe(cdp, from, center(await box(page, title(b))));
    expect(await page.locator('.pane-gesture-preview').count()).toBe(0);
    await page.clock.runFor(400);
    expect(await page.locator('.pane-gesture-preview').count()).toBe(0);
    await touch(cdp, 'touchEnd');
    expect((await layout(page)).kind).not.toBe('custom');
    expect(await leftOf(page, a)).toBeLessThan(await leftOf(page, b));
    await page.context().close();
  });

  it('holding a head 320 ms starts the move, and the drop on another pane swaps them', async () => {
    const { page, cdp } = await touchPage();
    const from = center(await box(page, title(a)));
    await touch(cdp, 'touchStart', from);
    await page.clock.runFor(319);
    expect(await page.locator('.pane-gesture-preview').count()).toBe(0);
    await page.clock.runFor(1);
    expect(await page.locator('.pane-gesture-preview').textContent()).toBe('Suelta para mover aquí');
    await swipe(cdp, from, center(await box(page, title(b))));
    await touch(cdp, 'touchEnd');
    expect(await layout(page)).toMatchObject({ kind: 'custom', positions: { [a]: { column: 2 }, [b]: { column: 1 } } });
    expect(await leftOf(page, a)).toBeGreaterThan(await leftOf(page, b));
    await page.context().close();
  });
});

describe('the size picker', () => {
  const pick = async (page: Page, key: string, label: string) => {
    await page.locator(`${cell(key)} .pane-size-control`).click();
    await page.locator('.ctx-menu [role="menuitem"]', { hasText: label }).click();
  };

  it('ticks the current shape, and its choices reshape the pane and place it full height', async () => {
    const page = await twoPanes();
    const control = page.locator(`${cell(a)} .pane-size-control`);
    expect(await control.getAttribute('title')).toBe('Tamaño del panel: 1 columnas × 2 filas');
    await control.click();
    const items = page.locator('.ctx-menu [role="menuitem"]');
    expect(await items.allTextContents()).toEqual([
      '□1 columna · 1 fila',
      '✓1 columna · 2 filas (alto completo)',
      '▭2 columnas · 1 fila (doble ancho)',
      '▣2 columnas · 2 filas (grande)',
      '⇤Alto completo a la izquierda',
      '↔Alto completo al centro',
      '⇥Alto completo a la derecha',
    ]);
    await items.filter({ hasText: '2 columnas · 1 fila' }).click();
    await page.waitForFunction((sel) => getComputedStyle(document.querySelector(sel)!).gridColumnEnd === 'span 2', cell(a));
    expect(await layout(page)).toMatchObject({ kind: 'custom', wide: [a] });
    expect(await control.getAttribute('title')).toBe('Tamaño del panel: 2 columnas × 1 filas');
    await control.click();
    expect(await items.filter({ hasText: '✓' }).textContent()).toBe('✓2 columnas · 1 fila (doble ancho)');
    await page.keyboard.press('Escape');

    await pick(page, b, 'Alto completo a la izquierda');
    await page.waitForFunction(([x, y]) => document.querySelector(x!)!.getBoundingClientRect().left < document.querySelector(y!)!.getBoundingClientRect().left, [cell(b), cell(a)]);
    expect((await layout(page)).positions?.[b]).toEqual({ column: 1, row: 1 });
    await page.context().close();
  });
});
