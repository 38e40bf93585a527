// What other features put on a message: a task made from it and the link to that task, a meeting
// about it, a copy in the personal notes, and the author's menu.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { conversationBrowser, ids, openAt, seed, service } from './conversation-support';

const browserOf = conversationBrowser();
const conv = ids.convOps;
const TEXT = 'Hay que revisar los frenos del camión 12 antes del viernes\ny pedir las pastillas al proveedor de siempre';
/** What is made from it is titled by its text on one line, cut at 80 characters. */
const TITLE = 'Hay que revisar los frenos del camión 12 antes del viernes y pedir las pastillas';

/** Operaciones with one message of Bruno, shown; answers its row. */
async function openWithMessage(page: Promise<Page> | null = null) {
  await seed(conv, { messages: [{ authorId: ids.bruno, body: TEXT }], reads: { [ids.ana]: 1 } });
  const opened = await (page ?? openAt(browserOf(), `/c/${conv}`));
  const row = opened.locator(`#msg-${conv}-1`);
  await row.waitFor();
  return { page: opened, row };
}

async function openMenu(page: Page, row: ReturnType<Page['locator']>) {
  await row.hover();
  await row.locator('.msg-more').click();
  await page.locator('.ctx-menu').waitFor();
}

describe('a message', () => {
  it('makes a task from its "＋", which carries the message and then hangs under it as "◆", opening the task', async () => {
    const { page, row } = await openWithMessage();
    await row.hover();
    await row.locator('.msg-actions button[aria-label="Tarea"]').click();
    const dialog = page.locator('.modal:has(.new-issue)');
    await dialog.waitFor();
    expect(await dialog.locator('input').first().inputValue()).toBe(TITLE);
    await dialog.locator('input').first().fill('Revisar frenos del 12');
    await dialog.locator('button[type="submit"]').click();
    await dialog.waitFor({ state: 'detached' });
    const posted = (await service().requests(`/api/v1/conversations/${conv}/issues`)).filter((r) => r.method === 'POST');
    const messageId = await row.getAttribute('data-mid');
    expect(posted.map((r) => (r.body as { originMessageId: string }).originMessageId)).toEqual([messageId]);
    const link = row.locator('.msg-task');
    await expect.poll(() => link.textContent()).toBe('◆ Revisar frenos del 12');
    await link.click();
    const title = page.locator('.modal:has(.issue-detail) .issue-title-input');
    await title.waitFor();
    expect(await title.inputValue()).toBe('Revisar frenos del 12');
    await page.context().close();
  });

  it('plans a meeting from its menu, in the new-meeting dialog with its text', async () => {
    const { page, row } = await openWithMessage();
    await openMenu(page, row);
    await page.locator('.ctx-item', { hasText: 'Programar una reunión' }).click();
    const editor = page.locator('.modal', { hasText: 'Nueva reunión' });
    await editor.waitFor();
    expect(await editor.locator('input:not([type])').first().inputValue()).toBe(TITLE);
    await page.context().close();
  });

  it('is saved to my notes from its menu, and shows there', async () => {
    const { page, row } = await openWithMessage();
    await openMenu(page, row);
    await page.locator('.ctx-item', { hasText: 'Guardar en mis notas' }).click();
    const toast = page.locator('.toast', { hasText: 'Guardado en tus notas' });
    await toast.locator('button', { hasText: 'Abrir' }).click();
    await page.waitForURL((url) => url.pathname.startsWith('/c/') && !url.pathname.endsWith(conv));
    const saved = page.locator('.conv .msg', { hasText: 'pedir las pastillas' });
    await saved.waitFor();
    expect(await saved.locator('.fwd-tag').textContent()).toContain('Operaciones');
    // The notes do not offer to save what is already in them.
    await openMenu(page, saved);
    expect(await page.locator('.ctx-item', { hasText: 'Guardar en mis notas' }).count()).toBe(0);
    await page.context().close();
  });

  it("names its author with a button that opens the person's menu", async () => {
    const { page, row } = await openWithMessage();
    await row.locator('button.msg-author').click();
    await page.locator('.ctx-menu .ctx-item', { hasText: 'Enviar mensaje' }).waitFor();
    await page.context().close();
  });
});
