// The mail panes in Chromium against the double: a grid pane named by its message, and the mail side of
// the provider sidebar, whose messages open inside it on a narrow window and as grid panes on a wide one.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { control } from './frame-support';
import { gridBrowser, gridPage, shownPanes, stored } from './grid-support';
import { ids, layoutPage, storedAtStart } from './layout-support';
import { row, service, toasts } from './mail-support';

const browserOf = gridBrowser();
const MAIL = { id: 'gm-pane-1', subject: 'Pedido 42 para Cartagena', from: { name: 'Lucía Mora', email: 'lucia@puerto.test' }, body: 'Llegan el martes.' };
const mailKey = `mail:google:${MAIL.id}`;
const addMail = () => control('/__test/mail/messages', { userId: ids.ana, provider: 'google', ...MAIL });

const mailSidebar = (page: Page) => page.locator('#provider-sidebar-mail');

async function sidebarPage(width: number, storage: Record<string, unknown> = {}): Promise<Page> {
  await addMail();
  const page = await layoutPage(browserOf(), { width, prepare: storedAtStart({ 'tolmur:sidebarTab': 'mail', ...storage }) });
  await row(page, MAIL.id).waitFor();
  return page;
}

describe('a mail pane', () => {
  it('writes its subject and sender as the pane title and sub, and hosts the live reply', async () => {
    await addMail();
    const page = await gridPage(browserOf(), '/cuadricula', { 'tolmur:split': [ids.convOps, mailKey] });
    const cell = page.locator(`.split-cell[data-pane="${mailKey}"]`);
    await cell.locator('.mail-pane-subject', { hasText: MAIL.subject }).waitFor();
    await expect.poll(() => cell.locator('.pane-head .pane-title').innerText()).toBe(`${MAIL.subject}\n${MAIL.from.name}`);
    expect(await stored(page, 'tolmur:split-meta')).toMatchObject({ [mailKey]: { title: MAIL.subject, sub: MAIL.from.name } });
    await cell.getByRole('button', { name: 'Responder' }).click();
    await cell.locator('textarea.mail-reply-text').waitFor();
    await page.context().close();
  });
});

describe('the mail side of the provider sidebar', () => {
  it('on a narrow window opens a mail inside itself, and goes back to the list it left', async () => {
    const page = await sidebarPage(720);
    await mailSidebar(page).locator('.mail-search').fill('Pedido');
    await row(page, MAIL.id).locator('.mail-row-open').click();
    await mailSidebar(page).locator('.mail-pane-subject', { hasText: MAIL.subject }).waitFor();
    expect(new URL(page.url()).pathname).toBe('/');
    await mailSidebar(page).getByRole('button', { name: '‹ Bandeja' }).click();
    await expect(mailSidebar(page).locator('.mail-search').inputValue()).resolves.toBe('Pedido');
    await page.context().close();
  });

  it('on a wide window opens a mail as a grid pane and goes to the grid', async () => {
    const page = await sidebarPage(1280);
    await row(page, MAIL.id).locator('.mail-row-open').click();
    await page.waitForURL((url) => url.pathname === '/cuadricula');
    await expect.poll(() => shownPanes(page)).toContain(mailKey);
    await expect(mailSidebar(page).locator('.mail-pane-reader').count()).resolves.toBe(0);
    await page.context().close();
  });

  it('with every grid pane pinned opens nothing and stays where it is', async () => {
    const eight = [ids.convDirect, ids.convOps, ids.convPuerto, 'inbox:', 'agenda:', 'trazo:', 'calls:', 'mail:google:gm-0002'];
    const page = await sidebarPage(1280, { 'tolmur:split': eight, 'tolmur:split-pinned': eight });
    await row(page, MAIL.id).locator('.mail-row-open').click();
    await expect.poll(() => toasts(page)).toContain('Todos los cuadritos están fijados. Suelta el pin de uno para reemplazarlo.');
    expect(new URL(page.url()).pathname).toBe('/');
    expect(await stored(page, 'tolmur:split')).toEqual(eight);
    await expect(mailSidebar(page).locator('.mail-pane-reader').count()).resolves.toBe(0);
    await page.context().close();
  });
});

describe('bringing a mail to a chat from its bar', () => {
  it.each([
    {
      where: 'a grid pane',
      open: async () => {
        await addMail();
        return gridPage(browserOf(), '/cuadricula', { 'tolmur:split': [mailKey] });
      },
      after: `/c/${ids.convOps}`,
    },
    {
      where: 'the reader inside the sidebar',
      open: async () => {
        const page = await sidebarPage(720);
        await row(page, MAIL.id).locator('.mail-row-open').click();
        return page;
      },
      after: '/',
    },
  ])('from $where ends on $after', async ({ open, after }) => {
    const page = await open();
    await page.locator('.mail-carry').getByRole('button', { name: 'Llevar a un chat' }).click();
    const form = page.locator('.modal .share-mail-form');
    await form.locator('.chat-picker-row', { hasText: 'Operaciones' }).locator('input[type="checkbox"]').check();
    await form.locator('.modal-actions .btn.primary').click();
    await page.locator('.toast', { hasText: 'Correo compartido' }).waitFor();
    await page.locator('.modal').waitFor({ state: 'detached' });
    await page.waitForURL((url) => url.pathname === after);
    const [share] = (await service().requests('/api/v1/mail/share')).filter((r) => r.method === 'POST');
    expect(share?.body).toEqual({ provider: 'google', messageId: MAIL.id, conversationIds: [ids.convOps] });
    await page.context().close();
  });
});
