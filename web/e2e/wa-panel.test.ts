// The chat panel of the WhatsApp screen in Chromium against the double: where it opens at two window
// widths, its settings changing the chat in the list, the conversation it feeds, a privacy event closing
// it, and another chat starting from nothing.
import type { Page } from 'playwright-core';
import { beforeEach, describe, expect, it } from 'vitest';
import { browser, withBrowser } from './support/browser';
import { double } from './support/double';
import { authControls, wa } from './support/session';
import { control, resetService, serviceUrl } from './frame-support';
import { box, ids, layoutPage } from './layout-support';
import { socketConnected } from './support/socket';

withBrowser();
beforeEach(() => resetService());

const service = () => double(serviceUrl());
const chatCard = (page: Page, jid: string) => page.locator(`.wa-chat-card[data-wa-chat="${wa.personal}:${jid}"]`);
const panel = (page: Page) => page.locator('.wa-panel');
const messagesPath = (jid: string) => `/api/v1/whatsapp/chats/${wa.personal}/${encodeURIComponent(jid)}/messages`;

async function patches(): Promise<unknown[]> {
  return (await service().requests('/api/v1/whatsapp/chats/')).filter((r) => r.method === 'PATCH').map((r) => r.body);
}

async function whatsAppPage(width = 1280, height = 800): Promise<Page> {
  const page = await layoutPage(browser, { width, height, path: '/whatsapp' });
  await chatCard(page, wa.chatBruno).waitFor();
  await service().clearRequests();
  return page;
}

async function openBruno(page: Page): Promise<void> {
  await chatCard(page, wa.chatBruno).locator('.wa-chat-open').click();
  await panel(page).locator('.wa-msg', { hasText: '¿Ya salió el camión?' }).waitFor();
}

describe('where the panel opens', () => {
  it('opens beside the list in a wide window', async () => {
    const page = await whatsAppPage(1280);
    await openBruno(page);
    const [list, aside] = [await box(page, '.wa-list'), await box(page, '.wa-panel')];
    expect(list.visible).toBe(true);
    expect(aside.x).toBeGreaterThanOrEqual(list.right);
    expect(await chatCard(page, wa.chatBruno).getAttribute('class')).toContain('is-active');
    expect(await panel(page).locator('.wa-panel-name').textContent()).toBe('Bruno Salazar');
  });

  it('takes the list’s place in a narrow window until it closes', async () => {
    const page = await whatsAppPage(1000);
    await openBruno(page);
    expect(await page.locator('.wa-list').isVisible()).toBe(false);
    await panel(page).getByRole('button', { name: 'Cerrar' }).click();
    await expect.poll(() => panel(page).count()).toBe(0);
    expect(await page.locator('.wa-list').isVisible()).toBe(true);
  });
});

