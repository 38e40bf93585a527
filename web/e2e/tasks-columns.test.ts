// A group's task columns and ticket intake against the double: the dialog that edits both, the fields of
// a task in its detail, and the table view.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { control, script } from './frame-support';
import { conversationBrowser } from './conversation-support';
import { agentQx, detail, ids, openIssues, openTask, seedTask, service, stored, taskRequests } from './tasks-support';

const browserOf = conversationBrowser();

const dialog = (page: Page) => page.getByRole('dialog', { name: 'Columnas y tickets del grupo' });
const board = (page: Page) => page.locator('.issues-board');
const tipo = { name: 'Tipo', type: 'select', options: ['Bug', 'Funcionalidad nueva', 'Mejora'] };
const settings = (conversationId: string, body: Record<string, unknown>) => control(`/__test/conversations/${conversationId}/task-settings`, body);

/** The PUTs of a group's settings the page sent, in order, as "name body". */
async function settingsPuts() {
  const all = await service().requests('/api/v1/conversations/');
  return all.filter((r) => r.method === 'PUT').map((r) => [r.url.split('/').pop(), r.body]);
}

/** The tasks screen with the group filter on Operaciones and its columns dialog open, loaded. */
async function openColumns(page: Page) {
  await board(page).getByRole('combobox', { name: 'Grupo' }).selectOption(ids.convOps);
  await board(page).getByRole('button', { name: '⚙ Columnas y tickets' }).click();
  await dialog(page).getByRole('textbox', { name: 'Nombre de la columna' }).first().waitFor();
}

