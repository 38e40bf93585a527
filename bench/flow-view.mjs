// The tasks screen's AI flow view and the task report in Debian's chromium against the double. Figures
// only, never pass or fail.
//   cd web && npx vite build && node ../bench/flow-view.mjs
// 2,000 top-level tasks in two groups spread over the five columns (a fifth of them tickets with an id,
// a client and a priority); the store already holds them. Median and max of 5:
// 1. /asuntos with the flow view chosen, from navigation to the first frame with cards (target at most
//    300 ms) and to the frame with all of them (all those its columns draw: the cards near the view);
// 2. an `issue.updated` that moves a card to "Por revisar": from the socket frame's arrival to the painted
//    frame with the card in its new column (target at most 50 ms);
// 3. the task report of those tasks ("Todas las que puedo ver"): a press on "CSV" to its file's blob, and
//    on "Imprimir / PDF" to the HTML written into the report window (printed).
import { join } from 'node:path';
import { control, fixtureIds, median, ms, root, signedInPage, startService } from './service-double.mjs';
import { timeVisit, visitTasks } from './tasks-screen.mjs';

const dist = join(root, 'web/dist');
const RUNS = 5;
const TASKS = 2000;
const CARDS = '.flow-card';
const { ana, bruno, convOps, convPuerto } = fixtureIds;

const line = (label, xs, target) => console.log(`  ${label.padEnd(44)} median ${ms(median(xs))}  max ${ms(Math.max(...xs))}${target ? `  (target ${target})` : ''}`);

/** The n-th task: its column by n, every fifth a ticket. */
function task(n) {
  const at = new Date(Date.now() - (n % 90) * 3_600_000).toISOString();
  const shape = [
    { assigneeIds: [] },
    { assigneeIds: [n % 2 ? ana : bruno], status: 'in_progress' },
    { assigneeIds: [ana], review: 'pending', reviewAt: at },
    { assigneeIds: [bruno], review: 'human', reviewAt: at },
    { assigneeIds: [ana], status: 'done', closedAt: at },
  ][n % 5];
  const ticket = n % 5 === 0 ? { externalId: String(1000 + n), title: `Ticket #${1000 + n} · Cambio de clave`, externalMeta: { Cliente: `Cliente ${n % 40}`, Prioridad: ['Alta', 'Media', 'Baja'][n % 3] } } : {};
  return { createdBy: ana, conversationId: n % 2 ? convOps : convPuerto, title: `Tarea ${n + 1}`, statusSince: at, ...shape, ...ticket };
}

const service = await startService(dist);
for (let start = 0; start < TASKS; start += 100) {
  await Promise.all(Array.from({ length: 100 }, (_v, i) => control(service, '/__test/issues', task(start + i))));
}
const { browser, page } = await signedInPage(service, (b) => b, { viewport: { width: 1440, height: 900 } });
await page.locator('.shell').waitFor({ timeout: 60_000 });
// Every `issue.updated` frame of the socket is noted with its arrival time.
await page.context().addInitScript(() => {
  window.__arrivals = [];
  const Native = window.WebSocket;
  window.WebSocket = class extends Native {
    constructor(...args) {
      super(...args);
      this.addEventListener('message', (event) => {
        if (typeof event.data === 'string' && event.data.includes('issue.updated')) window.__arrivals.push({ at: performance.now(), data: event.data });
      });
    }
  };
});
await page.reload();
await page.locator('.shell').waitFor({ timeout: 60_000 });

await visitTasks(page);
await page.locator('.issues-board[data-loaded="1"] .issues-toolbar').waitFor({ timeout: 30_000 });
await page.getByRole('button', { name: '🤖 Flujo IA' }).click();
await page.locator(CARDS).first().waitFor({ timeout: 30_000 });

const visits = [];
for (let run = 0; run < RUNS; run += 1) visits.push(await timeVisit(page, CARDS));
await page.locator(CARDS).first().waitFor();
const shown = await page.locator(CARDS).count();

/** Moves a card of the work column to review through the double; arrival of its event to the painted frame. */
async function timeMove() {
  const id = await page.locator('.flow-work .flow-card').first().getAttribute('data-issue-id');
  await page.evaluate(() => {
    window.__arrivals = [];
  });
  await control(service, `/__test/issues/${id}/change`, { actorId: bruno, patch: { review: 'pending' } });
  return page.evaluate(async (id) => {
    const moved = () => document.querySelector(`.flow-review .flow-card[data-issue-id="${id}"]`);
    const start = performance.now();
    for (;;) {
      const arrival = window.__arrivals.find((a) => a.data.includes(id));
      if (arrival && moved()) {
        await new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
        return performance.now() - arrival.at;
      }
      if (performance.now() - start > 10_000) throw new Error('the card never moved');
      await new Promise((r) => setTimeout(r, 0));
    }
  }, id);
}

const moves = [];
for (let run = 0; run < RUNS; run += 1) moves.push(await timeMove());

// The report: the CSV's blob and the HTML written into a stand-in for the report window.
await page.getByRole('button', { name: '⤓ Reporte' }).click();
const report = page.getByRole('dialog', { name: 'Exportar reporte' });
await report.waitFor({ timeout: 30_000 });
await report.getByRole('combobox').selectOption('team');
const built = (button) =>
  page.evaluate(async (button) => {
    const createUrl = URL.createObjectURL;
    const open = window.open;
    let done = null;
    let size = 0;
    URL.createObjectURL = (blob) => {
      done = performance.now();
      size = blob.size;
      return createUrl.call(URL, blob);
    };
    window.open = () => ({
      opener: null,
      focus() {},
      document: {
        open() {},
        write(html) {
          done = performance.now();
          size = html.length;
        },
        close() {},
      },
    });
    try {
      const target = [...document.querySelectorAll('.modal button')].find((b) => b.textContent === button);
      const start = performance.now();
      target.click();
      while (done === null) await new Promise((r) => setTimeout(r, 0));
      return { time: done - start, size };
    } finally {
      URL.createObjectURL = createUrl;
      window.open = open;
    }
  }, button);
const csv = [];
const html = [];
for (let run = 0; run < RUNS; run += 1) {
  csv.push(await built('CSV'));
  html.push(await built('Imprimir / PDF'));
}

console.log(`flow view: ${TASKS} tasks over the five columns, the store loaded; ${shown} cards shown`);
line('navigation to painted cards', visits.map((v) => v.first), '300 ms');
line('navigation to all cards', visits.map((v) => v.all));
line('issue.updated arrival to the moved card painted', moves, '50 ms');
line(`report CSV built (${csv[0].size} bytes)`, csv.map((c) => c.time));
line(`report HTML built (${html[0].size} characters)`, html.map((h) => h.time));
await browser.close();
service.stop();
