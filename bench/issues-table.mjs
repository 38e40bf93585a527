// The tasks screen's table view in Debian's chromium against the double. Figures only, never pass or fail.
//   cd web && npx vite build && node ../bench/issues-table.mjs
// 4,000 tasks in 20 groups, each group with 10 task columns (5 dropdowns, 2 boxes, 2 texts, a number),
// every task open or waiting, so each row carries 7 editors; the store already holds them, and "Mis
// tareas" (where every visit starts) shows 2,000 of them. Median and max of 5:
// 1. /asuntos from navigation to the first frame with table rows (target at most 300 ms), and to the
//    frame with all 2,000 rows;
// 2. a change of a row's dropdown to the moment its PATCH goes out (target at most 50 ms), and to the
//    next animation frame's callback.
import { join } from 'node:path';
import { control, median, ms, root, signedInPage, startService } from './service-double.mjs';
import { timeVisit, visitTasks } from './tasks-screen.mjs';

const dist = join(root, 'web/dist');
const RUNS = 5;
const TASKS = 4000;
const CHATS = 20;
const ROWS = '.issue-table tbody tr';

const line = (label, xs, target) => console.log(`  ${label.padEnd(38)} median ${ms(median(xs))}  max ${ms(Math.max(...xs))}${target ? `  (target ${target})` : ''}`);
const select = (name, options) => ({ name, type: 'select', options });
const columns = [
  select('Tipo', ['Bug', 'Mejora', 'Idea']),
  select('Prioridad', ['Alta', 'Media', 'Baja']),
  select('Zona', ['Norte', 'Centro', 'Sur']),
  select('Canal', ['Correo', 'Teléfono', 'Chat']),
  select('Área', ['Bodega', 'Ventas', 'Flota']),
  { name: 'Urgente', type: 'checkbox' },
  { name: 'Facturable', type: 'checkbox' },
  { name: 'Contacto', type: 'text' },
  { name: 'Referencia', type: 'text' },
  { name: 'Horas', type: 'number' },
];

const service = await startService(dist);
const { conversationIds } = await control(service, '/__test/issues/fixture', { count: TASKS, chats: CHATS, childShare: 0 });
for (const id of conversationIds) await control(service, `/__test/conversations/${id}/task-settings`, { columns });
const { browser, page } = await signedInPage(service, (b) => b, { viewport: { width: 1440, height: 900 } });
await page.locator('.shell').waitFor({ timeout: 60_000 });

// The first visit loads the screen's code, every task and every group's columns.
await visitTasks(page);
await page.locator('.issues-board[data-loaded="1"] .issues-toolbar').waitFor({ timeout: 30_000 });
await page.getByRole('button', { name: 'Tabla' }).click();
await page.locator(`${ROWS} select[aria-label="Tipo"]`).first().waitFor({ timeout: 30_000 });

const visits = [];
for (let run = 0; run < RUNS; run += 1) visits.push(await timeVisit(page, ROWS));
await page.locator(`${ROWS} select[aria-label="Tipo"]`).first().waitFor();
const shown = await page.locator(ROWS).count();
const editors = await page.locator(`${ROWS} .task-field-input`).count();

/** Picks a value in the first row's Tipo dropdown; the times to its PATCH leaving and to the next frame. */
function timeChange(value) {
  return page.evaluate(async (value) => {
    const el = document.querySelector('.issue-table tbody tr select[aria-label="Tipo"]');
    const original = window.fetch;
    let sent = null;
    window.fetch = function (input, init) {
      if (sent === null && init?.method === 'PATCH') sent = performance.now();
      return original.call(this, input, init);
    };
    try {
      const start = performance.now();
      Object.getOwnPropertyDescriptor(HTMLSelectElement.prototype, 'value').set.call(el, value);
      el.dispatchEvent(new Event('change', { bubbles: true }));
      await new Promise((r) => requestAnimationFrame(r));
      const next = performance.now() - start;
      while (sent === null) {
        if (performance.now() - start > 10_000) throw new Error('no PATCH went out');
        await new Promise((r) => setTimeout(r, 0));
      }
      return { patch: sent - start, next };
    } finally {
      window.fetch = original;
    }
  }, value);
}

const changes = [];
for (const value of ['Idea', 'Mejora', 'Idea', 'Bug', 'Mejora']) {
  changes.push(await timeChange(value));
  // The answer lands before the next pick.
  await page.waitForFunction((v) => document.querySelector('.issue-table tbody tr select[aria-label="Tipo"]')?.value === v, value);
}

console.log(`table view: ${TASKS} tasks in ${CHATS} groups of ${columns.length} columns, the store loaded; "Mis tareas" shows ${shown} rows with ${editors} editors`);
const pick = (xs, key) => xs.map((x) => x[key]);
line('navigation to painted rows', pick(visits, 'first'), '300 ms');
line('navigation to all rows', pick(visits, 'all'));
line('dropdown change to its PATCH', pick(changes, 'patch'), '50 ms');
line('dropdown change to next frame', pick(changes, 'next'));
await browser.close();
service.stop();
