// Answering a shared mail from its drawer in Chromium against the double: the copies proposed, the copy
// list as typed, a draft that outlives the drawer, qx's draft in the language shown, the schedule menu;
// a mail made a task, a card forwarded, and the home nudge dismissed for good.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { control } from './frame-support';
import { conversationBrowser, openAt, service } from './conversation-support';
import { ids, shareCards } from './mail-shared-support';

const browserOf = conversationBrowser();
const posts = async (path: string) => (await service().requests(path)).filter((r) => r.method === 'POST').map((r) => r.body as Record<string, unknown>);

/** Ana's card of Bruno's mail to her, Luis and Carla (copied), opened on its reply tab. */
async function replyDrawer(): Promise<{ page: Page; id: string }> {
  const [mail] = await shareCards(ids.convOps, {
    from: { name: 'Bruno Salazar', email: 'bruno@andes.test' },
    to: [{ name: 'Ana Restrepo', email: 'ana@andes.test' }, { name: 'Luis', email: 'luis@cliente.co' }],
    cc: [{ name: 'Carla Mejía', email: 'carla@caribe.test' }, { email: 'Bruno@andes.test' }],
    subject: 'Re: RE: Fw: Precio',
    snippet: '¿Nos mandan el precio?',
  });
  const page = await openAt(browserOf(), `/c/${ids.convOps}`);
  await page.locator(`.mail-card[data-email-id="${mail!.id}"] .mail-reply-btn`).click();
  await page.locator('.mail-reply-form').waitFor();
  return { page, id: mail!.id };
}

const form = (page: Page) => page.locator('.mail-reply-form');
const closeDrawer = (page: Page) => page.keyboard.press('Escape');

describe('the reply of a shared mail', () => {
  it('proposes the other recipients as copies, checks the list as typed and keeps the text through closing', async () => {
    const { page, id } = await replyDrawer();
    await expect(form(page).locator('p').first().textContent()).resolves.toBe('Para: Bruno Salazar · Desde: ana@andes.test');
    const cc = form(page).locator('.mail-reply-cc input');
    await expect(cc.inputValue()).resolves.toBe('luis@cliente.co, carla@caribe.test');
    await cc.fill('a@x.co; b@y.co c@z.co a@b');
    await form(page).getByRole('alert').filter({ hasText: 'Revisa los correos en CC.' }).waitFor();
    await expect(form(page).getByRole('button', { name: 'Enviar', exact: true }).isDisabled()).resolves.toBe(true);
    await cc.fill('a@x.co; b@y.co c@z.co');
    await form(page).locator('textarea').fill('Les enviamos el precio mañana');
    await closeDrawer(page);
    await form(page).waitFor({ state: 'detached' });
    await expect(page.evaluate((key) => localStorage.getItem(key), `tolmur:mail-draft:${id}`)).resolves.toBe('Les enviamos el precio mañana');

    await page.locator(`.mail-card[data-email-id="${id}"] .mail-reply-btn`).click();
    await expect(form(page).locator('textarea').inputValue()).resolves.toBe('Les enviamos el precio mañana');
    await form(page).locator('.mail-reply-cc input').fill('a@x.co; b@y.co c@z.co');
    await form(page).getByRole('button', { name: 'Enviar', exact: true }).click();
    await page.locator('.toast', { hasText: 'Respuesta enviada' }).waitFor();
    const [sent] = await posts(`/api/v1/mail/shared/${id}/reply`);
    expect(sent).toEqual({ body: 'Les enviamos el precio mañana', cc: ['a@x.co', 'b@y.co', 'c@z.co'], attachmentIds: [], notifyChat: true });
    await expect(page.evaluate((key) => localStorage.getItem(key), `tolmur:mail-draft:${id}`)).resolves.toBeNull();
    await page.context().close();
  });

  it("asks qx's draft in the language shown and offers four times to schedule", async () => {
    const { page, id } = await replyDrawer();
    await form(page).getByRole('button', { name: '✨ Redactar con qx' }).click();
    await expect.poll(() => form(page).locator('textarea').inputValue()).toBe('Gracias, respondemos en breve.');
    expect(await posts(`/api/v1/mail/shared/${id}/draft`)).toEqual([{ lang: 'es' }]);
    await form(page).getByRole('button', { name: 'Programar el envío' }).click();
    const times = page.locator('.ctx-menu .ctx-item', { hasText: '🕒' });
    await expect(times.allTextContents()).resolves.toHaveLength(4);
    await expect(page.locator('.ctx-menu .ctx-item', { hasText: 'En 20 minutos' }).count()).resolves.toBe(0);
    await times.first().click();
    await page.locator('.toast', { hasText: 'Respuesta programada para' }).waitFor();
    const [scheduled] = await posts(`/api/v1/mail/shared/${id}/reply`);
    expect(Date.parse(String(scheduled!.sendAt)) - Date.now()).toBeGreaterThan(50 * 60_000);
    await page.context().close();
  });
});

