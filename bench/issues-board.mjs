// The tasks screen in Debian's chromium against the double. Figures only, never pass or fail.
//   cd web && npx vite build && node ../bench/issues-board.mjs
// 2,000 tasks in 40 chats, a fifth of them sub-tasks, half of them Ana's, each with a field; the store
// already holds them (the screen was visited once). Median and max of 5:
// 1. /asuntos from navigation to the first frame with its rows, in the list view and in the board view
//    (target at most 300 ms each), and to the frame with all of them (on the board, whose columns draw
//    the rows near the view, all those it draws);
// 2. a keystroke in the search to the next frame (target at most 50 ms), and to the frame whose list
//    follows it;
// 3. a change of the status filter to the next frame and to the frame whose list follows it (printed).
import { join } from 'node:path';
import { root, signedInPage, startService } from './service-double.mjs';
import { timeVisit as visit, visitTasks } from './tasks-screen.mjs';

const dist = join(root, 'web/dist');
const RUNS = 5;
const TASKS = 2000;
const CHATS = 40;

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const ms = (x) => `${x.toFixed(1)} ms`;
const line = (label, xs, target) => console.log(`  ${label.padEnd(34)} median ${ms(median(xs))}  max ${ms(Math.max(...xs))}${target ? `  (target ${target})` : ''}`);

async function control(service, path, body) {
  const res = await fetch(service.url + path, { method: 'POST', headers: { 'content-type': 'application/json' }, body: JSON.stringify(body) });
  if (!res.ok) throw new Error(`${path}: ${res.status} ${await res.text()}`);
  return res.json();
}

const service = await startService(dist);
await control(service, '/__test/issues/fixture', { count: TASKS, chats: CHATS, childShare: 0.2 });
const { browser, page } = await signedInPage(service, (b) => b, { viewport: { width: 1440, height: 900 } });
await page.locator('.shell').waitFor({ timeout: 60_000 });

/** Sets a control's value as typing or choosing does; the times to the next frame and to the list that follows it. */
function timeChange(selector, value) {
  return page.evaluate(
    async ({ selector, value }) => {
      const frame = () => new Promise((r) => requestAnimationFrame(r));
      const el = document.querySelector(selector);
      const select = el instanceof HTMLSelectElement;
      const proto = select ? HTMLSelectElement.prototype : HTMLInputElement.prototype;
      const board = document.querySelector('.issues-board');
      const [search, status] = board.getAttribute('data-shown').split('|');
      const wanted = select ? `${search}|${value}` : `${value}|${status}`;
      const start = performance.now();
      Object.getOwnPropertyDescriptor(proto, 'value').set.call(el, value);
      el.dispatchEvent(new Event(select ? 'change' : 'input', { bubbles: true }));
      const next = (await frame()) - start;
      for (;;) {
        const now = await frame();
        if (board.getAttribute('data-shown') === wanted) return { next, list: now - start };
        if (now - start > 20_000) throw new Error('the list never followed');
      }
    },
    { selector, value },
  );
}

// The first visit loads the screen's code and every task into the store.
await visitTasks(page);
await page.locator('.issues-board[data-loaded="1"] .issue-row').first().waitFor({ timeout: 30_000 });

const list = [];
for (let run = 0; run < RUNS; run += 1) list.push(await visit(page, '.issues-section .issue-row'));
const shownRows = await page.locator('.issues-board .issue-row').count();

const search = [];
const words = ['t', 'ta', 'tar', 'tare', 'tarea'];
for (const word of words) search.push(await timeChange('.issues-toolbar input[type="search"]', word));
await timeChange('.issues-toolbar input[type="search"]', '');

const filter = [];
for (const value of ['open', 'all', 'processing', 'all', 'open']) filter.push(await timeChange('.issues-toolbar select[aria-label="Estado"]', value));
await timeChange('.issues-toolbar select[aria-label="Estado"]', 'all');

await page.getByRole('button', { name: 'Tablero' }).click();
await page.locator('.issues-column .issue-row').first().waitFor();
const board = [];
for (let run = 0; run < RUNS; run += 1) board.push(await visit(page, '.issues-column .issue-row'));
const boardRows = await page.locator('.issues-column .issue-row').count();

console.log(`tasks screen: ${TASKS} tasks in ${CHATS} chats, a fifth sub-tasks, the store loaded; "Mis tareas" shows ${shownRows} rows in the list, ${boardRows} on the board`);
const pick = (xs, key) => xs.map((x) => x[key]);
line('list: navigation to painted rows', pick(list, 'first'), '300 ms');
line('list: navigation to all rows', pick(list, 'all'));
line('board: navigation to painted rows', pick(board, 'first'), '300 ms');
line('board: navigation to all rows', pick(board, 'all'));
line('search keystroke to next frame', pick(search, 'next'), '50 ms');
line('search keystroke to its list', pick(search, 'list'));
line('status filter to next frame', pick(filter, 'next'));
line('status filter to its list', pick(filter, 'list'));
await browser.close();
service.stop();
