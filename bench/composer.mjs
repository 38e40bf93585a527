// The composer and the emoji picker in Debian's chromium against the double. Figures only, never pass or fail.
//   cd web && npm run build && node ../bench/composer.mjs
// 1. Typing: in the composer of a conversation with 2,000 loaded messages, each keystroke from its
//    keydown to the next animation frame (target: median at most 16 ms, max at most 33 ms).
// 2. Picker: a click on the composer's emoji button, with the catalogue already loaded, to the frame
//    after its grid of emoji shows (target at most 100 ms).
// 3. Search: one keystroke in the picker's search field, over the whole catalogue, to the next frame
//    after the results show (target at most 16 ms).
// 4. Catalogue: the bytes of each language's emoji set and of the shortcodes, raw and brotli.
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { brotliCompressSync, constants } from 'node:zlib';
import { root, signedInPage, startService } from './service-double.mjs';

const dist = join(root, 'web/dist');
const CONV = '0d000000-0000-4000-8000-000000000002';
const ANA = '0b000000-0000-4000-8000-000000000001';
const BRUNO = '0b000000-0000-4000-8000-000000000002';
const KEYS = 60;
const RUNS = 7;

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const ms = (x) => `${x.toFixed(1)} ms`;
const kb = (n) => `${(n / 1024).toFixed(1)} KB`;

async function control(service, path, body) {
  const res = await fetch(service.url + path, { method: 'POST', headers: { 'content-type': 'application/json' }, body: JSON.stringify(body) });
  if (!res.ok) throw new Error(`${path}: ${res.status}`);
  return res.json();
}

/** Starts timing in the page: each keydown on the target, to the animation frame after it. */
function armKeyTiming(page, selector) {
  return page.evaluate((sel) => {
    window.__keys = [];
    document.querySelector(sel).addEventListener('keydown', (event) => {
      const start = event.timeStamp;
      requestAnimationFrame((frame) => window.__keys.push(frame - start));
    });
  }, selector);
}

const keyTimes = (page) => page.evaluate(() => window.__keys);

/** A click on the emoji button, to the frame after the picker's grid holds emoji. */
function timePickerOpen(page) {
  return page.evaluate(async () => {
    const button = document.querySelector('.composer button[aria-label="Insertar emoji"]');
    const start = performance.now();
    button.click();
    while (!document.querySelector('.emoji-picker .emoji-cell')) await new Promise((r) => requestAnimationFrame(r));
    const frame = await new Promise((r) => requestAnimationFrame(r));
    return frame - start;
  });
}

function catalogueSizes() {
  const assets = join(dist, 'assets');
  const rows = [];
  for (const name of readdirSync(assets)) {
    if (!/^(compact|github)-.*\.js$/.test(name)) continue;
    const body = readFileSync(join(assets, name));
    const text = body.toString('utf8');
    const what = name.startsWith('github') ? 'GitHub shortcodes' : text.includes('mano saludando') ? 'Spanish set' : 'English set';
    rows.push({ what, name, raw: body.length, brotli: brotliCompressSync(body, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length });
  }
  return rows.sort((a, b) => a.what.localeCompare(b.what));
}

const service = await startService(dist);
await control(service, `/__test/conversations/${CONV}/seed`, { count: 2000, days: 20, authorIds: [BRUNO, ANA], reads: { [ANA]: 2000 } });
const { browser, page } = await signedInPage(service, (b) => b, { viewport: { width: 1280, height: 800 } });
try {
  await page.waitForSelector('.shell');
  await page.goto(`${service.url}/c/${CONV}`);
  await page.waitForSelector(`#msg-${CONV}-2000`);
  const area = page.locator('.composer textarea');
  await area.click();
  await armKeyTiming(page, '.composer textarea');
  for (let i = 0; i < KEYS; i++) await page.keyboard.press(i % 12 === 11 ? 'Space' : 'KeyA');
  const typing = await keyTimes(page);
  console.log(`Typing ${KEYS} keys in the composer of a conversation with 2,000 loaded messages`);
  console.log(`  keydown to the next frame: median ${ms(median(typing))} (target at most 16 ms), max ${ms(Math.max(...typing))} (target at most 33 ms)`);

  await timePickerOpen(page);
  await page.keyboard.press('Escape');
  const opens = [];
  for (let i = 0; i < RUNS; i++) {
    opens.push(await timePickerOpen(page));
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => !document.querySelector('.emoji-picker'));
  }
  console.log(`Opening the emoji picker with the catalogue loaded, ${RUNS} runs`);
  console.log(`  click to the frame after its grid: median ${ms(median(opens))}, max ${ms(Math.max(...opens))} (target at most 100 ms)`);

  await timePickerOpen(page);
  const search = page.locator('.emoji-picker input');
  await armKeyTiming(page, '.emoji-picker input');
  const searches = [];
  for (const word of ['cara', 'mano', 'sol', 'taza', 'gato', 'luna', 'flor']) {
    await search.fill('');
    await page.evaluate(() => (window.__keys = []));
    await search.press(`Key${word[0].toUpperCase()}`);
    await page.waitForFunction(() => window.__keys.length > 0);
    searches.push((await keyTimes(page))[0]);
  }
  console.log(`One search keystroke over the whole catalogue, ${searches.length} runs`);
  console.log(`  keydown to the next frame: median ${ms(median(searches))}, max ${ms(Math.max(...searches))} (target at most 16 ms)`);

  console.log('Emoji catalogue chunks (loaded on first use, once per language)');
  for (const r of catalogueSizes()) console.log(`  ${r.what.padEnd(18)} ${r.name.padEnd(28)} ${kb(r.raw).padStart(10)} raw ${kb(r.brotli).padStart(10)} brotli`);
} finally {
  await browser.close();
  service.stop();
}
