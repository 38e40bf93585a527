// What the user does to messages: the action bar, inline edits seen live elsewhere, deletes behind a
// confirmation, selections that copy and delete, pins and their dialog, and the conversation menu.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { control } from './frame-support';
import { openChat } from './composer-support';
import {
  answerDialog, clipboard, conv, ids, jump, menuItem, messagesBrowser, openSeeded, pickMessages as pick, requestsTo, row, rowMenu, seedMessages, service, stored, toast, waitForRequests,
} from './messages-support';
import { openChatOptions } from './head-support';

const browserOf = messagesBrowser();
const area = (page: Page) => page.locator('.composer textarea');
const visibility = (page: Page, seq: number) => page.locator(`${row(seq)} > .msg-actions`).evaluate((el) => getComputedStyle(el).visibility);
const mention = { userId: ids.bruno, start: 5, length: 14 };

describe('the action bar', () => {
  it('shows after the pointer rests on a row and at once with the keyboard focus', async () => {
    const page = await openSeeded(browserOf(), [{ body: 'uno' }, { body: 'dos' }]);
    expect(await visibility(page, 1)).toBe('hidden');
    await page.locator(row(1)).hover();
    expect(await page.locator(`${row(1)} > .msg-actions`).evaluate((el) => getComputedStyle(el).transitionDelay)).toBe('0.35s');
    await expect.poll(() => visibility(page, 1)).toBe('visible');
    await page.mouse.move(0, 0);
    await page.locator(row(2)).focus();
    expect(await visibility(page, 2)).toBe('visible');
    await page.locator(`${row(2)} .msg-actions button[aria-label="Copiar"]`).click();
    await toast(page, 'Copiado').waitFor();
    expect(await clipboard(page)).toBe('dos');
    // The bar's picker opens below its button, kept 8 px inside the window.
    const add = page.locator(`${row(2)} .msg-actions button[aria-label="Añadir reacción"]`);
    const button = await add.evaluate((el) => el.getBoundingClientRect().toJSON() as DOMRect);
    await add.click();
    const picker = page.locator('.emoji-picker');
    await expect.poll(() => picker.evaluate((el) => getComputedStyle(el).visibility)).toBe('visible');
    const shown = await picker.evaluate((el) => ({ ...el.getBoundingClientRect().toJSON(), room: innerWidth - 8 - el.getBoundingClientRect().width }) as DOMRect & { room: number });
    expect(shown.left).toBeCloseTo(Math.min(button.left, shown.room), 0);
    expect(shown.top).toBeCloseTo(button.bottom + 4, 0);
    await page.context().close();
  });
});

describe('editing and deleting', () => {
  it('edits my last text from an empty composer, sends only a change, and a second tab sees it', async () => {
    const page = await openSeeded(browserOf(), [{ authorId: ids.ana, body: 'hola @Bruno Salazar', mentions: [mention] }, { body: 'otro' }]);
    const other = await openChat(browserOf(), conv);
    await other.locator(row(1)).waitFor();
    const editor = page.locator(`${row(1)} .msg-editor textarea`);

    await area(page).focus();
    await area(page).press('ArrowUp');
    expect(await editor.inputValue()).toBe('hola @Bruno Salazar');
    expect(await page.locator(`${row(1)} .msg-editor`).textContent()).toContain('Esc para cancelar · Enter para guardar');
    await editor.press('Escape');
    await editor.waitFor({ state: 'detached' });
    await area(page).press('ArrowUp');
    await editor.press('Enter');
    await editor.waitFor({ state: 'detached' });
    expect(await requestsTo('PATCH', '/api/v1/messages/')).toEqual([]);

    await area(page).press('ArrowUp');
    await editor.fill('ya @Bruno Salazar');
    await editor.press('Enter');
    const [patch] = await waitForRequests('PATCH', '/api/v1/messages/', 1);
    expect(patch.body).toEqual({ body: 'ya @Bruno Salazar', mentions: [{ userId: ids.bruno, start: 3, length: 14 }], refs: [] });
    await other.locator(`${row(1)} .msg-edited`, { hasText: '(editado)' }).waitFor();
    expect(await other.locator(`${row(1)} .mention`).textContent()).toBe('@Bruno Salazar');
    await other.context().close();
    await page.context().close();
  });

  it('cannot save an edit over 8000 characters, and an edit refused keeps the row', async () => {
    const page = await openSeeded(browserOf(), [{ authorId: ids.ana, body: 'corto' }]);
    await area(page).focus();
    await area(page).press('ArrowUp');
    const editor = page.locator(`${row(1)} .msg-editor textarea`);
    await editor.fill('x'.repeat(8001));
    expect(await page.locator(`${row(1)} .msg-editor button`, { hasText: 'Guardar' }).isDisabled()).toBe(true);
    await editor.press('Enter');
    await service().script({ method: 'PATCH', path: '/api/v1/messages/*', status: 500, error: { code: 'internal' } });
    await editor.fill('largo');
    await editor.press('Enter');
    await waitForRequests('PATCH', '/api/v1/messages/', 1);
    await page.locator('.toast').first().waitFor();
    expect(await page.locator(`${row(1)} .msg-body`).textContent()).toBe('corto');
    await page.context().close();
  });

  it('asks before deleting: a dismissed question sends nothing, an accepted one shows the row deleted', async () => {
    const page = await openSeeded(browserOf(), [{ authorId: ids.ana, body: 'para borrar' }]);
    await rowMenu(page, 1);
    const dismissed = answerDialog(page, false);
    await menuItem(page, 'Eliminar').click();
    expect(await dismissed).toBe('¿Eliminar este mensaje? Se verá como «Mensaje eliminado».');
    expect(await requestsTo('DELETE', '/api/v1/messages/')).toEqual([]);
    await rowMenu(page, 1);
    const accepted = answerDialog(page, true);
    await menuItem(page, 'Eliminar').click();
    await accepted;
    await page.locator(`${row(1)} .msg-body`, { hasText: 'Mensaje eliminado' }).waitFor();
    expect(await requestsTo('DELETE', '/api/v1/messages/')).toHaveLength(1);
    await page.context().close();
  });
});

