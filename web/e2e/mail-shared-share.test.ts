// Sharing a mail and pinning it against the double: two chats warn of their distinct people and get a
// card each, an eleventh chat is not taken, and a pin sends the subject cut to 300 and lists under "📌".
import { describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { control } from './frame-support';
import { conversationBrowser, ids, openAt, service } from './conversation-support';

const browserOf = conversationBrowser();

/** A message at the top of Ana's Gmail, so the dialog lists it first. */
const topMail = (subject: string) => control('/__test/mail/messages', { userId: ids.ana, subject, snippet: 'Necesitamos cotización' }) as Promise<{ id: string }>;

/** The pick dialog from the chat's "+" menu, with the mail picked for sharing. */
async function pickFromChat(page: Page, mailId: string) {
  await page.locator('.composer button[aria-label="Adjuntar y crear"]').first().click();
  await page.locator('.ctx-menu button', { hasText: 'Traer un correo' }).click();
  const dialog = page.locator('.modal', { hasText: 'Elige un correo' });
  const row = dialog.locator(`.mail-row[data-mail-id="${mailId}"]`);
  await row.hover();
  await row.locator('.mail-pick').click();
  return page.locator('.modal .share-mail-form');
}

const tick = (form: ReturnType<Page['locator']>, title: string) => form.locator('.chat-picker-row', { hasText: title }).locator('input[type="checkbox"]');

describe('sharing a mail', () => {
  it('into two chats warns of the distinct people in both and posts a card in each', async () => {
    const mail = await topMail('Cotización compartida');
    const page = await openAt(browserOf(), `/c/${ids.convOps}`);
    const form = await pickFromChat(page, mail.id);
    expect(await tick(form, 'Operaciones').isChecked()).toBe(true);
    expect(await form.locator('.who-sees').textContent()).toMatch(/^Lo verán las 3 personas de Operaciones:/);
    await tick(form, 'Despachos al puerto').check();
    // Ana and Bruno are in both chats; Qx and Carla in one each.
    expect(await form.locator('.who-sees').textContent()).toBe(
      'Lo verán 4 personas en 2 chats: remitente, asunto y texto. Cada chat tiene su propia tarjeta e hilo.',
    );
    await form.locator('textarea').fill('  Para revisar hoy  ');
    await form.locator('button', { hasText: 'Compartir en 2 chats' }).click();
    await page.locator('.toast', { hasText: 'Correo compartido en 2 chats' }).waitFor();
    const [share] = (await service().requests('/api/v1/mail/share')).filter((r) => r.method === 'POST');
    expect(share.body).toEqual({ provider: 'google', messageId: mail.id, conversationIds: [ids.convOps, ids.convPuerto], comment: 'Para revisar hoy' });
    await page.locator('.mail-shared-row', { hasText: 'Para revisar hoy' }).locator('.mail-card', { hasText: 'Cotización compartida' }).waitFor();
    expect(new URL(page.url()).pathname).toBe(`/c/${ids.convOps}`);
    expect(await page.locator('.modal').count()).toBe(0);
    await page.context().close();
  });

  it('takes at most ten chats: an eleventh tick changes nothing', async () => {
    for (let i = 1; i <= 10; i++) await control('/__test/conversations', { name: `Equipo ${String(i).padStart(2, '0')}`, memberIds: [ids.ana, ids.bruno] });
    const mail = await topMail('Para muchos chats');
    const page = await openAt(browserOf(), `/c/${ids.convOps}`);
    const form = await pickFromChat(page, mail.id);
    for (let i = 1; i <= 9; i++) await tick(form, `Equipo ${String(i).padStart(2, '0')}`).check();
    await form.locator('button', { hasText: 'Compartir en 10 chats' }).waitFor();
    await tick(form, 'Equipo 10').click();
    expect(await tick(form, 'Equipo 10').isChecked()).toBe(false);
    expect(await form.locator('.chat-picker-chips .chip').count()).toBe(10);
    expect(await form.locator('.who-sees').textContent()).toMatch(/^Lo verán 3 personas en 10 chats:/);
    await page.context().close();
  });
});

describe('pinning a mail', () => {
  it('sends the subject cut to 300 characters and lists the pin under "📌" in the sidebar', async () => {
    const subject = `${'Cotización de contenedores refrigerados '.repeat(8)}fin`;
    const mail = await topMail(subject);
    const page = await openAt(browserOf(), `/c/${ids.convOps}`);
    await page.locator('.composer button[aria-label="Adjuntar y crear"]').first().click();
    await page.locator('.ctx-menu button', { hasText: 'Traer un correo' }).click();
    await page.locator(`.mail-row[data-mail-id="${mail.id}"] .mail-pin-btn`).click();
    await page.locator('.ctx-menu button', { hasText: 'Fijar en la pantalla principal' }).click();
    await expect.poll(async () => (await service().requests('/api/v1/mail/pins')).filter((r) => r.method === 'PUT').length).toBe(1);
    const [pin] = (await service().requests('/api/v1/mail/pins')).filter((r) => r.method === 'PUT');
    expect(pin.body).toMatchObject({ provider: 'google', messageId: mail.id, subject: subject.slice(0, 300), main: true });
    expect(pin.status).toBe(200);
    await expect.poll(() => page.locator(`.mail-row[data-mail-id="${mail.id}"] .mail-pin-btn`).getAttribute('aria-pressed')).toBe('true');
    await page.keyboard.press('Escape');
    const pinned = page.locator('.pinned-mail-list');
    await pinned.locator('.side-sep', { hasText: '📌 Correos fijados' }).waitFor();
    expect(await pinned.locator('.pinned-mail-row .conv-title').textContent()).toBe(subject.slice(0, 300));
    await page.reload();
    await page.locator('.pinned-mail-list .pinned-mail-row').waitFor();

    // The private chats' list shows the pin too, under the assistant's and the notes' rows.
    await page.evaluate(() => localStorage.setItem('tolmur:sidebarTab', 'dms'));
    await page.reload();
    await page.locator('.self-row + .pinned-mail-list .pinned-mail-row').waitFor();
    await page.context().close();
  });
});
