// The task detail in Debian's chromium against the double. Figures only, never pass or fail.
//   cd web && npx vite build && node ../bench/task-detail.mjs
// A task with 400 events (200 comments, 200 status changes) and 20 files (10 pictures, 10 text files),
// opened by a click on its row of the today screen, median and max of 5 openings:
// 1. painted from the store: the click to the first frame showing the dialog with its state bar
//    (target at most 100 ms);
// 2. with its events: the click to the first frame showing all 200 comments (target at most 250 ms).
import { join } from 'node:path';
import { root, signedInPage, startService } from './service-double.mjs';

const dist = join(root, 'web/dist');
const RUNS = 5;
const OPS = '0d000000-0000-4000-8000-000000000002';
const ANA = '0b000000-0000-4000-8000-000000000001';
const PNG = 'iVBORw0KGgoAAAANSUhEUgAAAAQAAAAECAIAAAAmkwkpAAAAEklEQVR4nGP4z8DAwMDAxMDAAAAN/gEDVJ0RUwAAAABJRU5ErkJggg==';
const COMMENTS = 200;

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const ms = (x) => `${x.toFixed(1)} ms`;

async function control(service, path, body) {
  const res = await fetch(service.url + path, { method: 'POST', headers: { 'content-type': 'application/json' }, body: JSON.stringify(body) });
  if (!res.ok) throw new Error(`${path}: ${res.status} ${await res.text()}`);
  return res.json();
}

const service = await startService(dist);
const files = [];
for (let n = 0; n < 20; n += 1) {
  const picture = n < 10;
  const stored = await control(service, '/__test/attachments', {
    ownerId: ANA,
    conversationId: OPS,
    name: picture ? `foto${n}.png` : `nota${n}.txt`,
    contentType: picture ? 'image/png' : 'text/plain',
    base64: picture ? PNG : 'aG9sYQ==',
  });
  files.push(stored.id);
}
const task = await control(service, '/__test/issues', { createdBy: ANA, conversationId: OPS, title: 'Inventario de bodega', assigneeIds: [ANA], attachmentIds: files });
await control(service, `/__test/issues/${task.id}/events`, { count: 2 * COMMENTS, actorId: ANA });

const { browser, page } = await signedInPage(service, (b) => b, { viewport: { width: 1280, height: 800 } });
const row = page.locator('.issue-row', { hasText: 'Inventario de bodega' });
await row.waitFor({ timeout: 20_000 });

/** Clicks the row; the times from the click to the frames showing the dialog and then its comments. */
function timeOpen() {
  return page.evaluate(async (comments) => {
    const frame = () => new Promise((r) => requestAnimationFrame(r));
    const start = performance.now();
    [...document.querySelectorAll('.issue-row')].find((el) => el.textContent.includes('Inventario de bodega')).click();
    let painted = null;
    for (;;) {
      const now = await frame();
      if (painted === null && document.querySelector('.modal .state-bar')) painted = now - start;
      if (document.querySelectorAll('.modal .issue-comment').length >= comments) return { painted: painted ?? now - start, events: now - start };
      if (now - start > 20_000) throw new Error('the comments never showed');
    }
  }, COMMENTS);
}

const painted = [];
const loaded = [];
for (let run = 0; run < RUNS; run += 1) {
  const t = await timeOpen();
  painted.push(t.painted);
  loaded.push(t.events);
  await page.keyboard.press('Escape');
  await page.locator('.modal').waitFor({ state: 'detached' });
}

console.log('task detail: a task of 400 events and 20 files, opened from its row of the today screen');
console.log(`  painted from the store   median ${ms(median(painted))}  max ${ms(Math.max(...painted))}  (target 100 ms)`);
console.log(`  with its events          median ${ms(median(loaded))}  max ${ms(Math.max(...loaded))}  (target 250 ms)`);
await browser.close();
service.stop();
