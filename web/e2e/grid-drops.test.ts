import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { serviceUrl, waitForPath } from './frame-support';
import { gridBrowser, gridPage, shownPanes, stored } from './grid-support';
import { ids } from './layout-support';

const browserOf = gridBrowser();

const ops = ids.convOps;
const puerto = ids.convPuerto;
const cell = (key: string) => `.split-cell[data-pane="${key}"]`;
const sidebarRow = (id: string) => `.chat-sidebar-host a.side-conv[href="/c/${id}"]`;

/**
 * Drags by events, as the browser sends them: a drag started on the source writes into one data transfer,
 * which every later step carries. Extra data lays payloads no screen writes. Each step answers whether
 * the page accepted it (cancelled its default).
 */
function drag(page: Page) {
  const step = (type: string, target: string) =>
    page.evaluate(
      ({ type, target }) => {
        const element = document.querySelector(target)!;
        const box = element.getBoundingClientRect();
        const transfer = (window as unknown as { drops: DataTransfer }).drops;
        const event = new DragEvent(type, { bubbles: true, cancelable: true, dataTransfer: transfer, clientX: box.x + 20, clientY: box.y + 20 });
        return !element.dispatchEvent(event);
      },
      { type, target },
    );
  return {
    start: (source: string | null, extra: Record<string, string> = {}) =>
      page.evaluate(
        ({ source, extra }) => {
          const transfer = new DataTransfer();
          (window as unknown as { drops: DataTransfer }).drops = transfer;
          if (source) document.querySelector(source)!.dispatchEvent(new DragEvent('dragstart', { bubbles: true, cancelable: true, dataTransfer: transfer }));
          for (const [type, data] of Object.entries(extra)) transfer.setData(type, data);
        },
        { source, extra },
      ),
    over: (target: string) => step('dragover', target),
    /** Leaves the target for another element, as the pointer crossing its edge does. */
    leave: (target: string, to: string) =>
      page.evaluate(
        ({ target, to }) => {
          const transfer = (window as unknown as { drops: DataTransfer }).drops;
          const relatedTarget = document.querySelector(to);
          document.querySelector(target)!.dispatchEvent(new DragEvent('dragleave', { bubbles: true, dataTransfer: transfer, relatedTarget }));
        },
        { target, to },
      ),
    drop: (target: string) => step('drop', target),
  };
}

const overlay = (page: Page) => page.locator('.split-root > .split-drop');
const toastText = (page: Page) => page.locator('.toast').last().textContent();

describe('dropping conversations on the grid', () => {
  it('opens a sidebar conversation beside the page\'s, counting it on the overlay', async () => {
    const page = await gridPage(browserOf(), `/c/${ops}`);
    await page.waitForSelector(`${cell(ops)} .conv-head`);
    await page.waitForSelector(sidebarRow(puerto));
    const d = drag(page);
    await d.start(sidebarRow(puerto));
    expect(await d.over(cell(ops))).toBe(true);
    await page.waitForSelector('.split-root.is-dropping');
    expect(await overlay(page).textContent()).toBe('⊞ Suelta para abrirla al lado (2 de 8)');
    expect(await page.locator('.split-cell.is-target').count()).toBe(0);
    expect(await d.drop(cell(ops))).toBe(true);
    await page.waitForSelector(cell(puerto));
    expect(await shownPanes(page)).toEqual([ops, puerto]);
    expect(await overlay(page).count()).toBe(0);
    expect(await stored(page, 'tolmur:split')).toEqual([ops, puerto]);
    await page.context().close();
  });

  it('opens a conversation dropped on the empty grid page at its own page', async () => {
    const page = await gridPage(browserOf(), '/cuadricula');
    await page.waitForSelector('.grid-empty-card');
    const d = drag(page);
    await d.start(sidebarRow(puerto));
    expect(await d.over('.grid-empty-card')).toBe(true);
    expect(await overlay(page).textContent()).toBe('⊞ Suelta para abrirla al lado (1 de 8)');
    await page.keyboard.press('Escape');
    await overlay(page).waitFor({ state: 'detached' });
    await d.over('.grid-empty-card');
    await d.leave('.split-root', '.rail');
    await overlay(page).waitFor({ state: 'detached' });
    await d.over('.grid-empty-card');
    await overlay(page).waitFor();
    await d.drop('.grid-empty-card');
    await waitForPath(page, `/c/${puerto}`);
    await page.waitForSelector(`${cell(puerto)} .conv-head`);
    await page.context().close();
  });

  it('on a full grid replaces the unpinned pane it lands on and refuses a pinned one', async () => {
    const mails = ['m1', 'm2', 'm3', 'm4', 'm5', 'm6'].map((id) => `mail:google:${id}`);
    const open = [ops, puerto, ...mails];
    const meta = Object.fromEntries(mails.map((key, i) => [key, { title: `Correo ${i + 1}` }]));
    const page = await gridPage(browserOf(), '/cuadricula', { 'tolmur:split': open, 'tolmur:split-pinned': [mails[0]], 'tolmur:split-meta': meta });
    await page.waitForSelector(cell(mails[5]!));
    await page.waitForSelector(sidebarRow(ids.convDirect));
    const d = drag(page);

    await d.start(sidebarRow(ids.convDirect));
    await d.over(cell(mails[0]!));
    expect(await overlay(page).textContent()).toBe('⊞ Suelta sobre un chat para reemplazarlo (máximo 8)');
    await page.waitForSelector(`${cell(mails[0]!)}.is-target`);
    await d.drop(cell(mails[0]!));
    await page.waitForSelector('.toast');
    expect(await toastText(page)).toContain('Todos los cuadritos están fijados. Suelta el pin de uno para reemplazarlo.');
    expect(await stored(page, 'tolmur:split')).toEqual(open);

    await d.start(sidebarRow(ids.convDirect));
    await d.over(cell(mails[1]!));
    await d.drop(cell(mails[1]!));
    await page.waitForSelector(cell(ids.convDirect));
    expect(await stored(page, 'tolmur:split')).toEqual([ops, puerto, mails[0], ids.convDirect, ...mails.slice(2)]);
    await page.context().close();
  });
});

