// The tasks screen against the double: where a first visit starts, grouping kept in the account, what the
// list shows and finds, and the status board's drops.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { script } from './frame-support';
import { conversationBrowser } from './conversation-support';
import { gridPage } from './grid-support';
import { convCaribe, ids, openIssues, seedTask, service, stored, taskRequests } from './tasks-support';

const browserOf = conversationBrowser();

const board = (page: Page) => page.locator('.issues-board');
const pressedIn = (page: Page, group: string) => board(page).getByRole('group', { name: group }).locator('button[aria-pressed="true"]').textContent();
/** Each section of the list as its eyebrow and the titles of its rows. */
const sections = (page: Page) =>
  board(page)
    .locator('.issues-section')
    .evaluateAll((els) => els.map((s) => [s.querySelector('.eyebrow')?.textContent, ...[...s.querySelectorAll('.issue-row-title')].map((t) => t.textContent)]));

describe('the tasks screen', () => {
  it('starts on my tasks by group in the list, and keeps "Por responsable" across a reload', async () => {
    await seedTask({ title: 'Entre dos', assigneeIds: [ids.ana, ids.bruno] });
    const page = await openIssues(browserOf());
    expect([await pressedIn(page, 'Responsables'), await pressedIn(page, 'Agrupar'), await pressedIn(page, 'Vista de tareas')]).toEqual(['Mis tareas 1', 'Por grupo', 'Lista']);
    expect(await sections(page)).toEqual([['Andes Logística · Operaciones · 1', 'Entre dos']]);

    await board(page).getByRole('button', { name: 'Por responsable' }).click();
    await expect.poll(async () => (await service().requests('/api/v1/me/personal-preferences')).filter((r) => r.method === 'PATCH').map((r) => r.body)).toEqual([
      { issues: { grouping: 'assignee' } },
    ]);
    expect(await sections(page)).toEqual([
      ['Ana Restrepo (tú) · 1', 'Entre dos'],
      ['Bruno Salazar · 1', 'Entre dos'],
    ]);
    await page.reload();
    await board(page).locator('.issues-section').first().waitFor();
    await expect.poll(() => pressedIn(page, 'Agrupar')).toBe('Por responsable');
    expect((await sections(page)).map((s) => s[0])).toEqual(['Ana Restrepo (tú) · 1', 'Bruno Salazar · 1']);
    await page.context().close();
  });

  it('finds a field value, marks a ticket number, and lists shared and cross-chat tasks where they belong', async () => {
    await seedTask({ title: 'Pantalla rota', assigneeIds: [ids.ana], fields: { Tipo: 'Bug' }, externalId: '42' });
    await seedTask({ title: 'Pintar bodega', assigneeIds: [ids.ana] });
    await seedTask({ title: 'Compartida', createdBy: ids.carla, conversationId: convCaribe, visibility: 'private', viewerIds: [ids.ana], assigneeIds: [ids.carla] });
    await seedTask({ title: 'Abierta fuera', createdBy: ids.carla, conversationId: convCaribe, visibility: 'all', viewerIds: [ids.ana], assigneeIds: [ids.carla] });
    const parent = await seedTask({ title: 'Plan del puerto', assigneeIds: [ids.ana] });
    await seedTask({ title: 'Sub en el puerto', conversationId: ids.convPuerto, parentIssueId: parent.id, assigneeIds: [ids.ana] });
    const page = await openIssues(browserOf());
    const search = board(page).getByRole('searchbox', { name: 'Buscar tareas' });
    await search.fill('bug');
    await expect.poll(() => sections(page)).toEqual([['Andes Logística · Operaciones · 1', 'Pantalla rota']]);
    expect(await board(page).locator('.issue-row-head').textContent()).toBe('#42 Pantalla rota');

    await search.fill('sub en');
    await expect.poll(() => sections(page)).toEqual([['Andes Logística · Operaciones · 1', 'Sub en el puerto']]);

    await search.fill('');
    await board(page).getByRole('button', { name: /^Todas/ }).click();
    await expect.poll(() => sections(page)).toContainEqual(['Compartidas contigo · 1', 'Compartida']);
    expect((await sections(page)).flat()).not.toContain('Abierta fuera');
    await page.context().close();
  });
});

