// The conversation view in Debian's chromium against the double. Figures only, never pass or fail.
//   cd web && npx vite build && node ../bench/conversation-view.mjs
// 1. Opening: a click on the sidebar row of a cached 50-message conversation, from the mark
//    `tolmur:chat-open:<id>` to the frame after `tolmur:chat-painted:<id>` (target at most 50 ms).
// 2. Scrolling: 10,000 loaded messages wheel-scrolled from the bottom to the top and back at 3,000 px/s;
//    (real wheel input), every frame's duration from animation-frame deltas and long-animation-frame entries (target: no
//    frame over 50 ms), their 95th percentile, the most `.msg` rows in the page and the JS heap.
//    SCROLL_PX=<n> caps each way at n pixels for a shorter run.
// 3. Arrival: one `message.created` into that window, the script time it costs (CDP ScriptDuration;
//    target at most 8 ms).
import { join } from 'node:path';
import { control, fixtureIds, loadAll, median, ms, pct, root, sidebarRow as row, signedInPage, startService, timeOpen } from './service-double.mjs';

const dist = join(root, 'web/dist');
const RUNS = 5;
const SPEED = 3000;
const { convPuerto: SMALL, convOps: LARGE, convDirect: OTHER, ana: ANA, bruno: BRUNO } = fixtureIds;
const cap = Number(process.env.SCROLL_PX) || Infinity;


/** Frame deltas and the most rows in the page, collected in the page from now until `stopFrames`. */
function startFrames(page) {
  return page.locator('.conv-list').evaluate((list) => {
    const probe = { deltas: [], rows: 0, running: true };
    window.__frames = probe;
    let last = performance.now();
    const tick = (now) => {
      probe.deltas.push(now - last);
      last = now;
      probe.rows = Math.max(probe.rows, list.querySelectorAll('.msg').length);
      if (probe.running) requestAnimationFrame(tick);
    };
    requestAnimationFrame((now) => {
      last = now;
      requestAnimationFrame(tick);
    });
  });
}

const stopFrames = (page) =>
  page.evaluate(() => {
    window.__frames.running = false;
    return { deltas: window.__frames.deltas, rows: window.__frames.rows };
  });

const scrollTop = (page) => page.locator('.conv-list').evaluate((l) => l.scrollTop);
const atBottom = (page) => page.locator('.conv-list').evaluate((l) => l.scrollHeight - l.scrollTop - l.clientHeight < 1);

/** Real wheel input over the list at a steady speed one way, until its end or the cap; the pixels moved. */
async function scrollWay(page, direction, speed, limit) {
  const box = await page.locator('.conv-list').boundingBox();
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  const start = await scrollTop(page);
  let last = performance.now();
  let sent = 0;
  for (;;) {
    await new Promise((r) => setTimeout(r, 16));
    const now = performance.now();
    const step = (speed * (now - last)) / 1000;
    last = now;
    await page.mouse.wheel(0, direction * step);
    sent += step;
    if (sent >= limit) break;
    if (sent % 2000 < step) {
      const top = await scrollTop(page);
      if (direction < 0 ? top <= 0 : await atBottom(page)) break;
    }
  }
  return Math.abs((await scrollTop(page)) - start);
}

const service = await startService(dist);
await control(service, `/__test/conversations/${SMALL}/seed`, { count: 50, days: 1, authorIds: [BRUNO], reads: { [ANA]: 50 } });
await control(service, `/__test/conversations/${LARGE}/seed`, { count: 10000, days: 40, authorIds: [BRUNO, ANA], reads: { [ANA]: 10000 } });
const { browser, page } = await signedInPage(service, (b) => b, { viewport: { width: 1280, height: 800 } });
try {
  await page.waitForSelector(row(SMALL));
  await page.click(row(SMALL));
  await page.waitForSelector(`#msg-${SMALL}-50`);
  const opens = [];
  for (let i = 0; i < RUNS; i++) {
    await page.click(row(OTHER));
    await page.waitForSelector(`.conv h1`);
    await page.waitForFunction((id) => !document.querySelector(`#msg-${id}-50`), SMALL);
    opens.push(await timeOpen(page, SMALL));
  }
  console.log(`Opening a cached 50-message conversation from the sidebar, ${RUNS} runs`);
  console.log(`  open mark to the frame after its rows: median ${ms(median(opens))}, max ${ms(Math.max(...opens))} (target at most 50 ms) (${opens.map((x) => x.toFixed(1)).join(', ')})`);

  await page.click(row(LARGE));
  await page.waitForSelector(`#msg-${LARGE}-10000`);
  await loadAll(page);
  await page.locator('.conv-list').focus();
  await page.keyboard.press('End');
  await page.waitForSelector(`#msg-${LARGE}-10000`);
  await page.evaluate(() => {
    window.__loaf = [];
    new PerformanceObserver((list) => window.__loaf.push(...list.getEntries().map((e) => e.duration))).observe({ type: 'long-animation-frame', buffered: false });
  });
  await startFrames(page);
  const up = await scrollWay(page, -1, SPEED, cap);
  const down = await scrollWay(page, 1, SPEED, cap);
  const { deltas, rows } = await stopFrames(page);
  const loaf = await page.evaluate(() => window.__loaf);
  const heap = await page.evaluate(() => performance.memory?.usedJSHeapSize ?? 0);
  console.log(`Scrolling 10,000 loaded messages at ${SPEED} px/s by wheel, ${Math.round(up)} px up and ${Math.round(down)} px down`);
  console.log(`  frames: ${deltas.length}, longest ${ms(Math.max(...deltas))} (target: none over 50 ms), p95 ${ms(pct(deltas, 0.95))}, over 50 ms: ${deltas.filter((d) => d > 50).length}`);
  console.log(`  long animation frames: ${loaf.length}${loaf.length ? `, longest ${ms(Math.max(...loaf))}` : ''}`);
  console.log(`  most .msg rows in the page: ${rows}; JS heap ${(heap / 1048576).toFixed(1)} MB`);

  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  const scripts = [];
  for (let i = 0; i < RUNS; i++) {
    await page.waitForTimeout(300);
    const before = (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'ScriptDuration').value;
    await control(service, `/__test/conversations/${LARGE}/events`, { authorId: BRUNO, count: 1 });
    await page.waitForSelector(`#msg-${LARGE}-${10000 + i + 1}`);
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    const after = (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'ScriptDuration').value;
    scripts.push((after - before) * 1000);
  }
  console.log(`One message.created into the 10,000-message window, ${RUNS} runs`);
  console.log(`  script time: median ${ms(median(scripts))}, max ${ms(Math.max(...scripts))} (target at most 8 ms)`);
} finally {
  await browser.close();
  service.stop();
}
