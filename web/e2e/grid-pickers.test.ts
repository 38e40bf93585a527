import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { gridBrowser, gridPage, stored } from './grid-support';
import { ids } from './layout-support';

const browserOf = gridBrowser();

const a = ids.convOps;
const b = ids.convPuerto;

const toastWith = (page: Page, text: string) => page.locator('.toast', { hasText: text }).waitFor();

describe('the slot picker', () => {
  it('on the mail page disables pinned slots, keeps the tasks slot, refuses it for the mailbox and pins into a free slot', async () => {
    const page = await gridPage(browserOf(), '/correo', { 'tolmur:split': [a, b], 'tolmur:split-pinned': [b] });
    const pin = page.locator('.page-head .pin-btn');
    expect(await pin.textContent()).toBe('📌Fijar');
    expect(await pin.getAttribute('title')).toBe('Fijar en la cuadrícula');
    await pin.click();
    const dialog = page.locator('.modal');
    expect(await dialog.locator('h3').textContent()).toBe('Fijar «Correo»');
    expect(await dialog.textContent()).toContain('¿En qué cuadrito lo dejas? Un panel fijado no se reemplaza solo.');
    expect(await dialog.locator('[data-slot="0"]').isDisabled()).toBe(false);
    expect(await dialog.locator('[data-slot="1"]').isDisabled()).toBe(true);
    expect(await dialog.locator('[data-slot="99"]').isDisabled()).toBe(false);
    await dialog.locator('[data-slot="99"]').click();
    await toastWith(page, 'Esa columna es solo para Tareas.');
    expect(await page.locator('.modal').count()).toBe(0);
    expect(await stored(page, 'tolmur:split')).toEqual([a, b]);
    await pin.click();
    await page.locator('.modal [data-slot="2"]').click();
    await toastWith(page, '«Correo» fijado en el cuadrito 3');
    expect(await stored(page, 'tolmur:split')).toEqual([a, b, 'inbox:']);
    expect(await pin.getAttribute('aria-pressed')).toBe('true');
    expect(await pin.textContent()).toBe('📌Fijado');
    await page.context().close();
  });

  it('pins the task list into the right column from its page head', async () => {
    const page = await gridPage(browserOf(), '/asuntos');
    await page.locator('.page-head .pin-btn').click();
    await page.locator('.modal [data-slot="99"]').click();
    await toastWith(page, '«Tareas» fijado en la columna de la derecha');
    expect(await stored(page, 'tolmur:split')).toEqual(['tasks:']);
    expect(await stored(page, 'tolmur:split-pinned')).toEqual(['tasks:']);
    await page.context().close();
  });
});

describe('the tray\'s tasks slot', () => {
  it('refuses a mail with its text', async () => {
    const page = await gridPage(browserOf(), '/agenda');
    await page.waitForSelector('.main h1');
    await page.evaluate(() => {
      const transfer = new DataTransfer();
      transfer.setData('application/x-tolmur-mail', JSON.stringify({ provider: 'google', id: 'm1', subject: 'Factura', from: 'Ana' }));
      (window as unknown as { transfer: DataTransfer }).transfer = transfer;
      document.body.dispatchEvent(new DragEvent('dragstart', { bubbles: true, cancelable: true, dataTransfer: transfer }));
    });
    await page.waitForSelector('.tray');
    expect(await page.locator('.tray-zone.is-dim').count()).toBe(0);
    await page.evaluate(() => {
      const transfer = (window as unknown as { transfer: DataTransfer }).transfer;
      const slot = document.querySelector('.tray [data-slot="99"]')!;
      for (const type of ['dragover', 'drop']) slot.dispatchEvent(new DragEvent(type, { bubbles: true, cancelable: true, dataTransfer: transfer }));
    });
    await toastWith(page, 'Esa columna es solo para Tareas.');
    expect(await stored(page, 'tolmur:split')).toBeNull();
    await page.context().close();
  });
});

describe('the side grid toggle', () => {
  it('shows the grid beside the mail page and hides it again', async () => {
    const page = await gridPage(browserOf(), '/correo', { 'tolmur:split': [a] });
    const toggle = page.locator('.page-head .grid-side-toggle');
    expect(await toggle.textContent()).toBe('Cuadrícula al lado');
    expect(await page.locator('.grid-side').count()).toBe(0);
    await toggle.click();
    await page.waitForSelector(`.grid-side .split-cell[data-pane="${a}"]`);
    expect(await toggle.getAttribute('aria-pressed')).toBe('true');
    expect(await toggle.textContent()).toBe('Ocultar cuadrícula');
    expect(await stored(page, 'tolmur:grid-side')).toBe(true);
    await toggle.click();
    await page.waitForSelector('.grid-side', { state: 'detached' });
    await page.context().close();
  });
});
