// The task report against the double: the CSV saved from the tasks screen, the printable page in its own
// window, a refused window, and the home card of the user's tasks.
import { mkdtemp, readFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { Browser, Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { conversationBrowser } from './conversation-support';
import { layoutPage } from './layout-support';
import { api } from './calendar-support';
import { ANA, control } from './frame-support';
import { ids, seedTask, service } from './tasks-support';
import { socketConnected } from './support/socket';

const browserOf = conversationBrowser();

/** A signed-in page whose clock starts at 10:00 on 5 March 2026 and runs on. */
async function pageOn(browser: Browser, path: string): Promise<Page> {
  return layoutPage(browser, { path, prepare: (context) => context.clock.install({ time: new Date(2026, 2, 5, 10, 0) }) });
}

const dialog = (page: Page) => page.locator('.modal:has(.task-report)');

async function openReport(page: Page): Promise<void> {
  await page.locator('.issues-board[data-loaded="1"] .issues-toolbar').getByRole('button', { name: '⤓ Reporte' }).click();
  await dialog(page).waitFor();
}

async function saveCsv(page: Page): Promise<{ name: string; bytes: Buffer }> {
  const [download] = await Promise.all([page.waitForEvent('download'), dialog(page).getByRole('button', { name: 'CSV', exact: true }).click()]);
  const saved = join(await mkdtemp(join(tmpdir(), 'report-')), 'report.csv');
  await download.saveAs(saved);
  return { name: download.suggestedFilename(), bytes: await readFile(saved) };
}

/** The cells of each line, unquoted; throws on a line that is not made of quoted cells. */
function cellsOf(text: string): string[][] {
  return text.split('\r\n').slice(0, -1).map((line) => {
    expect(line).toMatch(/^"(?:[^"]|"")*"(?:,"(?:[^"]|"")*")*$/);
    return line.slice(1, -1).split('","').map((cell) => cell.replaceAll('""', '"'));
  });
}

describe('the task report', () => {
  it('saves my tasks as a guarded CSV, then every assigned task I can see', async () => {
    await seedTask({ title: '=SUM(1)', assigneeIds: [ids.ana, ids.bruno] });
    await seedTask({ title: '  -1', assigneeIds: [ids.ana] });
    await seedTask({ title: 'Dice "hola"', assigneeIds: [ids.ana], dueDate: '2026-03-01' });
    await seedTask({ title: 'Nadie la tiene', assigneeIds: [] });
    await seedTask({ title: 'De Bruno', assigneeIds: [ids.bruno] });
    const page = await pageOn(browserOf(), '/asuntos');
    await openReport(page);
    await expect.poll(() => dialog(page).locator('.task-report-counter').allTextContents()).toEqual(['3Asignadas', '3Pendientes', '0Completadas', '1Vencidas']);

    const mine = await saveCsv(page);
    expect(mine.name).toBe('tolmur-tareas-2026-03-05.csv');
    expect([...mine.bytes.subarray(0, 3)]).toEqual([0xef, 0xbb, 0xbf]);
    const text = mine.bytes.toString('utf8').slice(1);
    expect(text.replaceAll('\r\n', '')).not.toMatch(/[\r\n]/);
    const rows = cellsOf(text);
    expect(rows[0]).toEqual(['Tarea', 'Estado', 'Responsables', 'Chat', 'Fecha límite', 'Completada el', 'Actualizada el', 'Tarea principal', 'Adjuntos', 'ID de tarea']);
    expect(rows.slice(1).map((row) => [row[0], row[2], row[4]])).toEqual([
      ["'=SUM(1)", 'Ana Restrepo, Bruno Salazar', ''],
      ["'  -1", 'Ana Restrepo', ''],
      ['Dice "hola"', 'Ana Restrepo', '2026-03-01'],
    ]);
    expect(text).toContain('"Dice ""hola"""');

    await dialog(page).getByRole('combobox', { name: 'Tareas asignadas' }).selectOption('team');
    const team = cellsOf((await saveCsv(page)).bytes.toString('utf8').slice(1));
    expect(team.slice(1).map((row) => row[0])).toEqual(["'=SUM(1)", "'  -1", 'Dice "hola"', 'De Bruno']);
    await page.context().close();
  });

  it('prints a hostile title as text in its own window, and reports a refused window while the CSV still saves', async () => {
    await seedTask({ title: '<img src=x onerror=alert(1)>', assigneeIds: [ids.ana] });
    const page = await pageOn(browserOf(), '/asuntos');
    await openReport(page);
    await dialog(page).getByRole('textbox', { name: 'Título del informe' }).fill('<b>x</b>');
    const [opened] = await Promise.all([page.waitForEvent('popup'), dialog(page).getByRole('button', { name: 'Imprimir / PDF' }).click()]);
    await opened.locator('h1').waitFor();
    expect(await opened.title()).toBe('<b>x</b>');
    expect(await opened.locator('h1').textContent()).toBe('<b>x</b>');
    expect(await opened.locator('tbody strong').textContent()).toBe('<img src=x onerror=alert(1)>');
    expect(await opened.locator('h1 b, tbody img').count()).toBe(0);
    expect(await opened.evaluate(() => window.opener)).toBeNull();
    await opened.evaluate(() => {
      window.print = () => void (document.body.dataset.printed = 'yes');
    });
    await opened.getByRole('button', { name: 'Imprimir / Guardar como PDF' }).click();
    await expect.poll(() => opened.evaluate(() => document.body.dataset.printed)).toBe('yes');
    await opened.close();

    await page.evaluate(() => {
      window.open = () => null;
    });
    await dialog(page).getByRole('button', { name: 'Imprimir / PDF' }).click();
    await expect.poll(() => dialog(page).getByRole('alert').textContent()).toBe('Permite abrir la ventana del reporte para imprimir o guardar como PDF.');
    expect((await saveCsv(page)).name).toBe('tolmur-tareas-2026-03-05.csv');
    await page.context().close();
  });
});

describe('the home card of my tasks', () => {
  const counters = (page: Page) => page.locator('.task-today .task-today-counter').allTextContents();

  it('counts my assigned tasks from the report', async () => {
    await seedTask({ title: 'Vencida', assigneeIds: [ids.ana], dueDate: '2026-03-01' });
    await seedTask({ title: 'Hoy', assigneeIds: [ids.ana], dueDate: '2026-03-05', status: 'in_progress' });
    await seedTask({ title: 'Hecha', assigneeIds: [ids.ana, ids.bruno], status: 'done' });
    await seedTask({ title: 'Sin responsable', assigneeIds: [] });
    await seedTask({ title: 'De Bruno', assigneeIds: [ids.bruno] });
    const page = await pageOn(browserOf(), '/');
    await expect.poll(() => counters(page)).toEqual(['2Pendientes', '1Importantes', '1Completadas', '1Vencidas']);
    expect(await page.locator('.task-ring').getAttribute('aria-label')).toBe('1 completadas de 3');
    expect(await page.locator('.task-today-line').textContent()).toBe('1 para hoy · 1 en curso · 0 esperando');
    await page.context().close();
  });

  it('drops a task I can no longer see, or that was deleted, from the counters at once', async () => {
    await seedTask({ title: 'Mía', assigneeIds: [ids.ana] });
    const moved = await seedTask({ title: 'Pasa a Bruno', assigneeIds: [ids.ana], createdBy: ids.bruno });
    const gone = await seedTask({ title: 'Se borra', assigneeIds: [ids.ana], createdBy: ids.bruno });
    const page = await pageOn(browserOf(), '/');
    await expect.poll(() => counters(page)).toEqual(['3Pendientes', '0Importantes', '0Completadas', '0Vencidas']);
    // Bruno makes it private to himself: Ana's page hears it (on its socket) is hidden from her.
    await socketConnected(page);
    await control(`/__test/issues/${moved.id}/change`, { actorId: ids.bruno, patch: { visibility: 'private', assigneeIds: [ids.bruno] } });
    await expect.poll(() => counters(page)).toEqual(['2Pendientes', '0Importantes', '0Completadas', '0Vencidas']);
    await api('DELETE', `/issues/${gone.id}`, undefined, { ...ANA, email: 'bruno@andes.test' });
    await expect.poll(() => counters(page)).toEqual(['1Pendientes', '0Importantes', '0Completadas', '0Vencidas']);
    await page.context().close();
  });

  it('shows a failed load with a retry that loads again', async () => {
    await seedTask({ title: 'Hecha', assigneeIds: [ids.ana], status: 'done' });
    await service().script({ method: 'GET', path: '/api/v1/issues/report', status: 500, error: { code: 'internal' } });
    const page = await pageOn(browserOf(), '/');
    const alert = page.locator('.task-today [role="alert"]');
    await expect.poll(() => alert.textContent()).toBe('No fue posible actualizar las estadísticas. Reintentar');
    expect(await counters(page)).toEqual(['—Pendientes', '—Importantes', '—Completadas', '—Vencidas']);
    await alert.getByRole('button', { name: 'Reintentar' }).click();
    await expect.poll(() => counters(page)).toEqual(['0Pendientes', '0Importantes', '1Completadas', '0Vencidas']);
    expect(await alert.count()).toBe(0);
    await page.context().close();
  });
});