/** Starts a drag on the row and drops it on the column; answers whether the column took the drop. */
function dropOn(page: Page, title: string, status: string) {
  return page.evaluate(
    ({ title, status }) => {
      const row = [...document.querySelectorAll('.issues-column .issue-row')].find((r) => r.querySelector('.issue-row-title')?.textContent === title)!;
      const column = document.querySelector(`.issues-column[data-status="${status}"]`)!;
      const transfer = new DataTransfer();
      row.dispatchEvent(new DragEvent('dragstart', { bubbles: true, cancelable: true, dataTransfer: transfer }));
      column.dispatchEvent(new DragEvent('dragover', { bubbles: true, cancelable: true, dataTransfer: transfer }));
      return !column.dispatchEvent(new DragEvent('drop', { bubbles: true, cancelable: true, dataTransfer: transfer }));
    },
    { title, status },
  );
}

const columnTitles = (page: Page, status: string) => page.locator(`.issues-column[data-status="${status}"] .issue-row-title`).allTextContents();

describe('the status board', () => {
  it('moves a dropped row with its column busy meanwhile, and sends nothing for its own column or while moving', async () => {
    const task = await seedTask({ title: 'Mover', assigneeIds: [ids.ana] });
    const page = await openIssues(browserOf());
    await board(page).getByRole('button', { name: 'Tablero' }).click();
    expect(await board(page).locator('h3').textContent()).toBe('Tablero: Mis tareas · Todos los grupos y chats');
    expect(await dropOn(page, 'Mover', 'open')).toBe(true);
    const held = (await service().script({ method: 'PATCH', path: `/api/v1/issues/${task.id}`, hold: true })).id;
    expect(await dropOn(page, 'Mover', 'in_progress')).toBe(true);
    await service().held(held, 1);
    expect(await page.locator('.issues-column[data-status="in_progress"]').getAttribute('aria-busy')).toBe('true');
    // A second drop while the first change is under way is not sent.
    expect(await dropOn(page, 'Mover', 'done')).toBe(true);
    await service().release(held);
    await expect.poll(() => columnTitles(page, 'in_progress')).toEqual(['Mover']);
    // The task's event can move the row before the change's own answer ends the column's wait.
    await expect.poll(() => page.locator('.issues-column[data-status="in_progress"]').getAttribute('aria-busy')).toBe('false');
    expect((await taskRequests(task.id)).filter((r) => r.call.startsWith('PATCH')).map((r) => r.body)).toEqual([{ status: 'in_progress' }]);
    await page.context().close();
  });

  it('shows a refused move and keeps the row where it was', async () => {
    const task = await seedTask({ title: 'Trabada', assigneeIds: [ids.ana] });
    const page = await openIssues(browserOf());
    await board(page).getByRole('button', { name: 'Tablero' }).click();
    await script({ method: 'PATCH', path: `/api/v1/issues/${task.id}`, status: 409, error: { code: 'conflict', message: 'Otra persona la cambió' } });
    await dropOn(page, 'Trabada', 'done');
    await expect.poll(() => board(page).locator('.error-line').textContent()).toContain('Otra persona la cambió');
    expect([await columnTitles(page, 'open'), await columnTitles(page, 'done')]).toEqual([['Trabada'], []]);
    expect((await stored(task.id)).issue.status).toBe('open');
    await page.context().close();
  });

  it('fills the grid\'s tasks pane with filters of its own', async () => {
    await seedTask({ title: 'En el panel', assigneeIds: [ids.ana] });
    const page = await gridPage(browserOf(), '/cuadricula', { 'tolmur:split': [ids.convOps, 'tasks:'] });
    const pane = page.locator('.split-cell[data-pane="tasks:"] .issues-board');
    await pane.locator('.issue-row-title', { hasText: 'En el panel' }).waitFor();
    await pane.getByRole('button', { name: /^Todas/ }).click();
    expect(await pane.getByRole('group', { name: 'Responsables' }).locator('button[aria-pressed="true"]').textContent()).toMatch(/^Todas/);
    await page.context().close();
  });
});
