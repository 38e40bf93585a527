// Forwarding: the dialog's preview, targets and limit, what each target receives and the tag it shows,
// and the forms that carry a message to outside apps.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { control } from './frame-support';
import { openChat } from './composer-support';
import { clipboard, conv, ids, menuItem, messagesBrowser, openSeeded, pickMessages as pick, row, rowMenu, stored, toast } from './messages-support';

const browserOf = messagesBrowser();
const target = (page: Page, name: string) => page.locator('.modal .fwd-target', { hasText: name });

describe('forwarding inside the network', () => {
  it('sends per chat the comment and then the messages in order, never offers the source, and ticks at most ten', async () => {
    const file = (await control('/__test/attachments', { ownerId: ids.bruno, conversationId: conv, name: 'plan.pdf', contentType: 'application/pdf', size: 20 })) as { id: string };
    for (let i = 1; i <= 9; i++) await control('/__test/conversations', { name: `Equipo ${i}`, memberIds: [ids.ana, ids.bruno] });
    const page = await openSeeded(browserOf(), [{ body: 'uno', attachmentIds: [file.id] }, { authorId: ids.ana, body: 'dos' }, { body: 'tres' }]);
    const [first, second] = await stored(conv);
    await pick(page, [2, 1]);
    await page.locator('.sel-forward').click();
    const dialog = page.locator('.modal');
    await dialog.locator('h3', { hasText: 'Reenviar 2 mensajes' }).waitFor();
    expect(await dialog.locator('.fwd-line').allTextContents()).toEqual(['Bruno Salazar · uno', 'Ana Restrepo · dos']);
    expect(await target(page, 'Operaciones').count()).toBe(0);

    // Eleven chats to tick: the eleventh stays unticked.
    const all = dialog.locator('.fwd-target');
    expect(await all.count()).toBeGreaterThanOrEqual(11);
    for (let i = 0; i < 11; i++) await all.nth(i).click();
    expect(await dialog.locator('.fwd-target input:checked').count()).toBe(10);
    expect(await all.nth(10).locator('input').isChecked()).toBe(false);
    for (let i = 0; i < 10; i++) await all.nth(i).click();
    expect(await dialog.locator('.fwd-target input:checked').count()).toBe(0);

    await dialog.locator('input[type=search]').fill('despachos');
    await target(page, 'Despachos al puerto').click();
    await dialog.locator('input[type=search]').fill('');
    await target(page, 'Bruno Salazar').click();
    await dialog.locator('textarea').fill('mirad esto');
    await dialog.locator('.fwd-send', { hasText: 'Reenviar a 2' }).click();
    await toast(page, 'Reenviado a 2 conversaciones').waitFor();
    expect(await page.locator('.modal').count()).toBe(0);
    await page.locator('.sel-bar').waitFor({ state: 'detached' });

    for (const chat of [ids.convPuerto, ids.convDirect]) {
      await expect.poll(async () => (await stored(chat)).filter((m) => m.clientMessageId).length).toBe(3);
      const sent = (await stored(chat)).filter((m) => m.clientMessageId);
      expect(sent.map((m) => m.body)).toEqual(['mirad esto', 'uno', 'dos']);
      expect(sent[0].forwarded).toBeNull();
      expect(sent[1].forwarded).toEqual({ source: 'brondix', author: 'Bruno Salazar', sentAt: first.createdAt, fromConversationId: conv });
      expect(sent[2].forwarded).toEqual({ source: 'brondix', author: 'Ana Restrepo', sentAt: second.createdAt, fromConversationId: conv });
      expect(sent[1].attachments?.map((a) => a.name)).toEqual(['plan.pdf']);
    }

    const received = await openChat(browserOf(), ids.convDirect);
    const seq = (await stored(ids.convDirect)).find((m) => m.body === 'uno')!.seq;
    const tag = received.locator(`${row(seq, ids.convDirect)} .fwd-tag`);
    expect(await tag.textContent()).toMatch(/^↪ Reenviado de Operaciones · \d{1,2} de /);
    await received.context().close();
    await page.context().close();
  });
});

describe('forwarding outside', () => {
  it('opens WhatsApp without opener, copies the Slack form and points the page at a mailto address', async () => {
    const page = await openSeeded(browserOf(), [{ body: 'linea 1\nlinea 2' }]);
    await page.evaluate(() => {
      const w = window as unknown as { opened: unknown[] };
      w.opened = [];
      window.open = (...args: unknown[]) => {
        w.opened.push(args);
        return null;
      };
    });
    const link = `${new URL(page.url()).origin}/c/${conv}?m=1`;
    const forward = async (item: string) => {
      await rowMenu(page, 1);
      await page.locator('.ctx-item', { has: page.locator('.grow', { hasText: /^Reenviar$/ }) }).hover();
      await menuItem(page, item).click();
    };
    await forward('A WhatsApp');
    const [[address, name, features]] = (await page.evaluate(() => (window as unknown as { opened: string[][] }).opened)) as string[][];
    expect([name, features]).toEqual(['_blank', 'noopener,noreferrer']);
    const text = `Bruno Salazar: linea 1\nlinea 2\n\n— Operaciones · tolmur\n${link}`;
    expect(address).toBe(`https://wa.me/?text=${encodeURIComponent(text)}`);

    await forward('Copiar para Slack');
    await toast(page, 'Copiado para pegar en Slack').waitFor();
    expect(await clipboard(page)).toBe(`>linea 1\n>linea 2\n— *Bruno Salazar* · Operaciones · <${link}|tolmur>`);

    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Page.enable');
    const asked = new Promise<string>((resolve) => cdp.on('Page.frameRequestedNavigation', (event: { url: string }) => resolve(event.url)));
    await forward('Por correo');
    expect(await asked).toBe(`mailto:?subject=${encodeURIComponent('Operaciones · tolmur')}&body=${encodeURIComponent(text)}`);
    await page.context().close();
  });
});
