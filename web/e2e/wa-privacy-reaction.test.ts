// What the page closes when WhatsApp privacy changes, in Chromium against the double's socket: grid panes
// of the chats named (or of the whole account on a reset), and an open WhatsApp menu of that account;
// everything of other chats and accounts stays.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { control } from './frame-support';
import { gridBrowser, gridPage, shownPanes } from './grid-support';
import { ids, layoutPage } from './layout-support';
import { pushMessages, seedCount } from './conversation-support';
import { wa } from './support/session';
import { socketConnected } from './support/socket';

const browserOf = gridBrowser();
const privacy = (body: Record<string, unknown>) => control('/__test/whatsapp/privacy', body);
const pane = (accountId: string, jid: string) => `wa:${accountId}:${jid}`;

describe('a privacy change', () => {
  it('closes the panes of the chats it names, and on a reset every pane of that account only', async () => {
    const bruno = pane(wa.personal, wa.chatBruno);
    const familia = pane(wa.personal, wa.chatFamilia);
    const cliente = pane(wa.business, wa.chatCliente);
    const page = await gridPage(browserOf(), '/cuadricula', { 'tolmur:split': [bruno, familia, cliente] });
    await expect.poll(() => shownPanes(page)).toEqual([bruno, familia, cliente]);
    await socketConnected(page);
    await privacy({ accountId: wa.personal, jids: [wa.chatBruno] });
    await expect.poll(() => shownPanes(page)).toEqual([familia, cliente]);
    await privacy({ accountId: wa.personal, reset: true });
    await expect.poll(() => shownPanes(page)).toEqual([cliente]);
    await page.context().close();
  });

  it("closes an open WhatsApp menu of that account, and leaves it for another account's change", async () => {
    await seedCount(ids.convOps, 1, 1);
    const page: Page = await layoutPage(browserOf(), { path: `/whatsapp/${wa.personal}/${encodeURIComponent(wa.chatBruno)}` });
    await page.locator('.qx-side-toggle').first().click();
    const menu = page.locator('.ctx-menu');
    await page.locator('.qx-side .qx-side-menu').click();
    await menu.waitFor();
    await socketConnected(page);
    await privacy({ accountId: wa.business, reset: true });
    await privacy({ accountId: wa.personal, jids: [wa.chatFamilia] });
    await privacy({ accountId: wa.business, jids: [wa.chatCliente] });
    // A message after them on the same socket: once it shows, the page has taken the three changes.
    await pushMessages(ids.convOps, 1);
    await page.locator(`.chat-sidebar .side-conv.unread[href="/c/${ids.convOps}"]`).waitFor();
    await expect(menu.count()).resolves.toBe(1);
    await privacy({ accountId: wa.personal, reset: true });
    await menu.waitFor({ state: 'detached' });
    await page.context().close();
  });
});
