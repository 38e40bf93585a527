import type { BrowserContext, Page } from 'playwright-core';
import { beforeEach, describe, expect, it } from 'vitest';
import { browser, withBrowser } from './support/browser';
import { control, script, serviceUrl } from './frame-support';
import { resetWithTree, type TreeIds } from './tree-support';
import { ids, layoutPage } from './layout-support';

withBrowser();

let tree: TreeIds;
beforeEach(async () => {
  tree = await resetWithTree();
});

/** Storage the page starts with; kept over reloads unless the page itself changed it. */
function startWith(values: Record<string, string>) {
  return async (context: BrowserContext) => {
    await context.addInitScript((entries) => {
      if (sessionStorage.getItem('seeded')) return;
      sessionStorage.setItem('seeded', '1');
      for (const [key, value] of Object.entries(entries)) localStorage.setItem(key, value);
    }, values);
  };
}

const groupsPage = (storage: Record<string, string> = {}) =>
  layoutPage(browser, { prepare: startWith({ 'tolmur:sidebarTab': 'groups', 'tolmur:groupsView': 'tree', ...storage }) });

const sidebar = (page: Page) => page.locator('.chat-sidebar');
const sectionHeads = (page: Page) => sidebar(page).locator('.tree-section-head .grow').allTextContents();
const rowTitles = (page: Page) => sidebar(page).locator('.side-conv .conv-title').allTextContents();
const row = (page: Page, title: string) => sidebar(page).locator('.side-conv', { has: page.locator('.conv-title', { hasText: new RegExp(`^${title}$`) }) });

describe('the groups tree', () => {
  it('reads our company, relations, guest companies; tags the invited company; names alike groups by space; hides a thread of a thread', async () => {
    const page = await groupsPage();
    await sidebar(page).locator('.groups-tree').waitFor();
    expect(await sectionHeads(page)).toEqual(['Andes Logística', 'Relaciones', 'Como invitado']);
    const relations = sidebar(page).locator('.tree-section[data-section="relations"]');
    expect(await relations.locator('.tree-company-head', { hasText: 'Textiles del Sol' }).locator('.tree-pending').textContent()).toBe('Invitación pendiente');
    const titles = await rowTitles(page);
    expect(titles).toEqual(expect.arrayContaining(['Ventas', 'Bodega Norte · Ventas']));
    expect(titles.join('|')).not.toContain('Desvío por Honda');
    // Filtered, the invited company without groups goes, and so does every company left without rows.
    await sidebar(page).locator('.side-filters button', { hasText: 'Sin leer' }).click();
    await expect.poll(() => relations.locator('.tree-pending').count()).toBe(0);
    await page.context().close();
  });

  it('sums a folded section without muted groups, keeps it folded over a reload, and keeps a group whose only unread is in a thread', async () => {
    const page = await groupsPage();
    const own = sidebar(page).locator('.tree-section[data-section="org"] .tree-section-head');
    await own.click();
    // Operaciones 3 and the thread Cotizaciones 2; the muted "Ventas" of Bodega Norte (2) counts nothing.
    await expect.poll(() => own.locator('.pill').textContent()).toBe('5');
    expect(await own.getAttribute('aria-expanded')).toBe('false');
    await page.reload();
    await expect.poll(() => own.locator('.pill').textContent()).toBe('5');
    await own.click();
    await sidebar(page).locator('.side-filters button', { hasText: 'Sin leer' }).click();
    await expect.poll(() => row(page, 'Compras').locator('.conv-chip').first().textContent()).toBe('⑂ 2 @');
    await page.context().close();
  });

  it.each([
    ['a view other than "tree" shows the flat list', { 'tolmur:groupsView': 'x' }, false],
    ['unreadable folding unfolds everything', { 'brondix:folded': '{not json' }, true],
  ])('%s', async (_, storage, treeShown) => {
    const page = await groupsPage(storage);
    await row(page, 'Compras').waitFor();
    expect(await sidebar(page).locator('.groups-tree').count()).toBe(treeShown ? 1 : 0);
    if (treeShown) expect(await sidebar(page).locator('.tree-head[aria-expanded="false"]').count()).toBe(0);
    else expect(await sidebar(page).locator('.side-sep').first().textContent()).toBe('Fijadas');
    await page.context().close();
  });
});

