// The PDF screen on a 100-page PDF, in Debian's chromium under the desktop shell's content security
// policy. Figures only, never pass or fail.
//   cd web && npm run build && node ../bench/pdf-first-page.mjs
// 1. Click to first page: from the click on the PDF's chip to the frame after page 1's canvas is drawn,
//    for the page's first PDF (the pdf.js worker starts then) and its second (target at most 500 ms each).
//    Median and max over 5 fresh pages.
// 2. Fast scroll: the stage scrolled to the end in 40 frames; how many page canvases were drawn, and
//    how many once it has settled at the end.
import { join } from 'node:path';
import { root, signedInPage, startService } from './service-double.mjs';

const RUNS = 5;
const CONV = '0d000000-0000-4000-8000-000000000002';
const BRUNO = '0b000000-0000-4000-8000-000000000002';
const POLICY =
  "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; connect-src 'self' ipc: http://bridge.localhost https: wss:; " +
  "style-src 'self' 'unsafe-inline' https://fonts.googleapis.com; font-src 'self' data: https://fonts.gstatic.com; " +
  "img-src 'self' data: blob: https:; media-src 'self' data: blob: https:; worker-src 'self' blob:; frame-src https:; object-src 'none'; base-uri 'none'";
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const ms = (x) => `${x.toFixed(0)} ms`;

const service = await startService(join(root, 'web/dist'));
const post = (path, body) =>
  fetch(service.url + path, { method: 'POST', headers: { 'content-type': 'application/json' }, body: JSON.stringify(body) }).then((r) => r.json().catch(() => null));

await post('/__test/page-policy', { policy: POLICY });
const pdfs = [];
for (const name of ['primero.pdf', 'segundo.pdf']) pdfs.push(await post('/__test/pdf', { kind: 'hundred', name, ownerId: BRUNO, conversationId: CONV }));
await post(`/__test/conversations/${CONV}/seed`, { messages: pdfs.map((a) => ({ authorId: BRUNO, body: a.name, attachmentIds: [a.id] })) });

/** From the click on message `seq`'s chip to the frame after page 1 is drawn, with the screen's and the pages' first frames. */
function openToFirstPage(page, seq) {
  return page.evaluate(async (selector) => {
    const frame = () => new Promise((r) => requestAnimationFrame(r));
    const clicked = performance.now();
    document.querySelector(selector).click();
    const steps = {};
    while (!document.querySelector('.sign-page[data-page="1"] canvas[data-rendered]')) {
      await frame();
      if (!steps.screen && document.querySelector('.sign-screen')) steps.screen = performance.now() - clicked;
      if (!steps.pages && document.querySelector('.sign-page')) steps.pages = performance.now() - clicked;
    }
    return { total: (await frame()) - clicked, ...steps };
  }, `#msg-${CONV}-${seq} .att-chip-btn`);
}

async function closePdf(page) {
  await page.locator('.sign-bar .icon-btn').first().click();
  await page.locator('.sign-screen').waitFor({ state: 'detached' });
}

const first = [];
const second = [];
let scrolled = null;
for (let run = 0; run < RUNS; run += 1) {
  const { browser, page } = await signedInPage(service, (b) => b, { viewport: { width: 1280, height: 900 } });
  await page.waitForSelector('.shell');
  await page.goto(`${service.url}/c/${CONV}`);
  await page.waitForSelector(`#msg-${CONV}-2 .att-chip-btn`);
  first.push(await openToFirstPage(page, 1));
  await closePdf(page);
  second.push(await openToFirstPage(page, 2));
  if (run === 0) {
    scrolled = await page.evaluate(async () => {
      const frame = () => new Promise((r) => requestAnimationFrame(r));
      const stage = document.querySelector('.sign-stage');
      const drawn = () => document.querySelectorAll('.sign-canvas[data-rendered]').length;
      const before = drawn();
      for (let i = 1; i <= 40; i += 1) {
        stage.scrollTop = ((stage.scrollHeight - stage.clientHeight) * i) / 40;
        await frame();
      }
      const during = drawn() - before;
      const until = performance.now() + 3000;
      while (performance.now() < until && !document.querySelector('.sign-page[data-page="100"] canvas[data-rendered]')) await frame();
      await new Promise((r) => setTimeout(r, 300));
      const pages = [...document.querySelectorAll('.sign-canvas[data-rendered]')].map((c) => c.parentElement.dataset.page);
      return { during, settled: pages.join(', '), lastDrawn: Boolean(document.querySelector('.sign-page[data-page="100"] canvas[data-rendered]')) };
    });
  }
  await browser.close();
}
service.stop();

console.log(`100-page PDF, click on its chip to page 1 painted (target <= 500 ms), ${RUNS} fresh pages:`);
for (const [label, runs] of [["the page's first PDF: ", first], ["the page's second PDF:", second]]) {
  const totals = runs.map((r) => r.total);
  console.log(`  ${label} median ${ms(median(totals))}, max ${ms(Math.max(...totals))}  [${totals.map(ms).join(', ')}]`);
  console.log(`    of which the screen shown after a median ${ms(median(runs.map((r) => r.screen)))}, the pages laid out after ${ms(median(runs.map((r) => r.pages)))}`);
}
console.log('Fast scroll to the end (40 frames):');
console.log(`  canvases drawn during the scroll: ${scrolled.during}; pages drawn once settled: ${scrolled.settled}; page 100 drawn: ${scrolled.lastDrawn}`);
