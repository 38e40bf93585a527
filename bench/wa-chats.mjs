// The WhatsApp chats pane of the grid in Debian's chromium against the double. Figures only, never
// pass or fail.
//   cd web && npm run build && node ../bench/wa-chats.mjs
// 1,000 chats of one account read as 13 pages of at most 80: the first page (after "Solo grupos" and
// back to "Todos"), then 12 presses on "Cargar más". For each page, from the moment its answer reached
// the page to the first animation frame with its rows drawn: the merge into the held list, the sort
// and the render (target at most 50 ms per page); and from the press to that frame, the double's
// answer included (printed). Median and max over 3 runs, and the last page, whose list is the longest.
import { join } from 'node:path';
import { control, median, ms, root, signedInPage, startService } from './service-double.mjs';

const RUNS = 3;
const CHATS = 1000;
const SEEDED = 4;
const service = await startService(join(root, 'web/dist'));
await control(service, '/__test/whatsapp/chats', { accountId: 'wa-ana-personal', count: CHATS - SEEDED, prefix: 'Cliente' });

const { browser, page } = await signedInPage(service, (b) => b, { viewport: { width: 1280, height: 900 } });
// When each chat list answer reaches the page: the store's requests all go through fetch.
await page.context().addInitScript(() => {
  const real = window.fetch.bind(window);
  window.fetch = async (...args) => {
    const response = await real(...args);
    const url = typeof args[0] === 'string' ? args[0] : args[0].url;
    if (url.includes('/whatsapp/chats?')) window.__chatsArrived = performance.now();
    return response;
  };
});
await page.waitForSelector('.shell');
await page.evaluate(() => localStorage.setItem('tolmur:split', JSON.stringify(['wachats:'])));
await page.goto(`${service.url}/cuadricula`);
await page.locator('.wa-pane-row').first().waitFor();

/** Presses a control of the pane; answers the times once the row count passes `above`. */
const press = (selector, above) =>
  page.evaluate(
    async ({ selector, above }) => {
      const rows = () => document.querySelectorAll('.wa-chats-pane .wa-pane-row').length;
      const list = document.querySelector('.wa-chats-pane .wa-pane-rows');
      const start = performance.now();
      window.__chatsArrived = 0;
      document.querySelector(selector).click();
      await new Promise((done) => {
        const watch = new MutationObserver(() => {
          if (rows() <= above) return;
          watch.disconnect();
          done();
        });
        watch.observe(list, { childList: true, subtree: true });
      });
      const frame = await new Promise((done) => requestAnimationFrame(done));
      return { work: frame - window.__chatsArrived, total: frame - start, rows: rows() };
    },
    { selector, above },
  );

const firsts = [];
const further = [];
const lasts = [];
for (let run = 0; run < RUNS; run++) {
  await page.getByRole('button', { name: 'Solo grupos' }).click();
  await page.waitForFunction(() => document.querySelectorAll('.wa-chats-pane .wa-pane-row').length < 80);
  firsts.push(await press('.wa-chats-pane .wa-pane-switches [role="group"] button:first-child', 1));
  for (let n = 2; n <= 13; n++) {
    const held = await page.locator('.wa-chats-pane .wa-pane-row').count();
    await page.locator('.wa-pane-more:not([disabled])').waitFor();
    const one = await press('.wa-pane-more', held);
    further.push(one);
    if (n === 13) lasts.push(one);
  }
}
const rowsAtEnd = await page.locator('.wa-chats-pane .wa-pane-row').count();
const line = (label, xs) =>
  console.log(
    `${label}: answer to painted rows median ${ms(median(xs.map((x) => x.work)))}, max ${ms(Math.max(...xs.map((x) => x.work)))}; ` +
      `press to painted rows median ${ms(median(xs.map((x) => x.total)))}, max ${ms(Math.max(...xs.map((x) => x.total)))}`,
  );
console.log(`${rowsAtEnd} chats listed after 13 pages (target at most 50 ms per page from the answer)`);
line('first page (80 rows)', firsts);
line('pages 2 to 13', further);
line(`last page (${lasts[0]?.rows} rows)`, lasts);

await browser.close();
service.stop();
