// The text sheet with a 5 MiB log of about 100,000 lines, in Debian's chromium. Figures only, never pass or fail.
//   cd web && npx vite build && node ../bench/code-sheet.mjs
// 1. Click to first lines: from the click on the file row's "</> Abrir" to the frame that shows the log's
//    first line in the editor, with the sheet's module already loaded by an earlier opening (target 600 ms).
// 2. Ctrl+End to last line: from the key in the editor to the frame that shows the log's last line
//    (target 100 ms). Median and max of 5 openings.
import { join } from 'node:path';
import { root, signedInPage, startService } from './service-double.mjs';

const RUNS = 5;
const CONV = '0d000000-0000-4000-8000-000000000002';
const BRUNO = '0b000000-0000-4000-8000-000000000002';
const SIZE = 5_242_880;
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const ms = (x) => `${x.toFixed(1)} ms`;

// Lines of 52 bytes, numbered, and a shorter last one that fills the log to exactly 5 MiB.
function makeLog() {
  const lines = [];
  let bytes = 0;
  for (let i = 1; bytes + 52 <= SIZE; i += 1) {
    const line = `${String(i).padStart(6, '0')} 2026-12-15T10:00:00Z INFO ruta lista en 12ms`.padEnd(51, '.');
    lines.push(line);
    bytes += 52;
  }
  const rest = SIZE - bytes;
  const last = 'FIN'.padEnd(rest - 1, '.');
  lines.push(last);
  return { text: `${lines.join('\n')}\n`, count: lines.length, first: lines[0], last };
}

async function control(service, path, body) {
  const response = await fetch(service.url + path, { method: 'POST', headers: { 'content-type': 'application/json' }, body: JSON.stringify(body) });
  if (!response.ok) throw new Error(`${path}: ${response.status}`);
  return response.json();
}

const log = makeLog();
const service = await startService(join(root, 'web/dist'));
const { browser, page } = await signedInPage(service, (b) => b, { viewport: { width: 1280, height: 800 } });
const stored = await control(service, '/__test/attachments', {
  ownerId: BRUNO,
  conversationId: CONV,
  name: 'servicio.log',
  contentType: 'text/plain',
  base64: Buffer.from(log.text, 'utf8').toString('base64'),
});
await control(service, `/__test/conversations/${CONV}/seed`, { messages: [{ authorId: BRUNO, body: 'registro', attachmentIds: [stored.id] }] });
await page.goto(`${service.url}/c/${CONV}`);
await page.waitForSelector('.att-code');

const openAndMeasure = () =>
  page.evaluate(
    async ({ first, last }) => {
      const frame = () => new Promise((r) => requestAnimationFrame(r));
      const shows = (text) => [...document.querySelectorAll('.code-sheet .cm-line')].some((line) => line.textContent === text);
      const clicked = performance.now();
      document.querySelector('.att-code').click();
      while (!shows(first)) await frame();
      const opened = (await frame()) - clicked;
      const content = document.querySelector('.code-sheet .cm-content');
      content.focus();
      await frame();
      const pressed = performance.now();
      content.dispatchEvent(new KeyboardEvent('keydown', { key: 'End', code: 'End', keyCode: 35, ctrlKey: true, bubbles: true, cancelable: true }));
      while (!shows(last)) await frame();
      const ended = (await frame()) - pressed;
      document.body.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true }));
      while (document.querySelector('.code-sheet')) await frame();
      return { opened, ended };
    },
    { first: log.first, last: log.last },
  );

const warm = await openAndMeasure();
const toFirst = [];
const toLast = [];
for (let run = 0; run < RUNS; run += 1) {
  const figures = await openAndMeasure();
  toFirst.push(figures.opened);
  toLast.push(figures.ended);
}
console.log(`log: ${SIZE} bytes, ${log.count} lines`);
console.log(`first opening (module loaded then): ${ms(warm.opened)}`);
console.log(`click to first lines, module cached: median ${ms(median(toFirst))}, max ${ms(Math.max(...toFirst))} (target ≤ 600 ms)`);
console.log(`Ctrl+End to last line: median ${ms(median(toLast))}, max ${ms(Math.max(...toLast))} (target ≤ 100 ms)`);
await browser.close();
service.stop();