describe('selection', () => {
  it('deletes only mine after naming what stays, and copies author and time blocks', async () => {
    const page = await openSeeded(browserOf(), [{ body: 'de Bruno 1' }, { authorId: ids.ana, body: 'mío' }, { body: 'de Bruno 2' }]);
    await pick(page, [1, 2, 3]);
    await page.locator('.sel-copy').click();
    await toast(page, 'Mensajes copiados: 3').waitFor();
    const blocks = (await clipboard(page)).split('\n\n');
    expect(blocks.map((b) => b.replace(/ · .*\n/, ' · T\n'))).toEqual(['Bruno Salazar · T\nde Bruno 1', 'Ana Restrepo · T\nmío', 'Bruno Salazar · T\nde Bruno 2']);
    expect(blocks[0]).toMatch(/^Bruno Salazar · \d{1,2} de \S+,? \d{2}:\d{2}/);

    const question = answerDialog(page, true);
    await page.locator('.sel-delete').click();
    expect(await question).toBe(
      '¿Eliminar este mensaje? Se verá como «Mensaje eliminado».\n\nSolo puedes eliminar los tuyos: se eliminan 1 y quedan 2 de otras personas.',
    );
    await page.locator(`${row(2)} .msg-body`, { hasText: 'Mensaje eliminado' }).waitFor();
    expect(await requestsTo('DELETE', '/api/v1/messages/')).toHaveLength(1);
    await page.locator('.sel-bar').waitFor({ state: 'detached' });
    await page.context().close();
  });

  it('stops a delete of three at the second one\u2019s failure and leaves the third; Escape clears a selection', async () => {
    const page = await openSeeded(browserOf(), [1, 2, 3].map((n) => ({ authorId: ids.ana, body: `mío ${n}` })));
    const [, second, third] = await stored(conv);
    await service().script({ method: 'DELETE', path: `/api/v1/messages/${second.id}`, status: 500, error: { code: 'internal', message: 'falló' } });
    await pick(page, [1, 2, 3]);
    const question = answerDialog(page, true);
    await page.locator('.sel-delete').click();
    expect(await question).toBe('¿Eliminar 3 mensajes? Se verán como «Mensaje eliminado».');
    await toast(page, /^Se eliminaron 1 de 3\. /).waitFor();
    expect((await requestsTo('DELETE', '/api/v1/messages/')).map((r) => r.url.split('/').pop())).toEqual([(await stored(conv))[0].id, second.id]);
    expect((await stored(conv)).find((m) => m.id === third.id)?.deletedAt).toBeFalsy();

    await pick(page, [3]);
    await page.keyboard.press('Escape');
    await page.locator('.sel-bar').waitFor({ state: 'detached' });
    await page.context().close();
  });
});

