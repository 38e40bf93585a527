// The calendar screen in Chromium against the double, in Bogotá on a Wednesday morning: the time grid's
// boxes, a meeting across midnight, the month's cells, stored views and hidden conversations, the narrow
// day list, the editor from a double click and boxes that move when another device changes a meeting.
import { beforeEach, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { browser, withBrowser } from './support/browser';
import { resetService } from './frame-support';
import { addEvent, calendarPage, changeEvent, dialog, go, ids } from './calendar-support';

withBrowser();
beforeEach(() => resetService());

const ZONE = 'America/Bogota';
// Wednesday 16 December 2026, 09:00 in Bogotá (UTC−5).
const MORNING = new Date('2026-12-16T14:00:00.000Z');
const bogota = (day: number, hour: number, minute = 0) => new Date(Date.UTC(2026, 11, day, hour + 5, minute)).toISOString();

const box = (page: Page, id: string) => page.locator(`.cal-box[data-event-id="${id}"]`);
const styleOf = (page: Page, id: string) =>
  box(page, id).evaluateAll((boxes) => boxes.map((b) => ({ top: (b as HTMLElement).style.top, height: (b as HTMLElement).style.height, left: (b as HTMLElement).style.left })));

async function agenda(options: { stored?: Record<string, string>; width?: number } = {}): Promise<Page> {
  const page = await calendarPage(browser, { timezoneId: ZONE, time: MORNING });
  if (options.width) await page.setViewportSize({ width: options.width, height: 800 });
  if (options.stored) await page.evaluate((stored) => Object.entries(stored).forEach(([k, v]) => localStorage.setItem(k, v)), options.stored);
  await go(page, '/agenda');
  await page.waitForSelector('.agenda-page');
  return page;
}

describe('the time grid', () => {
  it('lays overlapping meetings side by side and a night meeting on both its days, widening the hours', async () => {
    const a = await addEvent(ids.convOps, { title: 'Uno', startsAt: bogota(16, 9), endsAt: bogota(16, 10) });
    const b = await addEvent(ids.convOps, { title: 'Dos', startsAt: bogota(16, 9, 30), endsAt: bogota(16, 10, 30) });
    const c = await addEvent(ids.convPuerto, { title: 'Tres', startsAt: bogota(16, 10), endsAt: bogota(16, 10, 15) });
    const night = await addEvent(ids.convOps, { title: 'Inventario', startsAt: bogota(17, 22), endsAt: bogota(18, 2) });
    const page = await agenda();
    await expect.poll(() => box(page, night.id).locator('.cal-box-title').allTextContents()).toEqual(['Inventario ↧', '↥ Inventario']);
    expect((await box(page, night.id).locator('.cal-box-time').allTextContents()).map((t) => t.split(' · ')[0])).toEqual(['22:00–24:00', '00:00–02:00']);
    // The night meeting widens the window to 00:00, so 09:00 is 9 × 48 px down.
    expect(await page.locator('.cal-hour').first().textContent()).toBe('00:00');
    expect(await page.locator('.cal-hour').count()).toBe(24);
    expect(await styleOf(page, a.id)).toEqual([{ top: '432px', height: '46px', left: '0%' }]);
    expect(await styleOf(page, b.id)).toEqual([{ top: '456px', height: '46px', left: '50%' }]);
    expect(await styleOf(page, c.id)).toEqual([{ top: '480px', height: '28px', left: '0%' }]);
    expect(await page.locator('.cal-grid-head').allTextContents()).toHaveLength(7);
    await page.context().close();
  });

  it('opens the editor at the hour under the pointer on a double click of empty space', async () => {
    const page = await agenda();
    const thursday = page.locator('.cal-day').nth(3);
    await expect.poll(() => page.locator('.cal-hour').first().textContent()).toBe('07:00');
    await thursday.dblclick({ position: { x: 20, y: 48 * 3 + 30 } });
    const editor = dialog(page);
    await expect.poll(() => editor.getByLabel('Fecha').inputValue()).toBe('2026-12-17');
    expect(await editor.getByLabel('Empieza').inputValue()).toBe('10:00');
    await page.context().close();
  });

  it('moves a box when another device changes the meeting, without a reload', async () => {
    const event = await addEvent(ids.convOps, { title: 'Revisión', startsAt: bogota(16, 9), endsAt: bogota(16, 10) });
    const page = await agenda();
    await expect.poll(() => styleOf(page, event.id)).toEqual([{ top: '96px', height: '46px', left: '0%' }]);
    await page.evaluate(() => ((window as unknown as { agendaMark: number }).agendaMark = 1));
    await changeEvent(event.id, { startsAt: bogota(16, 11), endsAt: bogota(16, 12) });
    await expect.poll(() => styleOf(page, event.id)).toEqual([{ top: '192px', height: '46px', left: '0%' }]);
    expect(await page.evaluate(() => (window as unknown as { agendaMark?: number }).agendaMark)).toBe(1);
    await page.context().close();
  });
});

describe('views, stored choices and narrow screens', () => {
  it.each([
    { stored: 'year', cells: 0, heading: 'Semana del 14 de diciembre de 2026' },
    { stored: 'month', cells: 42, heading: 'Diciembre de 2026' },
  ])('a stored view "$stored" opens with its heading', async ({ stored, cells, heading }) => {
    await addEvent(ids.convOps, { title: 'Cierre', startsAt: bogota(16, 9), endsAt: bogota(16, 10) });
    const page = await agenda({ stored: { 'tolmur:calView': stored } });
    await expect.poll(() => page.locator('.cal-heading').textContent()).toBe(heading);
    await expect.poll(() => page.locator('.cal-chipbox, .cal-box').count()).toBe(1);
    expect(await page.locator('.cal-cell').count()).toBe(cells);
    if (cells) expect(await page.locator('.cal-cell').first().getAttribute('data-cell')).toBe('30');
    await page.context().close();
  });

  it('keeps hidden conversations across a reload and still lists them when every one is hidden', async () => {
    await addEvent(ids.convOps, { title: 'Cierre', startsAt: bogota(16, 9), endsAt: bogota(16, 10) });
    await addEvent(ids.convPuerto, { title: 'Zarpe', startsAt: bogota(17, 9), endsAt: bogota(17, 10) });
    const page = await agenda({ stored: { 'tolmur.agenda.hidden': '{broken' } });
    const chips = page.locator('.cal-chip');
    await expect.poll(() => chips.count()).toBe(2);
    await chips.first().click();
    await expect.poll(() => page.locator('.cal-box').allTextContents()).toHaveLength(1);
    await page.reload();
    await page.waitForSelector('.agenda-page');
    await expect.poll(() => page.locator('.cal-box').count()).toBe(1);
    expect(await page.evaluate(() => localStorage.getItem('tolmur.agenda.hidden'))).toBe(JSON.stringify([ids.convOps]));
    await page.locator('.cal-chip:not(.off)').click();
    await expect.poll(() => page.locator('.cal-empty').textContent()).toBe('No hay reuniones esta semana.');
    expect(await chips.count()).toBe(2);
    await page.getByRole('button', { name: 'Mostrar todas' }).click();
    await expect.poll(() => page.locator('.cal-box').count()).toBe(2);
    await page.context().close();
  });

  it('shows a day list instead of the grid at 860 px, with only the days that have meetings', async () => {
    await addEvent(ids.convOps, { title: 'Cierre', startsAt: bogota(16, 9), endsAt: bogota(16, 10) });
    await addEvent(ids.convPuerto, { title: 'Zarpe', startsAt: bogota(18, 9), endsAt: bogota(18, 10) });
    const page = await agenda({ width: 860 });
    await expect.poll(() => page.locator('.cal-daylist-day').count()).toBe(2);
    expect(await page.locator('.cal-grid').count()).toBe(0);
    expect(await page.locator('.cal-daylist .event-row b').allTextContents()).toEqual(['Cierre', 'Zarpe']);
    await page.setViewportSize({ width: 861, height: 800 });
    await expect.poll(() => page.locator('.cal-grid').count()).toBe(1);
    await page.context().close();
  });
});
