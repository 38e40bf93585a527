// The assistant's side panel on a chat in Chromium against the double: its session and chips, questions
// with quotes and their failures, reply drafts and tones, consent given elsewhere, a WhatsApp chat that
// turns private under a held answer, suggestions for a selection, the pane picker and the selection
// watcher.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { control, serviceUrl } from './frame-support';
import { gridPage } from './grid-support';
import { layoutPage } from './layout-support';
import { asAna, area, ids, menuItem, requestsTo, service, stored, toast } from './composer-support';
import { conv, messagesBrowser, openSeeded, pickMessages, row, rowMenu } from './messages-support';
import { authControls, wa } from './support/session';
import { openChatOptions } from './head-support';

const browserOf = messagesBrowser();
const panel = (page: Page) => page.locator('.qx-side');
const panelBox = (page: Page) => panel(page).locator('textarea');
const consent = () => asAna('POST', '/api/v1/assistant/consent', { on: true });
const scriptSide = (body: Record<string, unknown>) => control('/__test/qx/side', body);
// The questions asked, apart from the panel's other routes under the same prefix.
const questions = async () => (await requestsTo('POST', '/api/v1/qx/side')).filter((r) => r.url === '/api/v1/qx/side');
const heldAnswers = async () => ((await (await fetch(`${serviceUrl()}/__test/qx/side`)).json()) as { held: number }).held;

async function openPanel(page: Page, scope = '') {
  await page.locator(`${scope} .qx-side-toggle`.trim()).first().click();
  await panel(page).waitFor();
}