describe('a shared card', () => {
  it('makes the mail a task titled for its sender, then links to it', async () => {
    const [mail] = await shareCards(ids.convOps, { from: { name: 'Bruno Salazar', email: 'bruno@andes.test' }, subject: 'Re: RE: Fw: Precio' });
    const page = await openAt(browserOf(), `/c/${ids.convOps}`);
    const card = page.locator(`.mail-card[data-email-id="${mail!.id}"]`);
    await card.locator('.mail-task-btn').click();
    const dialog = page.getByRole('dialog', { name: 'Convertir en tarea' });
    await expect(dialog.getByLabel('Tarea', { exact: true }).inputValue()).resolves.toBe('Responder a Bruno: Precio');
    await dialog.getByRole('button', { name: 'Crear tarea' }).click();
    await page.locator('.toast', { hasText: 'Tarea creada' }).waitFor();
    expect(await posts(`/api/v1/mail/shared/${mail!.id}/task`)).toEqual([{ title: 'Responder a Bruno: Precio', ownerId: ids.ana, dueDate: null, closeOnReply: true }]);
    await card.getByRole('button', { name: /Ver tarea/ }).waitFor();
    await page.context().close();
  });

  it("of someone else asks its sharer privately, in our direct chat", async () => {
    const [mail] = await shareCards(ids.convOps, { sharedBy: ids.bruno, subject: 'Cotización de transporte' });
    const page = await openAt(browserOf(), `/c/${ids.convOps}`);
    await page.locator(`.mail-card[data-email-id="${mail!.id}"]`).click({ button: 'right' });
    await page.locator('.ctx-item', { hasText: 'Responder en privado' }).click();
    await page.locator('.composer-private', { hasText: 'Respuesta privada a Bruno Salazar' }).waitFor();
    expect(await posts('/api/v1/chats')).toEqual([{ userIds: [ids.bruno] }]);
    await page.context().close();
  });

  it('forwards to another chat, never offering its own', async () => {
    const [mail] = await shareCards(ids.convOps, { subject: 'Cotización de transporte' });
    const page = await openAt(browserOf(), `/c/${ids.convOps}`);
    await page.locator(`.mail-card[data-email-id="${mail!.id}"]`).click({ button: 'right' });
    await page.locator('.ctx-item', { hasText: 'Reenviar a otro chat' }).click();
    const dialog = page.getByRole('dialog', { name: 'Reenviar a otro chat' });
    await dialog.locator('.chat-picker-row').first().waitFor();
    await expect(dialog.locator('.chat-picker-row', { hasText: 'Operaciones' }).count()).resolves.toBe(0);
    await dialog.locator('.chat-picker-row', { hasText: 'Despachos al puerto' }).locator('input').check();
    await dialog.locator('.modal-actions .btn.primary').click();
    await page.locator('.toast', { hasText: 'Correo compartido' }).waitFor();
    expect(await posts(`/api/v1/mail/shared/${mail!.id}/forward`)).toEqual([{ conversationIds: [ids.convPuerto] }]);
    await page.context().close();
  });
});

it('the home nudge stays away once dismissed, after a reload too', async () => {
  await control('/__test/mail/connection', { email: 'ana@andes.test', provider: 'google', status: 'none' });
  await control('/__test/mail/connection', { email: 'ana@andes.test', provider: 'microsoft', status: 'none' });
  const page = await openAt(browserOf(), '/');
  const nudge = page.locator('.mail-nudge');
  await nudge.waitFor();
  await nudge.getByRole('button', { name: 'Cerrar' }).click();
  await nudge.waitFor({ state: 'detached' });
  await page.reload();
  await page.locator('.today').waitFor();
  await expect(page.evaluate(() => localStorage.getItem('tolmur:mail-nudge-off'))).resolves.toBe('1');
  await expect(nudge.count()).resolves.toBe(0);
  await page.context().close();
});
