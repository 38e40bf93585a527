// Threads and private side chats in the browser: starting a thread from a message and finding it again
// from its parent, a side chat picked among the chat's people and opened beside it, and its answer
// brought back into the parent with or without the assistant's summary.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { control, pagePath, waitForPath } from './frame-support';
import { asAna } from './composer-support';
import { conv, ids, menuItem, messagesBrowser, openSeeded, requestsTo, row, rowMenu, stored } from './messages-support';
import { socketConnected } from './support/socket';

const browserOf = messagesBrowser();
const API = '/api/v1/conversations';
const LONG = 'Revisemos la entrega del contenedor 40 hoy sí';
const modal = (page: Page) => page.locator('.modal');
const brunoWrites = (conversationId: string, body: string) => control(`/__test/conversations/${conversationId}/events`, { authorId: ids.bruno, body });

describe('a thread from a message', () => {
  it('names itself from the message, opens, is found again from the parent and counts its unread there', async () => {
    expect(LONG).toHaveLength(45);
    const page = await openSeeded(browserOf(), [{ body: LONG }, { body: 'Otro mensaje' }]);
    await rowMenu(page, 1);
    await menuItem(page, 'Responder en un hilo').click();
    const name = modal(page).locator('.derive-name');
    await expect.poll(() => name.inputValue()).toBe('Hilo · Revisemos la entrega del contenedor 40…');
    await name.fill('Mi propio nombre');
    await modal(page).locator('input[value="internal"]').check();
    await expect.poll(() => name.inputValue()).toBe('Interno · Revisemos la entrega del contenedor 40…');
    await name.fill('R');
    await expect.poll(() => modal(page).locator('button', { hasText: 'Abrir hilo' }).isDisabled()).toBe(true);
    await modal(page).locator('input[value="same"]').check();
    await modal(page).locator('button', { hasText: 'Abrir hilo' }).click();

    await expect.poll(async () => (await requestsTo('POST', `${API}/${conv}/derive`)).length).toBe(1);
    const [made] = await requestsTo('POST', `${API}/${conv}/derive`);
    expect(made.body).toMatchObject({ kind: 'same', name: 'Hilo · Revisemos la entrega del contenedor 40…' });
    await page.waitForFunction((parent) => location.pathname.startsWith('/c/') && !location.pathname.endsWith(parent), conv);
    const thread = pagePath(page).slice(3);
    await page.locator('.lineage-bar', { hasText: 'De «Operaciones»' }).waitFor();
    await brunoWrites(thread, 'Ya salió el camión');
    await page.locator(row(2, thread)).waitFor();
    // The reply was read in the thread before the user goes back: only the next one is unread there.
    await expect.poll(async () => (await requestsTo('POST', `${API}/${thread}/read`)).map((r) => r.body)).toContainEqual({ seq: 2 });

    await page.locator('.lineage-from').click();
    await waitForPath(page, `/c/${conv}?m=1`);
    const chip = page.locator(`${row(1)} .thread-chip`);
    await expect.poll(() => chip.textContent()).toContain('💬 1 respuesta');
    expect(await chip.textContent()).toContain('Bruno: Ya salió el camión');

    await brunoWrites(thread, '¿Alguien más?');
    const strip = page.locator('.threads-strip');
    await expect.poll(() => strip.textContent()).toContain('1 sin leer en «Revisemos la entrega del contenedor 40…»');
    await strip.click();
    expect(await menuItem(page, 'Revisemos la entrega del contenedor 40…').textContent()).toContain('1');
    await menuItem(page, 'Marcar todo como leído').click();
    await expect.poll(async () => (await requestsTo('POST', `${API}/${conv}/read-tree`)).length).toBe(1);
    const [marked] = await requestsTo('POST', `${API}/${conv}/read-tree`);
    expect(marked.body).toEqual({ items: [{ conversationId: thread, seq: 3 }] });
    await strip.waitFor({ state: 'detached' });
    await page.context().close();
  });
});

/** Opens the side-chat dialog about row 1 and picks people in it. */
async function openSideDialog(page: Page) {
  await rowMenu(page, 1);
  await menuItem(page, 'Sidechat privado').click();
  await modal(page).locator('.side-search').waitFor();
  return modal(page);
}