describe('group rows', () => {
  it('drags the conversation id and its address', async () => {
    const page = await groupsPage();
    const written = await row(page, 'Compras').evaluate((el) => {
      const transfer = new DataTransfer();
      el.dispatchEvent(new DragEvent('dragstart', { bubbles: true, dataTransfer: transfer }));
      return { id: transfer.getData('application/x-tolmur-conversation'), uri: transfer.getData('text/uri-list') };
    });
    expect(written).toEqual({ id: tree.compras, uri: `${serviceUrl()}/c/${tree.compras}` });
    await page.context().close();
  });

  it('shows the task chip with the overdue count and toggles three task rows by click, Enter and Space without leaving', async () => {
    for (const [title, dueDate] of [['Cuadrar inventario', '2020-01-02'], ['Revisar flota', '2099-01-01'], ['Pagar fletes', '2099-01-02'], ['Cerrar mes', '2099-01-03']]) {
      await control('/__test/issues', { createdBy: ids.ana, conversationId: ids.convOps, title, dueDate });
    }
    const page = await groupsPage();
    const chip = row(page, 'Operaciones').locator('.issue-chip');
    await expect.poll(() => chip.textContent()).toBe('◆ 4 · 1! ›');
    expect(await chip.getAttribute('title')).toBe('Mostrar tareas · 4 tareas abiertas · 1 vencidas');
    const path = () => new URL(page.url()).pathname;
    const taskRows = sidebar(page).locator('.group-task:not(.more)');
    await chip.click();
    await expect.poll(() => taskRows.locator('.group-task-title').allTextContents()).toEqual(['Cuadrar inventario', 'Revisar flota', 'Pagar fletes']);
    expect(await sidebar(page).locator('.group-task.more').textContent()).toBe('Ver 1 más…');
    expect(path()).toBe('/');
    await chip.focus();
    await page.keyboard.press('Enter');
    await expect.poll(() => taskRows.count()).toBe(0);
    await page.keyboard.press(' ');
    await expect.poll(() => taskRows.count()).toBe(3);
    expect(path()).toBe('/');
    await control('/__test/requests');
    await taskRows.first().locator('.issue-check').click();
    await expect
      .poll(async () => ((await control(`/__test/requests?path=/api/v1/issues/`, undefined, 'GET')) as { requests: { method: string; body: unknown }[] }).requests.filter((r) => r.method === 'PATCH').map((r) => r.body))
      .toEqual([{ status: 'done' }]);
    await page.context().close();
  });

  it('archives after the confirmation and the row goes; a failing archive says so and the row stays', async () => {
    const page = await groupsPage();
    const messages: string[] = [];
    page.on('dialog', (dialog) => {
      messages.push(dialog.message());
      void dialog.accept();
    });
    const archiveFrom = async () => {
      await row(page, 'Proyecto cerrado').click({ button: 'right' });
      await page.locator('.ctx-menu .ctx-item', { hasText: 'Archivar grupo' }).click();
    };
    await script({ method: 'POST', path: `/api/v1/conversations/${tree.archivable}/archive`, status: 500, error: { code: 'internal', message: 'boom' } });
    await archiveFrom();
    await page.locator('.toast').first().waitFor();
    expect(await row(page, 'Proyecto cerrado').count()).toBe(1);
    await archiveFrom();
    await expect.poll(() => row(page, 'Proyecto cerrado').count()).toBe(0);
    expect(messages).toEqual(['¿Archivar «Proyecto cerrado»? Sale de la lista de todos sus participantes.', '¿Archivar «Proyecto cerrado»? Sale de la lista de todos sus participantes.']);
    await page.context().close();
  });

  it('previews my photo as "Tú: 📷 Foto" and draws a multi chat as a stack of three members', async () => {
    const page = await layoutPage(browser);
    const diego = sidebar(page).locator(`.side-conv[href="/c/${tree.directDiego}"]`);
    await expect.poll(() => diego.locator('.conv-preview').textContent()).toBe('Tú: 📷 Foto');
    const mixto = sidebar(page).locator(`.side-conv[href="/c/${tree.mixto}"]`);
    expect(await mixto.locator('.member-stack > span').count()).toBe(3);
    await page.context().close();
  });
});