describe('pins and the conversation menu', () => {
  it('pins a message, marks its row and jumps to it from the pins dialog', async () => {
    const page = await openSeeded(browserOf(), [{ body: 'fijame' }, ...Array.from({ length: 40 }, (_, i) => ({ body: `relleno ${i}` }))]);
    await jump(page, 1);
    await rowMenu(page, 1);
    await menuItem(page, 'Fijar mensaje').click();
    await toast(page, 'Mensaje fijado').waitFor();
    expect(await requestsTo('POST', '/api/v1/messages/')).toHaveLength(1);
    await page.locator(`${row(1)}.is-pinned .msg-meta`, { hasText: '📌' }).waitFor();
    await page.evaluate(() => document.querySelector('.conv-list')!.scrollTo(0, 1e6));
    await page.locator('.hbar-pins').click();
    await page.locator('.modal .pins-row', { hasText: 'fijame' }).click();
    await page.locator(`${row(1)}.is-highlight`).waitFor();
    expect(await page.locator('.modal').count()).toBe(0);
    await page.context().close();
  });

  it('marks a chat read when only a thread is unread, marks it unread, and leaves after asking', async () => {
    await control(`/__test/conversations/${ids.convOpsThread}/seed`, { messages: [1, 2, 3].map((n) => ({ authorId: ids.bruno, body: `hilo ${n}` })), reads: { [ids.ana]: 1 } });
    const page = await openSeeded(browserOf(), [{ body: 'leído' }]);
    const menu = async () => {
      await (await openChatOptions(page)).locator('.conv-menu').click();
      await page.locator('.ctx-menu').waitFor();
    };
    await menu();
    await menuItem(page, 'Marcar como leído').click();
    await waitForRequests('POST', `/api/v1/conversations/${conv}/read-tree`, 1);
    await toast(page, 'Marcado como leído').waitFor();
    await menu();
    await menuItem(page, 'Marcar como no leído').click();
    await waitForRequests('POST', `/api/v1/conversations/${conv}/unread`, 1);

    await menu();
    const question = answerDialog(page, true);
    await menuItem(page, 'Salir del grupo').click();
    expect(await question).toBe('¿Salir de este grupo?');
    await waitForRequests('DELETE', `/api/v1/conversations/${conv}/members/${ids.ana}`, 1);
    await expect.poll(() => new URL(page.url()).pathname).toBe('/');
    await page.context().close();
  });

  it('copies the message address and reads it back as a jump', async () => {
    const page = await openSeeded(browserOf(), [{ body: 'enlázame' }, { body: 'otro' }]);
    await rowMenu(page, 1);
    await menuItem(page, 'Copiar enlace').click();
    await toast(page, 'Enlace copiado · solo abre para quien tiene acceso').waitFor();
    const link = await clipboard(page);
    expect(link).toBe(`${new URL(page.url()).origin}/c/${conv}?m=1`);
    await seedMessages([{ body: 'enlázame' }, { body: 'otro' }]);
    await page.goto(link);
    await page.locator(`${row(1)}.is-highlight`).waitFor();
    await page.context().close();
  });
});

describe('marking unread in the open view', () => {
  it('mark unread from a message stays unread in the open view', async () => {
    const page = await openSeeded(browserOf(), [{ body: 'uno' }, { body: 'dos' }, { body: 'tres' }]);
    const readPath = `/api/v1/conversations/${conv}/read`;
    const pill = page.locator(`.side-conv[href="/c/${conv}"] .conv-counters .pill:not(.is-mention)`);
    const pillText = async () => ((await pill.count()) > 0 ? pill.first().textContent() : null);
    const frames = () => page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));

    await rowMenu(page, 2);
    await menuItem(page, 'Marcar como no leído desde aquí').click();
    await toast(page, 'Marcado como no leído').waitFor();
    await expect.poll(pillText).toBe('2');

    // A new message followed at the bottom and the window's focus read nothing the user marked.
    await control(`/__test/conversations/${conv}/events`, { authorId: ids.bruno, count: 1 });
    await page.locator(row(4)).waitFor();
    await page.evaluate(() => window.dispatchEvent(new Event('focus')));
    await frames();
    await expect.poll(pillText).toBe('3');
    await frames();
    expect(await pillText()).toBe('3');
    expect(await requestsTo('POST', readPath)).toEqual([]);
    expect(await page.locator(`${row(2)}, ${row(3)}, ${row(4)}`).count()).toBe(3);

    // The user's own move in the list reads again.
    await page.locator('.conv-list').hover();
    await page.mouse.wheel(0, 100);
    await expect.poll(pillText).toBe(null);
    expect((await waitForRequests('POST', readPath, 1)).map((r) => r.body)).toEqual([{ seq: 4 }]);
    await page.context().close();
  });
});
