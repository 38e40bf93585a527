// The new chat dialog against the double: my notes, a chat of several people made with the keys, a
// group inside a space, and a refused creation that leaves the dialog open.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { asAna, composerBrowser, requestsTo, service, toast } from './composer-support';
import { pagePath } from './frame-support';
import { ids, layoutPage, overrideBootstrap } from './layout-support';
import { WS_PUERTO } from './membership-support';

const browserOf = composerBrowser();
const dialog = (page: Page) => page.locator('.modal[role="dialog"]');
const search = (page: Page) => dialog(page).locator('.compose-input');
const createButton = (page: Page) => dialog(page).locator('[data-create]');

async function openDialog(page: Page) {
  await page.keyboard.press('Control+k');
  await search(page).waitFor();
  await service().clearRequests();
}

/** The id of the conversation the page moved to. */
async function openedConversation(page: Page): Promise<string> {
  await expect.poll(() => pagePath(page)).toMatch(/^\/c\/[^/]+$/);
  await dialog(page).waitFor({ state: 'detached' });
  return pagePath(page).slice('/c/'.length);
}

/** The members of a conversation as the service hands it to Ana. */
async function membersOf(id: string) {
  const bootstrap = (await asAna('GET', '/api/v1/bootstrap')) as { conversations: { id: string; memberIds: string[] }[] };
  return bootstrap.conversations.find((c) => c.id === id)?.memberIds ?? null;
}
const title = (page: Page) => expect.poll(() => page.locator('.conv-head .conv-title').first().textContent());

