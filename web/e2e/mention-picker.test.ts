// The mention picker of the composer: when "@" opens it, who it offers and in what order, what a pick
// inserts and sends, the whole-mention delete, and outsiders.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { area, composerBrowser, ids, openChat, requestsTo, stored, toast, waitForMine } from './composer-support';
import { control } from './frame-support';
import { convs } from './support/conversations';

const browserOf = composerBrowser();
const picker = (page: Page) => page.locator('.mention-picker');
const rows = (page: Page) => page.locator('.mention-picker .mention-row').allTextContents();

async function group(memberIds: string[], adminIds = memberIds.slice(0, 1)) {
  const { id } = (await control('/__test/conversations', { name: 'Mesa comercial', memberIds, adminIds })) as { id: string };
  return id;
}

const typeIn = (page: Page, text: string) => area(page).pressSequentially(text);

describe('the mention picker', () => {
  it('opens after a space or "(" but not after a letter, offers "all" outside direct chats and ranks people by what they wrote', async () => {
    const chat = await group([ids.ana, ids.bruno, ids.carla]);
    await control(`/__test/conversations/${chat}/seed`, {
      messages: [ids.carla, ids.bruno, ids.carla, ids.carla].map((authorId, i) => ({ authorId, body: `mensaje ${i + 1}` })),
    });
    const page = await openChat(browserOf(), chat);
    await typeIn(page, 'correo x@');
    await expect.poll(() => area(page).inputValue()).toBe('correo x@');
    expect(await picker(page).count()).toBe(0);
    await area(page).fill('');
    await typeIn(page, 'ver (@');
    await picker(page).waitFor();
    expect(await rows(page)).toEqual([
      expect.stringContaining('Carla Mejía'),
      expect.stringContaining('Bruno Salazar'),
      expect.stringContaining('todos'),
    ]);
    await typeIn(page, 'ca');
    await expect.poll(() => rows(page)).toEqual([expect.stringContaining('Carla Mejía')]);
    await page.keyboard.press('Escape');
    await picker(page).waitFor({ state: 'detached' });
    await page.context().close();

    const direct = await openChat(browserOf(), convs.direct);
    await typeIn(direct, '@');
    await picker(direct).waitFor();
    expect(await rows(direct)).toEqual([expect.stringContaining('Bruno Salazar')]);
    await direct.context().close();
  });

  it('inserts the full name and a space, removes it whole with one Backspace, and sends one range for a person named twice', async () => {
    const chat = await group([ids.ana, ids.bruno, ids.carla]);
    const page = await openChat(browserOf(), chat);
    await typeIn(page, '@ca');
    await picker(page).waitFor();
    await page.keyboard.press('Enter');
    await expect.poll(() => area(page).inputValue()).toBe('@Carla Mejía ');
    // The mirror behind the text marks the mention over the same box as the text area.
    expect(await page.locator('.composer-marks mark.is-mention').allTextContents()).toEqual(['@Carla Mejía']);
    const [mirror, field] = await Promise.all([page.locator('.composer-marks').boundingBox(), area(page).boundingBox()]);
    expect(mirror).toEqual(field);
    await page.keyboard.press('Backspace');
    await expect.poll(() => area(page).inputValue()).toBe('');
    expect(await page.locator('.composer-marks').count()).toBe(0);

    await typeIn(page, '@ca');
    await page.locator('.mention-row', { hasText: 'Carla Mejía' }).dispatchEvent('mousedown');
    await typeIn(page, 'y otra vez @ca');
    await page.keyboard.press('Tab');
    await expect.poll(() => area(page).inputValue()).toBe('@Carla Mejía y otra vez @Carla Mejía ');
    await typeIn(page, 'y @to');
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('Enter');
    await expect.poll(() => area(page).inputValue()).toBe('@Carla Mejía y otra vez @Carla Mejía y @todos ');
    await page.keyboard.press('Enter');
    const [sent] = await waitForMine(chat);
    expect(sent.body).toBe('@Carla Mejía y otra vez @Carla Mejía y @todos');
    expect(sent.mentions).toEqual([
      { userId: ids.carla, start: 0, length: 12 },
      { userId: 'all', start: 39, length: 6 },
    ]);
    await page.context().close();
  });

  it('names an outsider as not in the chat, and lets a manager add them with history from now', async () => {
    const managed = await group([ids.ana, ids.bruno]);
    const page = await openChat(browserOf(), managed);
    await typeIn(page, 'hola @car');
    const outsider = page.locator('.mention-outsider');
    await outsider.waitFor();
    expect(await outsider.textContent()).toContain('Carla no está en este chat');
    await outsider.locator('button', { hasText: 'Añadir al chat' }).click();
    await toast(page, 'Enviado').waitFor();
    const [added] = await requestsTo('POST', `/api/v1/conversations/${managed}/members`);
    expect(added.body).toEqual({ userIds: [ids.carla], history: 'now' });
    await expect.poll(() => rows(page)).toEqual([expect.stringContaining('Carla Mejía')]);
    await page.context().close();

    const notMine = await group([ids.bruno, ids.ana]);
    const member = await openChat(browserOf(), notMine);
    await typeIn(member, '@car');
    await member.locator('.mention-outsider').waitFor();
    expect(await member.locator('.mention-outsider button').count()).toBe(0);
    await member.context().close();
  });

  it('asks a colleague outside the chat privately about the replied message, in a side chat with them picked', async () => {
    const chat = await group([ids.ana, ids.carla]);
    await control(`/__test/conversations/${chat}/seed`, { messages: [{ authorId: ids.carla, body: '¿Quién aprueba el descuento?' }] });
    const page = await openChat(browserOf(), chat);
    const [message] = await stored(chat);
    await page.locator(`#msg-${chat}-1`).hover();
    await page.locator(`#msg-${chat}-1 .msg-actions button[aria-label="Responder"]`).click();
    await typeIn(page, '@bru');
    const outsider = page.locator('.mention-outsider');
    await outsider.waitFor();
    await outsider.locator('button', { hasText: 'Preguntar en privado' }).click();
    const dialog = page.locator('.modal');
    await dialog.locator('.side-anchor-body', { hasText: '¿Quién aprueba el descuento?' }).waitFor();
    await dialog.locator('textarea').fill('¿Lo apruebas tú?');
    await dialog.locator('textarea').press('Enter');
    await expect.poll(async () => (await requestsTo('POST', `/api/v1/conversations/${chat}/side`)).map((r) => r.body)).toEqual([
      expect.objectContaining({ messageId: message.id, userIds: [ids.bruno], question: '¿Lo apruebas tú?' }),
    ]);
    await page.context().close();
  });
});