describe('a private side chat', () => {
  it('offers outsiders only while searching, never a blocked one, sends on Enter with one person and opens beside the chat', async () => {
    await control('/__test/blocks', { userId: ids.carla, blockedId: ids.ana });
    const page = await openSeeded(browserOf(), [{ body: '¿Llega hoy el contenedor?' }]);
    const dialog = await openSideDialog(page);
    const carla = dialog.locator(`[data-person="${ids.carla}"]`);
    await dialog.locator('.side-people').waitFor();
    expect(await carla.count()).toBe(0);
    await dialog.locator('.side-search').fill('carla');
    await expect.poll(() => carla.textContent()).toContain('Hay un bloqueo activo');
    expect(await carla.locator('input').isDisabled()).toBe(true);
    await dialog.locator('.side-search').fill('');

    // Bruno wrote the message: he is suggested. Qx is in the chat.
    await dialog.locator('.side-suggestions button', { hasText: 'Bruno' }).click();
    const other = dialog.locator('.side-person', { hasText: 'Qx' }).first().locator('input');
    await other.check();
    await expect.poll(() => dialog.locator('.side-count').textContent()).toBe('2 personas');
    const question = dialog.locator('.side-question');
    await question.fill('¿Cuándo llega?');
    await question.press('Enter');
    expect(await question.inputValue()).toBe('¿Cuándo llega?\n');
    expect(await requestsTo('POST', `${API}/${conv}/side`)).toEqual([]);
    await other.uncheck();
    await question.fill('¿Cuándo llega?');
    await question.press('Enter');

    await expect.poll(async () => (await requestsTo('POST', `${API}/${conv}/side`)).length).toBe(1);
    const [made] = await requestsTo('POST', `${API}/${conv}/side`);
    expect(made.body).toMatchObject({ userIds: [ids.bruno], question: '¿Cuándo llega?' });
    const panel = page.locator('.conv.has-side > .side-panel');
    await panel.locator('.conv.is-embedded .lineage-bar').waitFor();
    await expect.poll(() => page.evaluate(() => document.activeElement?.matches('.side-panel .composer textarea') ?? false)).toBe(true);
    await page.locator('svg.side-connector path').waitFor();
    await panel.locator('.side-anchor', { hasText: 'Bruno Salazar: ¿Llega hoy el contenedor?' }).waitFor();
    await page.context().close();
  });

  it('rises as a sheet without a connector in a narrow window, says when it is empty and offers ready answers', async () => {
    const page = await openSeeded(browserOf(), [{ body: '¿Llega hoy el contenedor?' }], { width: 800 });
    const [first] = await stored(conv);
    // The side chat made on her other device reaches this page on its socket: it must be connected to hear it.
    await socketConnected(page);
    const { id: sideId } = (await asAna('POST', `${API}/${conv}/side`, { messageId: first.id, userIds: [ids.bruno] })) as { id: string };
    const chip = page.locator(`${row(1)} .side-chip`);
    await chip.click();
    const panel = page.locator('.side-panel');
    await panel.locator('.side-empty', { hasText: 'Aún no hay mensajes' }).waitFor();
    expect(await panel.evaluate((el) => getComputedStyle(el).position)).toBe('fixed');
    expect(await page.locator('svg.side-connector').count()).toBe(0);

    // Someone else's question gets ready answers; one of them is sent as it reads.
    await brunoWrites(sideId, '¿Me ayudas con esto?');
    await panel.locator('.side-quick button', { hasText: 'Te respondo en un rato' }).click();
    await expect.poll(async () => (await stored(sideId)).at(-1)?.body).toBe('Te respondo en un rato');
    await panel.locator('.side-quick').waitFor({ state: 'detached' });
    await page.context().close();
  });
});

describe('bringing a side chat’s answer back', () => {
  it('suggests without consent, summarises only once allowed, and posts the answer into the parent', async () => {
    const page = await openSeeded(browserOf(), [{ body: '¿Llega hoy el contenedor?' }]);
    const [first] = await stored(conv);
    await socketConnected(page);
    const side = (await asAna('POST', `${API}/${conv}/side`, { messageId: first.id, userIds: [ids.bruno], question: '¿Cuándo llega?' })) as { id: string };
    await brunoWrites(side.id, 'Llega a las 3');
    await page.locator(`${row(1)} .side-chip`, { hasText: '2 respuestas' }).click();
    const embedded = page.locator('.side-panel .conv.is-embedded');
    await embedded.locator(row(3, side.id)).waitFor();
    await embedded.locator('.lineage-return', { hasText: '↩ Llevar respuesta' }).click();

    const summary = modal(page).locator('.return-summary');
    await expect.poll(() => summary.inputValue()).toBe('Llega a las 3');
    expect(await modal(page).locator('.return-status').textContent()).toBe('Último mensaje del sidechat · puedes editarlo');
    const suggests = () => requestsTo('POST', `${API}/${side.id}/return/suggest`);
    expect((await suggests()).map((r) => r.body)).toEqual([{ aiConsent: false }]);
    await modal(page).locator('.return-preview', { hasText: '↩ Respuesta de un sidechat' }).waitFor();

    await modal(page).locator('button', { hasText: 'Resumir con IA' }).click();
    await expect.poll(() => modal(page).locator('.return-status').textContent()).toBe('✨ Resumen sugerido · puedes editarlo');
    expect((await suggests()).map((r) => r.body)).toEqual([{ aiConsent: false }, { aiConsent: true }]);
    await summary.fill('x');
    await expect.poll(() => modal(page).locator('.return-publish').isDisabled()).toBe(true);
    await summary.fill('Llega a las 3 al muelle');
    await modal(page).locator('.return-publish').click();

    await expect.poll(async () => (await requestsTo('POST', `${API}/${side.id}/return`)).filter((r) => r.url.endsWith('/return')).map((r) => r.body)).toEqual([{ summary: 'Llega a las 3 al muelle' }]);
    await waitForPath(page, `/c/${conv}?m=2`);
    await page.locator(`${row(2)} .merged-card.is-side`, { hasText: '↩ Respuesta de un sidechat' }).waitFor();
    await page.locator(`${row(1)} .side-chip`, { hasText: 'Respuesta publicada' }).click();
    await embedded.locator('.lineage-returned', { hasText: '✓ Resultado publicado' }).waitFor();
    expect(await embedded.locator('.lineage-return').count()).toBe(0);
    await page.context().close();
  });
});
