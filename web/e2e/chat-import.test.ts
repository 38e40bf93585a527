// Importing a WhatsApp export into a conversation from the composer's "+" menu or its "⤓" button: one post
// per message in the export's order with its author and time, or the whole text as one post.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { conv, menuItem, messagesBrowser, openSeeded, row, stored, toast } from './messages-support';

const browserOf = messagesBrowser();
const dialog = (page: Page) => page.locator('.modal[role="dialog"]');

const EXPORT = [
  '[3/4/24, 2:15 p. m.] Ana Restrepo: hola',
  'sigue en otra línea',
  '[3/4/24, 2:16 p. m.] Bruno Salazar: <Multimedia omitido>',
  '[3/4/24, 2:17 p. m.] Bruno Salazar: ¿y el camión?',
  '[3/4/24, 2:18 p. m.] Ana Restrepo: sale a las 6',
  'línea suelta de una exportación rota: sin fecha',
  '[3/4/24, 2:19 p. m.] Carla: ok',
  '[3/4/24, 2:20 p. m.] Bruno Salazar: listo',
].join('\n');

const EXPECTED = [
  { body: 'hola\nsigue en otra línea', author: 'Ana Restrepo', sentAt: '3/4/24 2:15 p. m.' },
  { body: '¿y el camión?', author: 'Bruno Salazar', sentAt: '3/4/24 2:17 p. m.' },
  { body: 'sale a las 6\nlínea suelta de una exportación rota: sin fecha', author: 'Ana Restrepo', sentAt: '3/4/24 2:18 p. m.' },
  { body: 'ok', author: 'Carla', sentAt: '3/4/24 2:19 p. m.' },
  { body: 'listo', author: 'Bruno Salazar', sentAt: '3/4/24 2:20 p. m.' },
];

async function openImport(page: Page) {
  await page.locator('.composer button[aria-label="Adjuntar y crear"]').click();
  await menuItem(page, 'Importar de otra app').click();
  await dialog(page).locator('h3', { hasText: 'Importar mensajes' }).waitFor();
}

/** What Ana posted since the seeded history, as the double stored it. */
const imported = async () =>
  (await stored(conv)).filter((m) => m.clientMessageId).map((m) => ({ body: m.body, forwarded: (m as { forwarded?: unknown }).forwarded }));

describe('importing from WhatsApp', () => {
  it('posts each message of the export in order, with its author, time and the forwarded tag', async () => {
    const page = await openSeeded(browserOf(), [{ body: 'antes' }]);
    await openImport(page);
    await dialog(page).locator('textarea').fill(EXPORT);
    await dialog(page).getByText('Se detectaron 5 mensajes').waitFor();
    expect(await dialog(page).locator('input[aria-label="Autor"]').count()).toBe(0);
    expect(await dialog(page).getByText('Publicar 5 mensajes').locator('input').isChecked()).toBe(true);
    await dialog(page).locator('button[type=submit]').click();
    await toast(page, 'Enviado').waitFor();
    await dialog(page).waitFor({ state: 'detached' });

    await expect.poll(async () => (await imported()).length).toBe(5);
    expect(await imported()).toEqual(
      EXPECTED.map(({ body, author, sentAt }) => ({ body, forwarded: { source: 'whatsapp', author, sentAt } })),
    );
    await expect.poll(async () => (await stored(conv)).map((m) => m.body)).toEqual(['antes', ...EXPECTED.map((m) => m.body)]);
    await page.locator(row(6)).waitFor();
    expect(await page.locator(`${row(2)} .fwd-tag`).textContent()).toBe('↪ Reenviado de WhatsApp · Ana Restrepo · 3/4/24 2:15 p. m.');
    expect(await page.locator(`${row(6)} .fwd-tag`).textContent()).toBe('↪ Reenviado de WhatsApp · Bruno Salazar · 3/4/24 2:20 p. m.');
    await page.context().close();
  });

  it('as one message, posts the whole text under the typed author or else the first one of the export', async () => {
    const page = await openSeeded(browserOf(), [{ body: 'antes' }]);
    await openImport(page);
    await dialog(page).locator('textarea').fill(EXPORT);
    await dialog(page).getByText('Publicar como un solo mensaje').click();
    const author = dialog(page).locator('input[aria-label="Autor"]');
    expect(await author.getAttribute('placeholder')).toBe('Ana Restrepo');
    await dialog(page).locator('button[type=submit]').click();
    await expect.poll(async () => (await imported()).length).toBe(1);
    expect((await imported())[0]).toMatchObject({ body: EXPORT, forwarded: { source: 'whatsapp', author: 'Ana Restrepo', sentAt: '3/4/24 2:15 p. m.' } });

    await openImport(page);
    await dialog(page).getByRole('tab', { name: 'Slack' }).click();
    await dialog(page).locator('textarea').fill('  una nota de Slack  ');
    await author.fill('Equipo Norte');
    await dialog(page).locator('button[type=submit]').click();
    await expect.poll(async () => (await imported()).length).toBe(2);
    expect((await imported())[1]).toMatchObject({ body: 'una nota de Slack', forwarded: { source: 'slack', author: 'Equipo Norte', sentAt: null } });
    await page.context().close();
  });

  it.each([
    [1440, 900],
    [390, 844],
  ])('at %ix%i opens from the composer\'s own "⤓" button, which stays inside the composer with the others', async (width, height) => {
    const page = await openSeeded(browserOf(), [{ body: 'antes' }], { width, height });
    const composer = page.locator('.composer');
    const button = composer.locator('.composer-row > button[aria-label="Importar de otra app"]');
    expect(await button.getAttribute('title')).toBe('Importar de otra app');
    const frame = (await composer.boundingBox())!;
    for (const control of await composer.locator('.composer-row > *').all()) {
      const box = (await control.boundingBox())!;
      expect(box.x).toBeGreaterThanOrEqual(frame.x);
      expect(box.x + box.width).toBeLessThanOrEqual(frame.x + frame.width);
    }
    await button.click();
    await dialog(page).locator('h3', { hasText: 'Importar mensajes' }).waitFor();
    await dialog(page).locator('textarea').fill(EXPORT);
    await dialog(page).locator('button[type=submit]').click();
    await expect.poll(async () => (await imported()).length).toBe(5);
    await page.context().close();
  });

  it.each([
    [1280, 800],
    [900, 700],
  ])('at %ix%i keeps the text box, the author and both buttons inside the dialog', async (width, height) => {
    const page = await openSeeded(browserOf(), [{ body: 'antes' }]);
    await page.setViewportSize({ width, height });
    await openImport(page);
    const box = (await dialog(page).boundingBox())!;
    for (const control of ['textarea', 'input[aria-label="Autor"]', 'button[type=button]:has-text("Cancelar")', 'button[type=submit]']) {
      const inner = (await dialog(page).locator(control).boundingBox())!;
      expect(inner.x, control).toBeGreaterThanOrEqual(box.x);
      expect(inner.x + inner.width, control).toBeLessThanOrEqual(box.x + box.width);
    }
    await page.context().close();
  });
});