describe('the columns and tickets dialog', () => {
  it('proposes a dropdown, starts an intake with the first agent, and saves the columns before the intake', async () => {
    await seedTask({ title: 'Algo', assigneeIds: [ids.ana] });
    const page = await openIssues(browserOf());
    await openColumns(page);
    const d = dialog(page);
    expect(await d.locator('.task-columns-group').textContent()).toBe('Operaciones');
    expect(await d.getByRole('textbox', { name: 'Nombre de la columna' }).inputValue()).toBe('Tipo');
    expect(await d.getByRole('textbox', { name: 'Opciones' }).inputValue()).toBe('Bug, Funcionalidad nueva, Mejora');
    expect(await d.getByRole('radio', { name: /^Manual/ }).isChecked()).toBe(true);
    await d.getByRole('radio', { name: /^Automático/ }).check();
    expect(await d.getByRole('combobox', { name: 'Pasar a' }).inputValue()).toBe(agentQx);
    await d.getByText('El agente lo toma solo en unos minutos y, al terminar, lo deja en revisión de una persona.').waitFor();
    await d.getByRole('combobox', { name: 'Tipo', exact: true }).selectOption('Bug');
    await d.getByRole('button', { name: 'Guardar' }).click();
    await d.waitFor({ state: 'detached' });
    expect(await settingsPuts()).toEqual([
      ['task-columns', { columns: [tipo] }],
      ['ticket-intake', { intake: { assigneeIds: [agentQx], status: 'open', fields: { Tipo: 'Bug' } } }],
    ]);

    // Renamed, the dropdown no longer carries the intake's value.
    await openColumns(page);
    await service().clearRequests();
    await dialog(page).getByRole('textbox', { name: 'Nombre de la columna' }).fill('Clase');
    await dialog(page).getByRole('button', { name: 'Guardar' }).click();
    await dialog(page).waitFor({ state: 'detached' });
    expect(await settingsPuts()).toEqual([
      ['task-columns', { columns: [{ ...tipo, name: 'Clase' }] }],
      ['ticket-intake', { intake: { assigneeIds: [agentQx], status: 'open', fields: {} } }],
    ]);
    await page.context().close();
  });

  it('keeps the dialog open on a dropdown without options, and leaves the intake alone when it could not load', async () => {
    await seedTask({ title: 'Algo', assigneeIds: [ids.ana] });
    const page = await openIssues(browserOf());
    await script({ method: 'GET', path: `/api/v1/conversations/${ids.convOps}/ticket-intake`, status: 500, error: { code: 'internal', message: 'Falla' } });
    await openColumns(page);
    const d = dialog(page);
    await d.getByRole('button', { name: '＋ Agregar columna' }).click();
    await d.getByRole('textbox', { name: 'Nombre de la columna' }).nth(1).fill('Etapa');
    expect(await d.locator('.ticket-intake').count()).toBe(0);
    await d.getByRole('button', { name: 'Guardar' }).click();
    await expect.poll(() => d.locator('.error-line').textContent()).toBe('Una lista desplegable necesita opciones');
    expect(await settingsPuts()).toEqual([['task-columns', { columns: [tipo, { name: 'Etapa', type: 'select', options: [] }] }]]);

    await d.getByRole('button', { name: 'Quitar columna' }).nth(1).click();
    await d.getByRole('button', { name: 'Guardar' }).click();
    await d.waitFor({ state: 'detached' });
    expect((await settingsPuts()).map(([name]) => name)).toEqual(['task-columns', 'task-columns']);
    await page.context().close();
  });

  it('starts a group without agents with its first person, saves "Manual" as null, and a ticket lands on whom the intake names, in "Nuevas"', async () => {
    const page = await openIssues(browserOf());
    await board(page).getByRole('button', { name: '⚙ Columnas y tickets' }).click();
    const d = dialog(page);
    await d.getByRole('combobox', { name: 'Grupo' }).selectOption(ids.convPuerto);
    await d.getByRole('radio', { name: /^Automático/ }).check();
    expect(await d.getByRole('combobox', { name: 'Pasar a' }).inputValue()).toBe(ids.ana);
    expect(await d.getByText(/El agente lo toma/).count()).toBe(0);
    await d.getByRole('button', { name: 'Guardar' }).click();
    await d.waitFor({ state: 'detached' });
    expect((await settingsPuts()).at(-1)).toEqual(['ticket-intake', { intake: { assigneeIds: [ids.ana], status: 'open', fields: {} } }]);

    const ticket = (await control(`/__test/conversations/${ids.convPuerto}/ticket`, { title: 'Ticket #9 · Sin acceso', externalId: '9' })) as { id: string };
    const arrived = page.getByRole('region', { name: 'Nuevas' }).locator('.issues-inbox-item', { has: page.locator(`.issue-row[data-issue-id="${ticket.id}"]`) });
    await expect.poll(() => arrived.locator('.issues-inbox-why').textContent()).toBe('Llegó un ticket');
    expect((await stored(ticket.id)).issue.assigneeIds).toEqual([ids.ana]);

    await board(page).getByRole('button', { name: '⚙ Columnas y tickets' }).click();
    await dialog(page).getByRole('combobox', { name: 'Grupo' }).selectOption(ids.convPuerto);
    await dialog(page).getByRole('radio', { name: /^Manual/ }).check();
    await dialog(page).getByRole('button', { name: 'Guardar' }).click();
    await dialog(page).waitFor({ state: 'detached' });
    expect((await settingsPuts()).at(-1)).toEqual(['ticket-intake', { intake: null }]);
    await page.context().close();
  });
});

describe('the fields of a task', () => {
  it('edits its group’s columns and its free fields, sending only what changed', async () => {
    await settings(ids.convOps, { columns: [{ name: 'Tipo', type: 'select', options: ['Bug', 'Mejora'] }, { name: 'Horas', type: 'number' }] });
    const task = await seedTask({ fields: { tipo: 'Antiguo', Horas: 2, Puntos: 7, Zona: 'Norte' } });
    const page = await openTask(browserOf(), task.id);
    const fields = detail(page).locator('.issue-fields');
    const select = fields.getByRole('combobox', { name: 'Tipo' });
    expect(await select.locator('option').allTextContents()).toEqual(['—', 'Bug', 'Mejora', 'Antiguo']);
    expect(await select.inputValue()).toBe('Antiguo');
    expect(await fields.locator('h4').textContent()).toBe('Campos · 2⚙ Columnas y tickets del grupo');

    const patches = async () => (await taskRequests(task.id)).filter((r) => r.call.startsWith('PATCH')).map((r) => r.body);
    const hours = fields.getByRole('spinbutton', { name: 'Horas' });
    await hours.fill('3.5');
    await hours.press('Enter');
    await expect.poll(patches).toEqual([{ fields: { Horas: 3.5 } }]);
    await hours.fill('');
    await hours.blur();
    await expect.poll(patches).toHaveLength(2);
    const points = fields.getByRole('textbox', { name: 'Puntos' });
    await points.fill('7a');
    await points.blur();
    await expect.poll(patches).toHaveLength(3);
    await fields.getByRole('button', { name: 'Quitar Zona' }).click();
    await expect.poll(patches).toEqual([{ fields: { Horas: 3.5 } }, { fields: { Horas: null } }, { fields: { Puntos: '7a' } }, { fields: { Zona: null } }]);
    await expect.poll(async () => (await stored(task.id)).issue.fields).toEqual({ tipo: 'Antiguo', Puntos: '7a' });
    await page.context().close();
  });
});

