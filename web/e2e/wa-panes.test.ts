// The WhatsApp chats pane in Chromium against the double: when it loads, how later pages merge, the
// keyboard on its rows, its failure, a hidden side that loads nothing, and a chat that turns private.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { installStoppedClock } from './support/clock';
import { control, serviceUrl } from './frame-support';
import { gridBrowser, gridPage } from './grid-support';
import { ids, layoutPage, overrideBootstrap, storedAtStart } from './layout-support';
import { service } from './mail-support';
import { pushMessages } from './conversation-support';
import { authControls, wa } from './support/session';
import { socketConnected } from './support/socket';

const browserOf = gridBrowser();
const pane = (page: Page) => page.locator('.split-cell[data-pane="wachats:"]');
const rowNames = (scope: ReturnType<Page['locator']>) => scope.locator('.wa-pane-row .wa-pane-name').allTextContents();
const rowOf = (scope: ReturnType<Page['locator']>, name: string) => scope.locator('.wa-pane-row', { hasText: name });
/** The queries of the chat list requests sent since the log was last emptied. */
const chatQueries = async () =>
  (await service().requests('/api/v1/whatsapp/chats?')).filter((r) => r.method === 'GET').map((r) => Object.fromEntries(new URL(r.url, 'http://x').searchParams));

async function chatsPane(): Promise<Page> {
  const page = await gridPage(browserOf(), '/cuadricula', { 'tolmur:split': ['wachats:'] });
  await rowOf(pane(page), 'Bruno Salazar').waitFor();
  return page;
}

const at = (minute: number) => new Date(Date.UTC(2026, 11, 16, 10, minute)).toISOString();
const listed = (jid: string, name: string, minute: number, lastPreview = '') => ({ accountId: wa.personal, jid: `${jid}@s.whatsapp.net`, name, lastMessageAt: at(minute), lastPreview });

describe('the chats pane', () => {
  it('loads 250 ms after the last key of a search, and 120 ms after the groups switch', async () => {
    const page = await chatsPane();
    // The socket's first connection reloads the lists once; what is typed comes after it.
    await socketConnected(page);
    await installStoppedClock(page);
    await service().clearRequests();
    const searched = async () => (await chatQueries()).filter((q) => 'q' in q);
    const grouped = async () => (await chatQueries()).filter((q) => 'groups' in q);
    await pane(page).getByRole('searchbox', { name: 'Buscar chat de WhatsApp' }).pressSequentially('br');
    await page.clock.runFor(200);
    await pane(page).getByRole('searchbox').pressSequentially('u');
    await page.clock.runFor(249);
    expect(await searched()).toEqual([]);
    await page.clock.runFor(1);
    await expect.poll(searched).toEqual([{ limit: '80', q: 'bru' }]);

    await pane(page).getByRole('searchbox').fill('');
    await page.clock.runFor(120);
    await pane(page).getByRole('button', { name: 'Solo grupos' }).click();
    await page.clock.runFor(119);
    expect(await grouped()).toEqual([]);
    await page.clock.runFor(1);
    await expect.poll(grouped).toEqual([{ limit: '80', groups: '1' }]);
    await expect.poll(() => rowNames(pane(page))).toEqual(['Familia Restrepo']);
    await page.context().close();
  });

  it('keeps one entry of a chat a later page repeats, the later one, in its sorted place', async () => {
    const first = [listed('1', 'Ana Gómez', 50), listed('2', 'Bruno Ríos', 40), listed('3', 'Carla Peña', 30)];
    const second = [listed('2', 'Bruno Ríos', 55, 'otra vez'), listed('4', 'Diego Mar', 20)];
    await service().script({ method: 'GET', path: '/api/v1/whatsapp/chats?limit=80', times: 10, status: 200, body: { chats: first, next: '3' } });
    await service().script({ method: 'GET', path: '/api/v1/whatsapp/chats?limit=80&cursor=3', status: 200, body: { chats: second, next: null } });
    // The sidebar side opens after the socket's first connection, whose reload would start the list over.
    const page = await layoutPage(browserOf());
    await socketConnected(page);
    await page.locator('.rail .rail-item', { hasText: 'WhatsApp' }).click();
    const side = page.locator('#provider-sidebar-whatsapp');
    await expect.poll(() => rowNames(side)).toEqual(['Ana Gómez', 'Bruno Ríos', 'Carla Peña']);
    await side.getByRole('button', { name: 'Cargar más' }).click();
    await expect.poll(() => rowNames(side)).toEqual(['Bruno Ríos', 'Ana Gómez', 'Carla Peña', 'Diego Mar']);
    await expect(rowOf(side, 'Bruno Ríos').locator('.wa-pane-preview').textContent()).resolves.toBe('otra vez');
    await expect(side.getByRole('button', { name: 'Cargar más' }).count()).resolves.toBe(0);
    await page.context().close();
  });

  it('opens a row on Enter or Space on the row itself, and a key on its pin button only pins', async () => {
    const page = await chatsPane();
    const bar = pane(page).locator('.wa-pane-open .wa-pane-bar').first();
    for (const key of ['Enter', ' ']) {
      await rowOf(pane(page), 'Bruno Salazar').focus();
      await page.keyboard.press(key);
      await expect.poll(() => bar.innerText()).toContain('Bruno Salazar');
      await expect(pane(page).locator('.pane-head .pane-title').innerText()).resolves.toBe('WhatsApp\nBruno Salazar');
      await bar.getByRole('button', { name: '‹ Chats' }).click();
    }
    await service().clearRequests();
    await pane(page).getByRole('button', { name: 'Fijar conversación: Familia Restrepo', exact: true }).focus();
    await page.keyboard.press('Enter');
    await pane(page).getByRole('button', { name: 'Desfijar conversación: Familia Restrepo', exact: true }).waitFor();
    expect(await rowNames(pane(page))).toEqual(['📌 Familia Restrepo', 'Bruno Salazar', 'Empaques SAS', 'Textiles del Norte']);
    expect((await service().requests('/api/v1/whatsapp/chats/')).filter((r) => r.method === 'PATCH').map((r) => r.body)).toEqual([{ pinned: true }]);
    await expect(pane(page).locator('.wa-pane-open').count()).resolves.toBe(0);
    await page.context().close();
  });

  it('shows a failed list with a retry link that loads it again', async () => {
    await service().script({ method: 'GET', path: '/api/v1/whatsapp/chats?limit=80', times: 50, status: 503, error: { code: 'unavailable', message: 'WhatsApp no responde' } });
    const page = await gridPage(browserOf(), '/cuadricula', { 'tolmur:split': ['wachats:'] });
    const alert = pane(page).getByRole('alert');
    await expect.poll(() => alert.innerText()).toContain('WhatsApp no responde');
    await service().clearScripts();
    await alert.getByRole('button', { name: 'Reintentar' }).click();
    await rowOf(pane(page), 'Bruno Salazar').waitFor();
    await expect(alert.count()).resolves.toBe(0);
    await page.context().close();
  });

  it('drops a chat that turns private from its list, and closes it when it was open', async () => {
    const page = await chatsPane();
    await socketConnected(page);
    await rowOf(pane(page), 'Bruno Salazar').click();
    await pane(page).locator('.wa-pane-open').waitFor();
    await authControls(serviceUrl()).makeChatPrivate(wa.personal, wa.chatBruno);
    await control('/__test/whatsapp/privacy', { accountId: wa.personal, jids: [wa.chatBruno] });
    await pane(page).locator('.wa-pane-open').waitFor({ state: 'detached' });
    expect(await rowNames(pane(page))).not.toContain('Bruno Salazar');
    await page.context().close();
  });
});