describe('changing the chat from the panel', () => {
  it('sends a chosen category, shows it in the list, and offers to return to the suggested one', async () => {
    const page = await whatsAppPage();
    await openBruno(page);
    await panel(page).getByRole('combobox', { name: 'Categoría' }).selectOption('otros');
    await expect.poll(() => chatCard(page, wa.chatBruno).getByRole('combobox').inputValue()).toBe('otros');
    await panel(page).getByRole('button', { name: 'Volver a la categoría sugerida' }).click();
    await expect.poll(() => chatCard(page, wa.chatBruno).getByRole('combobox').inputValue()).toBe('trabajo');
    expect(await patches()).toEqual([{ category: 'otros' }, { category: null }]);
    expect(await panel(page).getByRole('button', { name: 'Volver a la categoría sugerida' }).count()).toBe(0);
  });

  it('sends each switch of the foot and then offers its opposite', async () => {
    const page = await whatsAppPage();
    await openBruno(page);
    const switches = [
      { press: '📌 Fijar en WhatsApp', then: 'Desfijar en WhatsApp', body: { pinned: true } },
      { press: 'Compartir con integraciones', then: 'Dejar de compartir con integraciones', body: { integrationsShared: true } },
      { press: 'Añadir a la lista de lectura', then: 'Quitar de la lista de lectura', body: { readingList: true } },
      { press: 'Ocultar', then: 'Mostrar de nuevo', body: { hidden: true } },
    ];
    const foot = panel(page).locator('.wa-panel-foot');
    for (const { press, then } of switches) {
      await foot.getByRole('button', { name: press, exact: true }).click();
      await foot.getByRole('button', { name: then, exact: true }).waitFor();
    }
    expect(await patches()).toEqual(switches.map((s) => s.body));
    // Hidden takes the chat out of the list; its panel stays open.
    await expect.poll(() => chatCard(page, wa.chatBruno).count()).toBe(0);
    expect(await panel(page).count()).toBe(1);
  });

  it('lists the place submenu under its button and moves the chat there', async () => {
    // Tall enough that the menu fits under the button.
    const page = await whatsAppPage(1280, 1400);
    await openBruno(page);
    const move = panel(page).getByRole('button', { name: '⤴ Llevar a tolmur ▾' });
    await move.click();
    const menu = page.locator('.ctx-menu').first();
    await menu.waitFor();
    const [button, opened] = [await move.boundingBox(), await menu.boundingBox()];
    expect(opened!.y).toBeGreaterThanOrEqual(button!.y + button!.height);
    expect(opened!.x).toBeCloseTo(button!.x, 0);
    expect(await menu.getByRole('menuitem').allTextContents()).toEqual(['✓A Chats · sugerido', 'A Grupos']);
    await menu.getByRole('menuitem', { name: /A Grupos/ }).click();
    await expect.poll(() => chatCard(page, wa.chatBruno).locator('.wa-tag-place').textContent()).toBe('⤴ Grupos');
    await move.click();
    expect(await page.locator('.ctx-menu').first().getByRole('menuitem').allTextContents()).toEqual(['★A Chats · sugerido', '✓A Grupos']);
  });

  it('links the chat to a conversation that may be posted in, and its hint opens that conversation', async () => {
    const page = await whatsAppPage();
    await openBruno(page);
    const link = panel(page).locator('.wa-panel-link');
    expect(await link.locator('p').textContent()).toContain('reenviado de WhatsApp');
    const choices = await link.locator('option').allTextContents();
    expect(choices[0]).toBe('Sin enlazar');
    expect(choices).toContain('Operaciones · Andes Logística');
    expect(choices.some((text) => text.includes('Bruno'))).toBe(false);
    await link.getByRole('combobox').selectOption(ids.convOps);
    const hint = link.getByRole('link', { name: 'Operaciones' });
    await hint.waitFor();
    expect(await patches()).toEqual([{ linkedConversationId: ids.convOps }]);
    expect(await chatCard(page, wa.chatBruno).locator('.wa-tag', { hasText: '⇄ tolmur' }).count()).toBe(1);
    await hint.click();
    await expect.poll(() => new URL(page.url()).pathname).toBe(`/c/${ids.convOps}`);
  });
});

describe('the panel’s life', () => {
  it('closes when the chat turns private', async () => {
    const page = await whatsAppPage();
    await openBruno(page);
    // The privacy event goes out on the socket: it must be connected to hear it.
    await socketConnected(page);
    // As the service does: the chat is private before the event says so, so the lists reloaded after it leave it out.
    await authControls(serviceUrl()).makeChatPrivate(wa.personal, wa.chatBruno);
    await control('/__test/whatsapp/privacy', { accountId: wa.personal, jids: [wa.chatBruno] });
    await expect.poll(() => panel(page).count()).toBe(0);
    await expect.poll(() => chatCard(page, wa.chatBruno).count()).toBe(0);
  });

  it('starts another chat with nothing of the one before', async () => {
    const page = await whatsAppPage();
    await openBruno(page);
    const held = (await control('/__test/scripts', { method: 'GET', path: messagesPath(wa.chatFamilia), hold: true })) as { id: string };
    await chatCard(page, wa.chatFamilia).locator('.wa-chat-open').click();
    await expect.poll(() => panel(page).locator('.wa-panel-name').textContent()).toBe('Familia Restrepo');
    expect(await panel(page).locator('.wa-loading').count()).toBe(1);
    expect(await panel(page).locator('.wa-msg').count()).toBe(0);
    expect(await panel(page).getByText('6 miembros').count()).toBe(1);
    await control(`/__test/scripts/${held.id}/release`, {});
    await panel(page).locator('.wa-msg', { hasText: 'Foto del almuerzo' }).waitFor();
    expect(await panel(page).locator('.wa-msg').allTextContents()).toHaveLength(1);
  });
});