describe('the table view', () => {
  it('comes back after a reload, edits an open task’s dropdowns and boxes in place, and shows a closed one as text', async () => {
    await settings(ids.convOps, { columns: [{ name: 'Cliente', type: 'text' }, { name: 'Tipo', type: 'select', options: ['Bug', 'Mejora'] }, { name: 'Urgente', type: 'checkbox' }] });
    await settings(ids.convPuerto, { columns: [{ name: 'cliente', type: 'select', options: ['Uni'] }, { name: 'Muelle', type: 'text' }] });
    const open = await seedTask({ title: 'Abierta', assigneeIds: [ids.ana], dueDate: '2030-01-01', fields: { Tipo: 'Bug' } });
    await seedTask({ title: 'Cerrada', assigneeIds: [ids.ana], status: 'done', dueDate: '2030-01-02', fields: { Tipo: 'Mejora', Urgente: true } });
    await seedTask({ title: 'En el puerto', conversationId: ids.convPuerto, assigneeIds: [ids.ana], dueDate: '2030-01-03', fields: { Extra: 'x' } });
    const page = await openIssues(browserOf());
    await board(page).getByRole('button', { name: 'Tabla' }).click();
    expect(await page.evaluate(() => localStorage.getItem('tolmur.issues.table'))).toBe('1');
    await page.reload();
    const table = page.locator('.issue-table');
    await table.locator('tbody tr').first().waitFor();
    await expect.poll(() => table.locator('thead th').allTextContents()).toEqual([
      'Qué hay que resolver', 'Estado', 'Responsables', 'Fecha', 'Cliente', 'Tipo', 'Urgente', 'Muelle', 'Extra', 'Chat',
    ]);
    const row = (title: string) => table.locator('tbody tr', { hasText: title });
    await row('Abierta').getByRole('combobox', { name: 'Tipo' }).waitFor();
    expect(await row('Abierta').getByRole('checkbox', { name: 'Urgente' }).count()).toBe(1);
    expect(await row('Cerrada').locator('select, input').count()).toBe(0);
    expect(await row('Cerrada').locator('td[data-field="Tipo"]').textContent()).toBe('Mejora');

    await row('Abierta').getByRole('combobox', { name: 'Tipo' }).selectOption('Mejora');
    await row('Abierta').getByRole('checkbox', { name: 'Urgente' }).click();
    const patches = async () => (await taskRequests(open.id)).filter((r) => r.call.startsWith('PATCH')).map((r) => r.body);
    await expect.poll(patches).toEqual([{ fields: { Tipo: 'Mejora' } }, { fields: { Urgente: true } }]);
    expect(await page.locator('.issue-detail').count()).toBe(0);

    await script({ method: 'PATCH', path: `/api/v1/issues/${open.id}`, status: 409, error: { code: 'conflict', message: 'Otra persona la cambió' } });
    await row('Abierta').getByRole('combobox', { name: 'Tipo' }).selectOption('Bug');
    await expect.poll(() => page.locator('.issue-table-wrap .error-line').textContent()).toBe('Otra persona la cambió');
    await row('Abierta').getByRole('checkbox', { name: 'Urgente' }).click();
    await expect.poll(() => page.locator('.issue-table-wrap .error-line').count()).toBe(0);

    await row('Abierta').locator('td').first().click();
    await detail(page).waitFor();
    await page.context().close();
  });
});