describe('the new chat dialog', () => {
  it('with only me selected, Enter opens my notes chat', async () => {
    const page = await layoutPage(browserOf());
    await openDialog(page);
    await dialog(page).locator(`[data-person="${ids.ana}"]`).click();
    expect(await dialog(page).locator('[data-chip] .compose-chip-name').allTextContents()).toEqual(['Ana']);
    expect(await createButton(page).textContent()).toBe('Abrir chat con Tú');
    await search(page).press('Enter');
    const id = await openedConversation(page);
    expect((await requestsTo('POST', '/api/v1/me/notes')).length).toBe(1);
    expect(await requestsTo('POST', '/api/v1/chats')).toEqual([]);
    expect(await membersOf(id)).toEqual([ids.ana]);
    await title(page).toBe('Tú');
    await page.context().close();
  });

  it('picks people with the keys and makes an unnamed chat of two titled by first names', async () => {
    const page = await layoutPage(browserOf());
    await openDialog(page);
    // "carla" finds the chat she is in first, then her: the arrow moves to her, Enter picks her.
    await search(page).fill('carla');
    expect(await dialog(page).locator('.compose-row.is-active').getAttribute('data-conversation')).toBe(ids.convPuerto);
    await search(page).press('ArrowDown');
    await search(page).press('ArrowDown');
    expect(await dialog(page).locator('.compose-row.is-active').getAttribute('data-person')).toBe(ids.carla);
    await search(page).press('Enter');
    expect(await search(page).inputValue()).toBe('');
    // With someone chosen, Enter over a query still picks the marked person; Backspace in the empty field drops the last one.
    await search(page).fill('bru');
    await search(page).press('Enter');
    expect(await dialog(page).locator('[data-chip]').evaluateAll((els) => els.map((e) => e.getAttribute('data-chip')))).toEqual([ids.carla, ids.bruno]);
    await search(page).press('Backspace');
    expect(await dialog(page).locator('[data-chip]').count()).toBe(1);
    await search(page).fill('bru');
    await search(page).press('Enter');
    expect(await dialog(page).getByText('Chat entre 2 empresas').count()).toBe(1);
    expect(await createButton(page).textContent()).toBe('Crear chat de 3');

    // The service takes names of 2 to 120 characters: one keeps the button off.
    const name = dialog(page).locator('input[placeholder="Nombre del chat (opcional)"]');
    await name.fill('X');
    expect(await createButton(page).isDisabled()).toBe(true);
    await name.fill('');
    await search(page).fill('di');
    await search(page).press('Control+Enter');
    const id = await openedConversation(page);

    const [created] = await requestsTo('POST', '/api/v1/chats');
    expect(created!.body).toEqual({ userIds: [ids.carla, ids.bruno] });
    const calls = (await service().requests('/api/v1/')).map((r) => `${r.method} ${new URL(r.url, 'http://x').pathname}`);
    expect(calls.indexOf('GET /api/v1/bootstrap')).toBeGreaterThan(calls.indexOf('POST /api/v1/chats'));
    expect(await membersOf(id)).toEqual([ids.ana, ids.carla, ids.bruno]);
    await title(page).toBe('Carla, Bruno');
    await page.context().close();
  });

  it('makes a group inside a space with the members chosen among its people', async () => {
    const page = await layoutPage(browserOf());
    await openDialog(page);
    await dialog(page).locator('button', { hasText: 'Grupo en un espacio' }).click();
    await dialog(page).locator('h3', { hasText: 'Grupo en un espacio' }).waitFor();
    await dialog(page).locator(`input[type=radio][value="${WS_PUERTO}"]`).check();
    const members = () => dialog(page).locator('[data-member]').evaluateAll((els) => els.map((e) => e.getAttribute('data-member')));
    expect(await members()).toEqual([ids.bruno, ids.carla]);
    // Only my company: the other company's people are not offered.
    await dialog(page).getByText('Solo mi empresa').click();
    expect(await members()).toEqual([ids.bruno]);
    await dialog(page).getByText('Solo mi empresa').click();

    await dialog(page).locator(`[data-member="${ids.carla}"] input`).check();
    await dialog(page).locator(`[data-member="${ids.bruno}"] input`).check();
    await dialog(page).getByText('Grupo directivo').click();
    const name = dialog(page).locator('input[required]');
    const create = dialog(page).locator('button', { hasText: 'Crear grupo' });
    await name.fill('C');
    expect(await create.isDisabled()).toBe(true);
    await name.fill('Cargue nocturno');
    await create.click();
    const id = await openedConversation(page);
    const [request] = await requestsTo('POST', `/api/v1/workspaces/${WS_PUERTO}/conversations`);
    expect(request!.body).toEqual({ name: 'Cargue nocturno', kind: 'group', level: 'directivo', memberIds: [ids.carla, ids.bruno] });
    expect(await membersOf(id)).toEqual([ids.ana, ids.carla, ids.bruno]);
    await title(page).toBe('Cargue nocturno');
    await page.context().close();
  });

  it('keeps the dialog and its choices when the service refuses the chat, and says why', async () => {
    const page = await layoutPage(browserOf());
    await openDialog(page);
    await service().script({ method: 'POST', path: '/api/v1/chats', status: 403, error: { code: 'forbidden', message: 'No puedes escribirle a esta persona' } });
    for (const id of [ids.bruno, ids.carla]) await dialog(page).locator(`[data-person="${id}"]`).click();
    await createButton(page).click();
    await dialog(page).locator('.error').waitFor();
    await toast(page, (await dialog(page).locator('.error').textContent())!).waitFor();
    expect(await dialog(page).locator('[data-chip]').count()).toBe(2);
    expect(await createButton(page).isDisabled()).toBe(false);
    expect(pagePath(page)).toBe('/');
    await page.context().close();
  });

  it('draws a long directory a page at a time, more at the end of the list and wherever the arrows go', async () => {
    const { people } = (await asAna('GET', '/api/v1/bootstrap')) as { people: { id: string }[] };
    const extra = Array.from({ length: 120 }, (_, i) => ({ id: `extra-${String(i).padStart(3, '0')}`, name: `Zoe ${String(i).padStart(3, '0')}`, kind: 'human', orgId: null, guest: true }));
    await overrideBootstrap({ fields: { people: [...people, ...extra] } });
    const page = await layoutPage(browserOf());
    await openDialog(page);
    await search(page).fill('zoe');
    const drawn = () => dialog(page).locator('[data-person^="extra-"]').count();
    await expect.poll(drawn).toBeLessThan(120);
    const first = await drawn();
    for (let i = 0; i < first + 2; i++) await search(page).press('ArrowDown');
    const active = dialog(page).locator('.compose-row.is-active');
    expect(await active.getAttribute('data-person')).toBe(`extra-${String(first + 2).padStart(3, '0')}`);
    // Scrolled into the list's view.
    const [row, list] = [await active.boundingBox(), await dialog(page).locator('.compose-list').boundingBox()];
    expect(row!.y).toBeGreaterThanOrEqual(list!.y - 1);
    expect(row!.y + row!.height).toBeLessThanOrEqual(list!.y + list!.height + 1);
    await dialog(page).locator('.compose-list').evaluate((list) => list.scrollTo(0, list.scrollHeight));
    await expect.poll(drawn).toBeGreaterThan(first + 3);
    await page.context().close();
  });
});
