// The conversation view in Debian's chromium against the double. Figures only, never pass or fail.
//   cd web && npx vite build && node ../bench/conversation-view.mjs
// 1. Opening: a click on the sidebar row of a cached 50-message conversation, from the click to the
//    frame after the mark `tolmur:chat-painted:<id>` (target at most 50 ms).
// 2. Scrolling: 10,000 loaded messages wheel-scrolled from the bottom to the top and back at 3,000 px/s;
//    (real wheel input), every frame's duration from animation-frame deltas and long-animation-frame entries (target: no
//    frame over 50 ms), their 95th percentile, the most `.msg` rows in the page and the JS heap.
//    SCROLL_PX=<n> caps each way at n pixels for a shorter run.
// 3. Arrival: one `message.created` into that window, the script time it costs (CDP ScriptDuration;
//    target at most 8 ms).
import { join } from 'node:path';
import { longFrames, observeLongFrames, scrollWay, startFrames, stopFrames } from './list-scroll.mjs';
import { control, fixtureIds, loadAll, median, ms, pct, root, sidebarRow as row, signedInPage, startService, scriptUntilShown, timeOpen } from './service-double.mjs';

const dist = join(root, 'web/dist');
const RUNS = 20;
const SPEED = 3000;
const { convPuerto: SMALL, convOps: LARGE, convDirect: OTHER, ana: ANA, bruno: BRUNO } = fixtureIds;
const cap = Number(process.env.SCROLL_PX) || Infinity;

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
  console.log(`  click to the frame after its rows: median ${ms(median(opens))}, max ${ms(Math.max(...opens))} (target at most 50 ms) (${opens.map((x) => x.toFixed(1)).join(', ')})`);

  await page.click(row(LARGE));
  await page.waitForSelector(`#msg-${LARGE}-10000`);
  await loadAll(page);
  await page.locator('.conv-list').focus();
  await page.keyboard.press('End');
  await page.waitForSelector(`#msg-${LARGE}-10000`);
  await observeLongFrames(page);
  await startFrames(page);
  const up = await scrollWay(page, -1, SPEED, cap);
  const down = await scrollWay(page, 1, SPEED, cap);
  const { deltas, rows } = await stopFrames(page);
  const loaf = await longFrames(page);
  const heap = await page.evaluate(() => performance.memory?.usedJSHeapSize ?? 0);
  console.log(`Scrolling 10,000 loaded messages at ${SPEED} px/s by wheel, ${Math.round(up)} px up and ${Math.round(down)} px down`);
  console.log(`  frames: ${deltas.length}, longest ${ms(Math.max(...deltas))} (target: none over 50 ms), p95 ${ms(pct(deltas, 0.95))}, over 50 ms: ${deltas.filter((d) => d > 50).length}`);
  console.log(`  long animation frames: ${loaf.length}${loaf.length ? `, longest ${ms(Math.max(...loaf))}` : ''}`);
  console.log(`  most .msg rows in the page: ${rows}; JS heap ${(heap / 1048576).toFixed(1)} MB`);

  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  const scripts = [];
  for (let i = 0; i < RUNS; i++) {
    scripts.push(await scriptUntilShown(page, cdp, `#msg-${LARGE}-${10000 + i + 1}`, () => control(service, `/__test/conversations/${LARGE}/events`, { authorId: BRUNO, count: 1 })));
  }
  console.log(`One message.created into the 10,000-message window, ${RUNS} runs`);
  console.log(`  script time: median ${ms(median(scripts))}, max ${ms(Math.max(...scripts))} (target at most 8 ms)`);
} finally {
  await browser.close();
  service.stop();
}
