// The trace of branched chats and an organization's oversight against the double: chains that start
// where the user's view starts, groups opened as a member or read-only, the read-only view's title and
// older pages with nothing to act on, and the answers a non-administrator gets.
import type { Browser, Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { control, pagePath, waitForPath } from './frame-support';
import { conversationBrowser } from './conversation-support';
import { ids, layoutPage, overrideBootstrap, type PageOptions } from './layout-support';

const browserOf = conversationBrowser();
const orgAndes = '0a000000-0000-4000-8000-000000000001';
const convCaribe = '0d000000-0000-4000-8000-000000000005';
const BRUNO = { email: 'bruno@andes.test', password: 'clave-segura-2026' };

async function newChat(name: string, memberIds: string[]) {
  return ((await control('/__test/conversations', { name, memberIds })) as { id: string }).id;
}

async function openPath(browser: Browser, path: string, options: PageOptions = {}): Promise<Page> {
  return layoutPage(browser, { ...options, path });
}

const h1 = (page: Page) => page.locator('.page h1').first();

describe('the trace', () => {
  it('draws each chain from its first visible conversation, depth-first with the state of each branch', async () => {
    const branch = await newChat('Rama visible', [ids.ana, ids.bruno]);
    const leaf = await newChat('Subrama', [ids.ana, ids.bruno]);
    // The branch hangs from a chat Ana is not in.
    await overrideBootstrap({
      conversations: {
        [branch]: { parentId: convCaribe, deriveKind: 'internal', deriveReason: 'Aparte' },
        [leaf]: { parentId: branch, deriveKind: 'same', returnedAt: '2026-12-10T15:00:00.000Z' },
      },
    });
    const page = await openPath(browserOf(), '/trazo');
    const chain = page.locator(`.trace-chain[data-root="${branch}"]`);
    await chain.waitFor();
    expect(await page.locator(`.trace-chain[data-root="${leaf}"]`).count()).toBe(0);
    expect(await chain.locator('.trace-count').textContent()).toBe('2 tramos');
    const nodes = await chain.locator('.trace-node').evaluateAll((list) =>
      list.map((n) => [n.querySelector('.trace-node-title')?.textContent, (n as HTMLElement).style.marginLeft, n.className, n.querySelector('.trace-state')?.textContent ?? '']),
    );
    expect(nodes).toEqual([
      ['Rama visible', '0px', 'trace-node', ''],
      ['Subrama', '28px', 'trace-node is-back', '↩ Devuelto el 10 de dic'],
    ]);
    expect(await chain.locator('.trace-reason').first().textContent()).toBe('Aparte');
    const ops = page.locator(`.trace-chain[data-root="${ids.convOps}"]`);
    expect(await ops.locator('.trace-node.is-open .trace-state').first().textContent()).toBe('● Abierto');
    await chain.locator('.trace-node').nth(1).click();
    await waitForPath(page, `/c/${leaf}`);
    await page.context().close();
  });
});

describe('oversight', () => {
  it('opens a group of mine in full and any other read-only, titled by its name as plain text, page by page', async () => {
    const group = ((await control('/__test/conversations', { name: '<b>x</b>', memberIds: [ids.bruno], workspaceId: '0c000000-0000-4000-8000-000000000001' })) as { id: string }).id;
    await control(`/__test/conversations/${group}/seed`, {
      messages: [{ authorId: ids.bruno, kind: 'system', body: '{"k":"derived.from"}' }, ...Array.from({ length: 60 }, (_, i) => ({ authorId: ids.bruno, body: i === 59 ? 'Reporte 60\nsegunda línea' : `Reporte ${i + 1}` }))],
    });
    const page = await openPath(browserOf(), `/supervision/${orgAndes}`);
    await expect.poll(() => h1(page).textContent()).toBe('Supervisión de Andes Logística');
    expect(await page.locator('.page').textContent()).toContain('Los grupos donde participa gente de tu empresa. Los que no son tuyos se abren en solo lectura.');
    const card = (id: string) => page.locator(`.oversight-group[data-conversation-id="${id}"]`);
    await card(group).waitFor();
    expect(await card(group).textContent()).toMatch(/^#<b>x<\/b>Bruno · 1 miembro · .*Solo lectura›$/);
    expect(await card(ids.convOps).locator('.chip').count()).toBe(0);
    expect(await page.locator('.oversight-ws h2').allTextContents()).toContain('Puerto de Cartagena · Caribe Textiles');

    await card(ids.convOps).click();
    await waitForPath(page, `/c/${ids.convOps}`);
    await page.goBack();
    await card(group).click();
    await page.waitForFunction((id) => location.pathname === `/ver/${id}`, group);
    expect(new URL(page.url()).search).toBe('?n=%3Cb%3Ex%3C%2Fb%3E');
    await expect.poll(() => h1(page).textContent()).toBe('<b>x</b>');
    expect(await h1(page).locator('b').count()).toBe(0);
    expect(await page.locator('.page').getByRole('note').textContent()).toBe('Solo lectura · supervisión de administrador');

    const messages = page.locator('.readonly-message');
    await expect.poll(() => messages.count()).toBe(50);
    // The body keeps its line break here too: two lines, not one run.
    const lines = await messages.last().locator('.fmt-text').evaluate((el) => {
      const style = getComputedStyle(el);
      return Math.round(el.getBoundingClientRect().height / parseFloat(style.lineHeight));
    });
    expect(lines).toBe(2);
    await page.locator('.readonly-older', { hasText: 'Ver mensajes anteriores' }).click();
    await expect.poll(() => messages.count()).toBe(60);
    expect(await messages.first().textContent()).toMatch(/^Bruno Salazar · .*Reporte 1$/);
    expect(await page.locator('.readonly-older').count()).toBe(0);
    // Nothing to write, react to or open from here.
    await messages.first().click({ button: 'right' });
    expect(await page.locator('.composer, .ctx-menu, .reaction-chip, .msg-actions').count()).toBe(0);
    await page.locator('.readonly-back').click();
    await waitForPath(page, `/supervision/${orgAndes}`);
    await page.context().close();
  });

  it('cuts a long title to 120 characters and says when a group has no messages to show', async () => {
    const group = ((await control('/__test/conversations', { name: 'Callado', memberIds: [ids.bruno], workspaceId: '0c000000-0000-4000-8000-000000000001' })) as { id: string }).id;
    await control(`/__test/conversations/${group}/seed`, { messages: [{ authorId: ids.bruno, kind: 'system', body: '{"k":"derived.from"}' }] });
    const page = await openPath(browserOf(), `/ver/${group}?n=${'ñ'.repeat(130)}`);
    await page.locator('.page .empty', { hasText: 'Aún no hay mensajes.' }).waitFor();
    expect(await h1(page).textContent()).toBe('ñ'.repeat(120));
    await page.context().close();
  });

  it('answers a non-administrator with the error in the page', async () => {
    const page = await openPath(browserOf(), `/supervision/${orgAndes}`, { who: BRUNO });
    await expect.poll(() => page.locator('.oversight-error').textContent()).toBe('Solo administradores');
    expect(pagePath(page)).toBe(`/supervision/${orgAndes}`);
    await page.context().close();
  });
});
