// The links panel on the calendar screen of the real client, against the double: rooms, booking
// pages and bookings.
import type { Page } from 'playwright-core';
import { beforeEach, describe, expect, it } from 'vitest';
import { browser, withBrowser } from './support/browser';
import { control, resetService } from './frame-support';
import { ids, layoutPage } from './layout-support';
import { double } from './support/double';
import { workerServiceUrl } from './support/workerService';

withBrowser();
const service = double(workerServiceUrl());
beforeEach(async () => {
  await resetService();
  await control('/__test/booking', { ownerId: ids.ana });
});

async function agenda(): Promise<Page> {
  const page = await layoutPage(browser);
  await page.locator('.rail .rail-item', { hasText: 'Agenda' }).click();
  await page.locator('.links-panel').waitFor();
  return page;
}

const head = (page: Page) => page.locator('.links-head');
const linkLoads = async () =>
  (await service.requests('/api/v1/')).filter((r) => r.method === 'GET' && /\/(rooms|booking\/pages|booking\/bookings)$/.test(r.url)).map((r) => r.url.replace('/api/v1', '')).sort();

describe('the links panel', () => {
  it('counts only confirmed bookings to come, and offers to connect my calendar only where mine is missing', async () => {
    const page = await agenda();
    // Two confirmed bookings to come; the cancelled and the past one do not count.
    await expect.poll(() => page.locator('.links-badge').textContent()).toBe('2 por venir');
    expect(await page.locator('.links-count').textContent()).toBe('2');
    expect(await page.locator('.links-columns').count()).toBe(0);
    await head(page).click();
    const demo = page.locator('[data-page="demo-andes"]');
    const team = page.locator('[data-page="equipo"]');
    expect(await demo.getByRole('button', { name: 'Conectar mi calendario' }).count()).toBe(0);
    expect(await team.getByRole('button', { name: 'Conectar mi calendario' }).count()).toBe(1);
    expect(await demo.locator('.tag').allTextContents()).toEqual(['2 por venir', 'Ana ✓', 'Bruno !']);
    expect(await team.textContent()).toContain('off');
    expect(await team.textContent()).toContain('Con todo el equipo a la vez · 60 min');
    expect(await page.locator('[data-booking="bk-cancelled"] .tag').textContent()).toBe('Cancelada');
    expect(await page.locator('[data-booking="bk-cancelled"]').getByRole('button').count()).toBe(0);
    await page.context().close();
  });

  it('edits my own page in the editor and shows the saved title, and "＋" opens an empty one', async () => {
    const page = await agenda();
    await head(page).click();
    const demo = page.locator('[data-page="demo-andes"]');
    await demo.getByRole('button', { name: 'Editar página' }).click();
    const editor = page.locator('.modal');
    await expect.poll(() => editor.locator('h2, h3, .modal-title').first().textContent()).toBe('Editar página');
    const title = editor.getByLabel('Título');
    expect(await title.inputValue()).toBe('Demo de Andes');
    await title.fill('Demo de Andes, nueva');
    await editor.getByRole('button', { name: 'Guardar página' }).click();
    await expect.poll(() => editor.count()).toBe(0);
    await expect.poll(() => demo.locator('strong').textContent()).toBe('Demo de Andes, nueva');

    await page.getByRole('button', { name: '＋ Nueva página de citas' }).click();
    await expect.poll(() => editor.getByLabel('Título').inputValue()).toBe('');
    await page.context().close();
  });

  it('keeps its open state across a reload, and reloads every 30 s only while open', async () => {
    const page = await agenda();
    await head(page).click();
    await page.locator('.links-columns').waitFor();
    expect(await page.evaluate(() => localStorage.getItem('tolmur.agenda.links'))).toBe('1');
    await service.clearRequests();
    await page.reload();
    await page.locator('.links-columns').waitFor();
    // The reloaded page's own first loads are in before the clock's count starts.
    await expect.poll(linkLoads).toEqual(['/booking/bookings', '/booking/pages', '/rooms']);
    await page.clock.install();
    // A fresh opening under the fake clock, so that its timer is the clock's.
    await head(page).click();
    await head(page).click();
    await page.locator('.links-columns').waitFor();
    await service.clearRequests();
    await page.clock.runFor(29_000);
    expect(await linkLoads()).toEqual([]);
    await page.clock.runFor(1_000);
    await expect.poll(linkLoads).toEqual(['/booking/bookings', '/booking/pages', '/rooms']);
    await head(page).click();
    await service.clearRequests();
    await page.clock.runFor(60_000);
    expect(await linkLoads()).toEqual([]);
    await page.context().close();
  });

  it('makes a room that the panel shows at once, and deletes it after asking', async () => {
    const page = await agenda();
    await head(page).click();
    expect(await page.locator('.links-column').first().textContent()).toContain('Todavía no tienes salas.');
    await page.getByRole('button', { name: '＋ Nueva sala' }).click();
    const dialog = page.locator('.modal', { hasText: 'Nueva sala' });
    await dialog.getByPlaceholder('Nombre (opcional)').fill('Sala de ventas');
    await service.clearRequests();
    await dialog.getByRole('button', { name: 'Crear enlace' }).click();
    await dialog.getByText('Tu enlace está listo').waitFor();
    const address = await dialog.locator('input[readonly]').inputValue();
    expect(address).toMatch(new RegExp(`^${workerServiceUrl()}/sala/[A-Z0-9-]+$`));
    // The panel heard of the new room and read its lists again.
    await expect.poll(linkLoads).toEqual(['/booking/bookings', '/booking/pages', '/rooms']);
    await page.keyboard.press('Escape');
    const room = page.locator('.links-item', { hasText: 'Sala de ventas' });
    await room.waitFor();
    expect(await room.locator('.links-address').textContent()).toBe(address);
    // Its address is the guest page of the room, nobody in it yet.
    const guest = await browser.newContext({ locale: 'es-CO' });
    const guestPage = await guest.newPage();
    await guestPage.goto(address);
    await guestPage.getByText('Todavía no hay nadie en la llamada. Vuelve a intentar en un momento.').waitFor();
    expect(await guestPage.locator('.guest-card').textContent()).toContain('Sala de ventasTe invita Ana Restrepo · Andes Logística');
    await guest.close();
    const asked: string[] = [];
    page.on('dialog', (prompt) => {
      asked.push(prompt.message());
      void prompt.accept();
    });
    await service.clearRequests();
    await room.getByRole('button', { name: 'Borrar' }).click();
    await room.waitFor({ state: 'detached' });
    expect(asked).toEqual(['¿Borrar este enlace? Deja de servir para todos.']);
    const deletes = (await service.requests('/api/v1/rooms/')).filter((r) => r.method === 'DELETE');
    expect(deletes).toHaveLength(1);
    await page.context().close();
  });

  it('cancels a booking after asking, and a room that fails to load leaves its list empty', async () => {
    await service.script({ method: 'GET', path: '/api/v1/rooms', status: 500, error: { code: 'internal' }, times: 5 });
    const page = await agenda();
    await head(page).click();
    await page.locator('[data-booking="bk-soon"]').waitFor();
    expect(await page.locator('.links-column').first().textContent()).toContain('Todavía no tienes salas.');
    page.on('dialog', (prompt) => {
      expect(prompt.message()).toBe('¿Cancelar la cita con Laura Gómez? Se le avisa por correo.');
      void prompt.accept();
    });
    await page.locator('[data-booking="bk-soon"]').getByRole('button', { name: 'Cancelar' }).click();
    await expect.poll(() => page.locator('[data-booking="bk-soon"] .tag').textContent()).toBe('Cancelada');
    await expect.poll(() => page.locator('.links-badge').textContent()).toBe('1 por venir');
    await page.context().close();
  });
});
