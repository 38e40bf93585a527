import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { browser, withBrowser } from './support/browser';
import { startService, type RunningService } from './support/service';
import { layoutPage } from './layout-support';

// A double of its own: the rename must not reach the other files' people.
let service: RunningService;
beforeAll(async () => {
  service = await startService();
});
afterAll(() => service?.stop());
withBrowser();

const BRUNO = { email: 'bruno@andes.test', password: 'clave-segura-2026' };
const CONV_DIRECT = '0d000000-0000-4000-8000-000000000001';

/** What Bruno's open direct chat with Ana shows of her: the list row, the title and her message's author. */
const namesShown = (page: Page) =>
  Promise.all([
    page.locator(`.side-conv[href="/c/${CONV_DIRECT}"] .conv-title`).textContent(),
    page.locator('.conv-head .conv-title').textContent(),
    page.locator('.conv-message[data-seq="2"] b').textContent(),
  ]);

describe('a new name', () => {
  it("reaches the other person's open client without a reload", async () => {
    const bruno = await layoutPage(browser, { base: service.url, who: BRUNO });
    await bruno.locator(`.side-conv[href="/c/${CONV_DIRECT}"]`).click();
    await expect.poll(() => namesShown(bruno)).toEqual(['Ana Restrepo', 'Ana Restrepo', 'Ana Restrepo']);
    await bruno.evaluate(() => ((window as { sameDocument?: boolean }).sameDocument = true));

    const ana = await layoutPage(browser, { base: service.url });
    await ana.locator('.rail-me').click();
    await ana.locator('.ctx-item', { hasText: 'Editar perfil' }).click();
    const dialog = ana.locator('.modal[aria-label="Tu perfil"]');
    await dialog.locator('label', { hasText: 'Tu nombre' }).locator('input').fill('Ana Gómez');
    await dialog.locator('button', { hasText: /^Guardar$/ }).click();
    await dialog.waitFor({ state: 'detached' });

    await expect.poll(() => namesShown(bruno), { timeout: 5_000 }).toEqual(['Ana Gómez', 'Ana Gómez', 'Ana Gómez']);
    expect(await bruno.evaluate(() => (window as { sameDocument?: boolean }).sameDocument)).toBe(true);
    await Promise.all([ana.context().close(), bruno.context().close()]);
  });
});