const task = { id: 'issue-drop-1', title: 'Enviar la cotización', status: 'open', conversationId: null, ownerId: ids.ana };

describe('dropping a conversation on the main area', () => {
  it('opens it at its page', async () => {
    const page = await gridPage(browserOf(), '/agenda');
    await page.waitForSelector('.main h1');
    const d = drag(page);
    await d.start(sidebarRow(puerto));
    expect(await d.over('.main h1')).toBe(true);
    expect(await d.drop('.main h1')).toBe(true);
    await waitForPath(page, `/c/${puerto}`);
    await page.waitForSelector(`${cell(puerto)} .conv-head`);
    await page.context().close();
  });
});

describe('bringing a task into a conversation', () => {
  it('posts the task\'s title and link into the cell it is dropped on, then offers to open the chat', async () => {
    const page = await gridPage(
      browserOf(),
      '/cuadricula',
      { 'tolmur:split': [ops, puerto, 'tasks:'] },
      {
        prepare: async (context) => {
          await context.route(/\/api\/v1\/issues\?/, (route) => route.fulfill({ contentType: 'application/json', body: JSON.stringify({ issues: [task] }) }));
        },
      },
    );
    const row = `${cell('tasks:')} .issue-row`;
    await page.waitForSelector(row);
    await page.waitForSelector(`${cell(puerto)} .conv-head h1`);
    expect(await page.locator(row).getAttribute('title')).toBe('Arrastra la tarea a un chat para llevar su enlace');
    const title = (await page.locator(`${cell(puerto)} .conv-head h1`).textContent())!.trim();
    const d = drag(page);

    await d.start(row);
    await page.waitForSelector(`${cell(ops)}.is-drop-candidate`);
    expect(await page.locator(cell(puerto)).getAttribute('data-drop-label')).toBe(`⤵ Suelta para llevarlo a «${title}»`);
    expect(await page.locator('.split-cell.is-drop-candidate').count()).toBe(2);
    expect(await d.over(cell('tasks:'))).toBe(false);
    expect(await overlay(page).count()).toBe(0);
    expect(await d.over(cell(puerto))).toBe(true);
    expect(await overlay(page).textContent()).toBe(`⊞ Suelta para llevarlo a «${title}»`);
    await page.waitForSelector(`${cell(puerto)}.is-target`);
    expect(await d.drop(cell(puerto))).toBe(true);

    await page.waitForSelector('.toast button');
    await page.waitForSelector('.split-cell.is-drop-candidate', { state: 'detached' });
    expect(await toastText(page)).toContain(`Llevado a «${title}»`);
    const origin = new URL(page.url()).origin;
    const body = `☑ Enviar la cotización\n${origin}/asuntos?issue=issue-drop-1`;
    await expect.poll(async () => (await messagesOf(puerto)).some((m) => m.body === body), { timeout: 8000 }).toBe(true);
    await page.locator('.toast button', { hasText: 'Abrir' }).click();
    await waitForPath(page, `/c/${puerto}`);
    await page.context().close();
  });

  it('does nothing with a mail from another provider or a task whose id runs past 2048 characters', async () => {
    const page = await gridPage(browserOf(), '/cuadricula', { 'tolmur:split': [ops, puerto] });
    await page.waitForSelector(`${cell(puerto)} .conv-head h1`);
    const d = drag(page);
    const cases: Record<string, string>[] = [
      { 'application/x-tolmur-mail': JSON.stringify({ provider: 'yahoo', id: 'm1', subject: 'Hola', from: 'Ana' }) },
      { 'application/x-tolmur-task': JSON.stringify({ id: 'x'.repeat(2049), title: 'Larga' }), 'application/x-tolmur-issue-id': 'x' },
    ];
    for (const extra of cases) {
      await d.start(null, extra);
      expect(await d.over(cell(puerto))).toBe(true);
      expect(await d.drop(cell(puerto))).toBe(false);
    }
    await page.waitForTimeout(300);
    expect(await page.locator('.toast').count()).toBe(0);
    expect(await stored(page, 'tolmur:split')).toEqual([ops, puerto]);
    expect((await messagesOf(puerto)).some((m) => String(m.body).startsWith('☑'))).toBe(false);
    await page.context().close();
  });
});

async function messagesOf(conversationId: string): Promise<{ body: string }[]> {
  const answer = await fetch(`${serviceUrl()}/__test/conversations/${conversationId}/messages`);
  return ((await answer.json()) as { messages: { body: string }[] }).messages;
}