describe('the side panel', () => {
  it('greets a new chat after reading its empty session, with the four starter chips', async () => {
    await consent();
    const page = await openSeeded(browserOf(), [{ body: 'Hola Ana' }]);
    await openPanel(page);
    await panel(page).locator('.qxs-msg.is-qx', { hasText: '¿En qué te ayudo con esta conversación?' }).waitFor();
    const sent = (await service().requests('/api/v1/qx/side')).map((r) => `${r.method} ${r.url}`);
    expect(sent).toEqual([`GET /api/v1/qx/side?source=${encodeURIComponent(`c:${conv}`)}`, 'POST /api/v1/qx/side/open']);
    await expect(panel(page).locator('.qxs-chip').allTextContents()).resolves.toEqual(['Responder por mí', 'Resúmeme el chat', '¿Qué me falta responder?', '¿Qué se acordó?']);
    // The box's text is the mail draft's instruction.
    await panelBox(page).fill('  breve y amable ');
    await panel(page).getByRole('button', { name: '✉ Redactar correo' }).click();
    await page.getByRole('dialog', { name: 'Correo con qx' }).waitFor();
    await expect.poll(async () => (await requestsTo('POST', '/api/v1/qx/mail-draft')).map((r) => r.body)).toEqual([
      { source: `c:${conv}`, messageIds: [], instruction: 'breve y amable' },
    ]);
    await page.context().close();
  });

  it('once closed, is offered again over the composer, and not before it was opened', async () => {
    await consent();
    const page = await openSeeded(browserOf(), [{ body: 'Hola Ana' }]);
    const again = page.locator('.qx-continue');
    await expect(again.count()).resolves.toBe(0);
    await openPanel(page);
    await panel(page).locator('.qxs-msg.is-qx').waitFor();
    await expect(again.count()).resolves.toBe(0);
    await panel(page).locator('.qx-side-close').click();
    await panel(page).waitFor({ state: 'detached' });
    await again.click();
    await panel(page).locator('.qxs-msg.is-qx', { hasText: '¿En qué te ayudo con esta conversación?' }).waitFor();
    await expect(again.count()).resolves.toBe(0);
    await page.context().close();
  });

  it('holds the right side alone: the details panel gives way while it is open, and Escape closes it', async () => {
    await consent();
    const page = await openSeeded(browserOf(), [{ body: 'Hola Ana' }]);
    const details = page.locator('.conv-details');
    await details.waitFor();
    await openPanel(page);
    await expect.poll(() => details.count()).toBe(0);
    expect(await page.locator('.conv.has-qx').count()).toBe(1);
    await panelBox(page).focus();
    await page.keyboard.press('Escape');
    await panel(page).waitFor({ state: 'detached' });
    await details.waitFor();
    expect(await page.locator('.conv.has-qx').count()).toBe(0);
    await page.context().close();
  });

  it('asks with two quotes shown on a provisional message; a 500 removes it and gives the text back', async () => {
    await consent();
    const page = await openSeeded(browserOf(), [{ body: 'El camión sale a las 3' }, { body: 'Falta la factura' }]);
    const [first, second] = await stored(conv);
    for (const seq of [1, 2]) {
      await rowMenu(page, seq);
      await menuItem(page, 'Preguntar a qx').click();
    }
    await panel(page).locator('.qxs-msg.is-qx').waitFor();
    await expect(panel(page).locator('.qxs-quoted-item').count()).resolves.toBe(2);
    const held = await service().script({ method: 'POST', path: '/api/v1/qx/side', hold: true, status: 500, error: { code: 'internal', message: 'falló' } });
    await panelBox(page).fill('¿Qué falta?');
    await panelBox(page).press('Enter');
    await service().held(held.id);
    const provisional = panel(page).locator('.qxs-msg.is-user[data-id^="tmp-"]');
    await expect(provisional.locator('.qxs-quote').count()).resolves.toBe(2);
    await expect(panel(page).locator('.qxs-quoted-item').count()).resolves.toBe(0);
    await expect(panelBox(page).inputValue()).resolves.toBe('');
    const [asked] = await questions();
    expect(asked.body).toEqual({ source: `c:${conv}`, text: '¿Qué falta?', quotedMessageIds: [first.id, second.id] });
    await service().release(held.id);
    await toast(page, 'falló').waitFor();
    await provisional.waitFor({ state: 'detached' });
    await expect(panelBox(page).inputValue()).resolves.toBe('¿Qué falta?');
    await page.context().close();
  });

  it('sends on Enter only outside composition and never with Shift', async () => {
    await consent();
    const page = await openSeeded(browserOf(), [{ body: 'Hola' }]);
    await openPanel(page);
    await panel(page).locator('.qxs-msg.is-qx').waitFor();
    await panelBox(page).fill('uno');
    await panelBox(page).press('Shift+Enter');
    await panelBox(page).evaluate((el) => el.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', isComposing: true, bubbles: true })));
    await expect(panelBox(page).inputValue()).resolves.toBe('uno\n');
    await expect(questions()).resolves.toHaveLength(0);
    await panelBox(page).press('Enter');
    await panel(page).locator('.qxs-msg.is-user', { hasText: 'uno' }).waitFor();
    await expect.poll(async () => (await questions()).length).toBe(1);
    await page.context().close();
  });

  it('runs reply for me from a follow-up chip, puts tone chips under the last drafts only, and a draft into the composer', async () => {
    await consent();
    await scriptSide({ answers: [{ body: 'Bruno pregunta por la factura.', followUps: ['Reply for me'] }] });
    const page = await openSeeded(browserOf(), [{ body: '¿Y la factura?' }]);
    await openPanel(page);
    await panel(page).locator('.qxs-chip', { hasText: '¿Qué me falta responder?' }).click();
    await panel(page).locator('.qxs-chip', { hasText: 'Reply for me' }).click();
    await panel(page).locator('.qxs-drafts').waitFor();
    await expect(requestsTo('POST', '/api/v1/qx/side/reply-for-me')).resolves.toHaveLength(1);
    await expect(questions()).resolves.toHaveLength(1);
    // Drafts end the follow-ups; a tone asks again, and only the newest drafts carry the tones.
    await expect(panel(page).locator('.qxs-chip').count()).resolves.toBe(0);
    await panel(page).locator('.qxs-tone[data-tone="formal"]').click();
    await expect.poll(() => panel(page).locator('.qxs-drafts').count()).toBe(2);
    const [, toned] = await requestsTo('POST', '/api/v1/qx/side/reply-for-me');
    expect(toned.body).toEqual({ source: `c:${conv}`, tone: 'formal' });
    const drafted = panel(page).locator('.qxs-msg.is-qx:has(.qxs-drafts)');
    await expect(drafted.nth(0).locator('.qxs-tones').count()).resolves.toBe(0);
    await expect(drafted.nth(1).locator('.qxs-tones').count()).resolves.toBe(1);
    await drafted.nth(1).locator('.qxs-draft', { hasText: 'Corta' }).locator('.qxs-use').click();
    await expect.poll(() => area(page).inputValue()).toBe('Gracias, lo reviso y te confirmo.');
    await expect(requestsTo('POST', `/api/v1/conversations/${conv}/messages`)).resolves.toHaveLength(0);
    await page.context().close();
  });

  it('closes on a WhatsApp chat that turns private while its answer is held, and drops the answer quietly', async () => {
    await consent();
    const page = await layoutPage(browserOf(), { path: `/whatsapp/${wa.personal}/${encodeURIComponent(wa.chatBruno)}` });
    await openPanel(page);
    await panel(page).locator('.qxs-msg.is-qx').waitFor();
    await scriptSide({ hold: true });
    await panelBox(page).fill('¿Qué dijo Bruno?');
    await panelBox(page).press('Enter');
    await expect.poll(heldAnswers).toBe(1);
    await authControls(serviceUrl()).makeChatPrivate(wa.personal, wa.chatBruno);
    await control('/__test/whatsapp/privacy', { accountId: wa.personal, jids: [wa.chatBruno] });
    await panel(page).waitFor({ state: 'detached' });
    await scriptSide({ hold: false });
    await expect.poll(heldAnswers).toBe(0);
    await page.locator('[role="status"]', { hasText: 'no está disponible' }).waitFor();
    await expect(panel(page).count()).resolves.toBe(0);
    await expect(page.locator('.toast').count()).resolves.toBe(0);
    await page.context().close();
  });
});

describe('reply for me over the composer', () => {
  it('asks drafts once, keeps them while closed, and a pick only fills the composer', async () => {
    await consent();
    const page = await openSeeded(browserOf(), [{ authorId: ids.ana, body: 'Hola' }, { body: '¿Me confirmas la hora?' }]);
    const button = page.locator('.qx-reply-btn');
    await button.click();
    const pop = page.getByRole('dialog', { name: 'Responder por mí' });
    await pop.locator('.qxs-draft').nth(2).waitFor();
    await expect(pop.locator('.qxs-draft-action').textContent()).resolves.toBe('◆ Tarea: Revisar la solicitud');
    await pop.locator('.qxs-draft', { hasText: 'Cálida' }).locator('.qxs-use').click();
    await pop.waitFor({ state: 'detached' });
    await expect.poll(() => area(page).inputValue()).toBe('¡Gracias por escribir! Lo reviso hoy mismo y te cuento.');
    await button.click();
    await pop.locator('.qxs-draft').first().waitFor();
    expect((await requestsTo('POST', '/api/v1/qx/side/reply-for-me')).map((r) => r.body)).toEqual([{ source: `c:${conv}` }]);
    await pop.locator('.qxs-tone[data-tone="shorter"]').click();
    await expect.poll(async () => (await requestsTo('POST', '/api/v1/qx/side/reply-for-me')).length).toBe(2);
    expect((await requestsTo('POST', '/api/v1/qx/side/reply-for-me'))[1].body).toEqual({ source: `c:${conv}`, tone: 'shorter' });
    await expect(requestsTo('POST', `/api/v1/conversations/${conv}/messages`)).resolves.toHaveLength(0);
    await page.context().close();
  });

  it('goes away once the last message is mine', async () => {
    const page = await openSeeded(browserOf(), [{ body: 'Hola' }]);
    await page.locator('.qx-reply-btn').waitFor();
    await area(page).fill('Ya voy');
    await area(page).press('Enter');
    await page.locator('.msg', { hasText: 'Ya voy' }).waitFor();
    await page.locator('.qx-reply-btn').waitFor({ state: 'detached' });
    await page.context().close();
  });
});

describe('consent', () => {
  it('shows the banner and a disabled box without consent; consenting in one chat reloads the panel of the other', async () => {
    const page = await gridPage(browserOf(), `/c/${conv}`);
    await (await openChatOptions(page)).locator('.conv-split-add').click();
    await page.locator(`.split-pick[data-conversation="${ids.convPuerto}"]`).click();
    const cells = page.locator('.conv:has(.qx-side-toggle)');
    await expect.poll(() => cells.count()).toBe(2);
    await page.evaluate(() => ((window as unknown as { notReloaded: boolean }).notReloaded = true));
    for (const i of [0, 1]) await cells.nth(i).locator('.qx-side-toggle').click();
    await expect.poll(() => panel(page).count()).toBe(2);
    for (const i of [0, 1]) {
      await panel(page).nth(i).locator('.qx-consent-banner', { hasText: 'Autorizar qx' }).waitFor();
      await expect(panel(page).nth(i).locator('textarea').isDisabled()).resolves.toBe(true);
    }
    await panel(page).nth(0).getByRole('button', { name: 'Autorizar qx' }).click();
    for (const i of [0, 1]) await panel(page).nth(i).locator('.qxs-msg.is-qx', { hasText: '¿En qué te ayudo' }).waitFor();
    await expect(panel(page).locator('.qx-consent-banner').count()).resolves.toBe(0);
    await expect(panel(page).nth(1).locator('textarea').isDisabled()).resolves.toBe(false);
    expect(await page.evaluate(() => (window as unknown as { notReloaded?: boolean }).notReloaded)).toBe(true);
    const consents = await requestsTo('POST', '/api/v1/assistant/consent');
    expect(consents.map((r) => r.body)).toEqual([{ on: true }]);
    await page.context().close();
  });
});

describe('suggestions and selection', () => {
  it('runs three checked suggestions in list order, each after the one before finished', async () => {
    await consent();
    await scriptSide({
      suggestions: [
        [
          { kind: 'task', title: 'Crear tarea: llamar a Ana' },
          { kind: 'reminder', title: 'Recordatorio: pagar la factura' },
          { kind: 'summary', title: 'Resumen del día' },
        ],
      ],
    });
    const page = await openSeeded(browserOf(), [{ body: 'Llama a Ana' }, { body: 'Paga la factura' }]);
    const [first, second] = await stored(conv);
    await pickMessages(page, [1, 2]);
    // Only Bruno's messages: nothing of them may be deleted.
    await expect(page.locator('.sel-delete').count()).resolves.toBe(0);
    await page.locator('.sel-ask').click();
    const dialog = page.locator('.modal', { hasText: 'qx sobre 2 mensajes' });
    await dialog.locator('.qxs-suggestion').nth(2).waitFor();
    expect((await requestsTo('POST', '/api/v1/qx/side/suggest'))[0].body).toEqual({ source: `c:${conv}`, messageIds: [first.id, second.id] });
    await dialog.getByRole('button', { name: '▦ Buscar horarios libres y agendar' }).click();
    await page.getByRole('dialog', { name: 'Horarios libres y agenda' }).waitFor();
    await expect.poll(async () => (await requestsTo('POST', '/api/v1/qx/meeting-draft')).map((r) => r.body)).toEqual([
      { source: `c:${conv}`, messageIds: [first.id, second.id] },
    ]);
    await page.keyboard.press('Escape');
    await page.getByRole('dialog', { name: 'Horarios libres y agenda' }).waitFor({ state: 'detached' });
    for (const i of [1, 2]) await dialog.locator('.qxs-suggestion input').nth(i).check();
    await dialog.getByRole('button', { name: 'Hacer 3' }).click();

    // A field of the dialog on top holds the text.
    const dialogHolds = (text: string) =>
      page.evaluate((t) => [...(document.querySelector('.modal')?.querySelectorAll('input, textarea') ?? [])].some((f) => (f as HTMLInputElement).value === t), text);
    await expect.poll(() => dialogHolds('llamar a Ana')).toBe(true);
    await expect(dialogHolds('pagar la factura')).resolves.toBe(false);
    await page.keyboard.press('Escape');
    await expect.poll(() => dialogHolds('pagar la factura')).toBe(true);
    await expect(panel(page).count()).resolves.toBe(0);
    await page.keyboard.press('Escape');
    await panel(page).locator('.qxs-msg.is-user', { hasText: 'Resúmeme estos mensajes' }).waitFor();
    await expect.poll(async () => (await questions()).map((r) => r.body)).toEqual([
      { source: `c:${conv}`, text: 'Resúmeme estos mensajes', quotedMessageIds: [first.id, second.id] },
    ]);
    await page.context().close();
  });

  it('a text selection dragged across messages marks its list and lands on no action button', async () => {
    const page = await openSeeded(browserOf(), [{ body: 'primer mensaje largo para elegir' }, { body: 'segundo mensaje largo' }, { body: 'tercero' }]);
    const start = await page.locator(`${row(1)} .msg-body`).boundingBox();
    const reply = page.locator(`${row(3)} > .msg-actions button`).first();
    await page.locator(row(3)).hover();
    await expect.poll(() => reply.evaluate((el) => getComputedStyle(el).visibility)).toBe('visible');
    const target = await reply.boundingBox();
    if (!start || !target) throw new Error('rows not laid out');
    await page.mouse.move(start.x + 4, start.y + start.height / 2);
    await page.mouse.down();
    await expect.poll(() => page.locator('.msgs.is-selecting').count()).toBe(1);
    await page.mouse.move(target.x + target.width / 2, target.y + target.height / 2, { steps: 8 });
    await expect(reply.evaluate((el) => getComputedStyle(el).pointerEvents)).resolves.toBe('none');
    await page.mouse.up();
    expect(await page.evaluate(() => getSelection()?.toString() ?? '')).toContain('primer mensaje');
    await expect(page.locator('.msgs.is-selecting').count()).resolves.toBe(1);
    await expect(page.locator('.emoji-picker, .reply-bar, .composer-reply').count()).resolves.toBe(0);
    await page.evaluate(() => getSelection()?.removeAllRanges());
    await expect.poll(() => page.locator('.msgs.is-selecting').count()).toBe(0);
    await page.context().close();
  });

  it('the pane picker offers neither the current chat nor one already in the grid', async () => {
    const page = await gridPage(browserOf(), `/c/${conv}`);
    await (await openChatOptions(page)).locator('.conv-split-add').click();
    const picks = () => page.locator('.split-pick').evaluateAll((els) => els.map((el) => (el as HTMLElement).dataset.conversation));
    await page.locator('.split-pick').first().waitFor();
    expect(await picks()).not.toContain(conv);
    await page.locator(`.split-pick[data-conversation="${ids.convPuerto}"]`).click();
    await page.locator('.modal').waitFor({ state: 'detached' });
    await (await openChatOptions(page)).locator('.conv-split-add').click();
    await page.locator('.split-pick').first().waitFor();
    const shown = await picks();
    expect(shown).not.toContain(conv);
    expect(shown).not.toContain(ids.convPuerto);
    expect(shown.length).toBeGreaterThan(0);
    await page.context().close();
  });
});