describe('a WhatsApp chat pane', () => {
  it('heads its chat with the pane title, or the number before "@", loads its messages, and closes once the chat turns private', async () => {
    const bruno = `wa:${wa.personal}:${wa.chatBruno}`;
    const cliente = `wa:${wa.business}:${wa.chatCliente}`;
    const page = await gridPage(browserOf(), '/cuadricula', {
      'tolmur:split': [bruno, cliente],
      'tolmur:split-meta': { [bruno]: { title: 'Bruno Salazar', sub: 'WhatsApp' } },
    });
    const cellOf = (key: string) => page.locator(`.split-cell[data-pane="${key}"]`);
    await cellOf(bruno).locator('.wa-msg .wa-text', { hasText: '¿Ya salió el camión?' }).waitFor();
    await expect(cellOf(bruno).locator('.pane-head .pane-title').innerText()).resolves.toBe('Bruno Salazar\nWhatsApp');
    await expect(cellOf(cliente).locator('.pane-head .pane-title').innerText()).resolves.toBe(`${wa.chatCliente.split('@')[0]}\nWhatsApp`);
    await socketConnected(page);
    await control('/__test/whatsapp/privacy', { accountId: wa.personal, jids: [wa.chatBruno] });
    await cellOf(bruno).waitFor({ state: 'detached' });
    await expect(cellOf(cliente).count()).resolves.toBe(1);
    await page.context().close();
  });
});


describe('the WhatsApp side of the provider sidebar', () => {
  it('loads nothing while the mail side is shown, and loads again once it is back', async () => {
    const read = { unread: 0 };
    await overrideBootstrap({ conversations: { [ids.convOps]: read, [ids.convDirect]: read, [ids.convPuerto]: read, [ids.convOpsThread]: read } });
    const page = await layoutPage(browserOf(), { prepare: storedAtStart({ 'tolmur:sidebarTab': 'whatsapp' }) });
    const side = page.locator('#provider-sidebar-whatsapp');
    await rowOf(side, 'Bruno Salazar').waitFor();
    await socketConnected(page);
    await page.locator('.rail .rail-item', { hasText: 'Correo' }).click();
    await page.locator('#provider-sidebar-mail .pane-head').waitFor();
    await installStoppedClock(page);
    await service().clearRequests();
    // A change of the WhatsApp lists, then a message on the same socket: once the title counts it, the
    // page has taken the change too.
    await control('/__test/socket/account-event', { userId: ids.ana, event: { type: 'whatsapp.updated' } });
    await pushMessages(ids.convOps, 1);
    await expect
      .poll(async () => {
        await page.clock.runFor(100);
        return page.title();
      })
      .toBe('(1) tolmur');
    // In steps: a load the change would set off starts its wait only once the page has rendered it.
    for (let step = 0; step < 10; step++) await page.clock.runFor(100);
    const hiddenUntil = Date.now();
    await page.locator('.rail .rail-item', { hasText: 'WhatsApp' }).click();
    await page.clock.runFor(120);
    await expect.poll(async () => (await service().requests('/api/v1/whatsapp/chats?')).length).toBeGreaterThan(0);
    const sent = await service().requests('/api/v1/whatsapp/chats?');
    expect(sent.every((r) => r.at >= hiddenUntil)).toBe(true);
    await page.context().close();
  });
});
