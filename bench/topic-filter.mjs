// The topic filter of the conversation view in Debian's chromium against the double. Figures only.
//   cd web && npx vite build && node ../bench/topic-filter.mjs
// 10,000 loaded messages, four in five tagged with one of four topics: a click on the next flag of the
// topic bar (General, All, each topic in turn) to the next animation frame, whose rows follow the new
// filter (target at most 50 ms), and the script time of each switch (CDP ScriptDuration); median and
// max over six rounds of the six flags.
import { join } from 'node:path';
import { control, fixtureIds, loadAll, median, ms, root, sidebarRow as row, signedInPage, startService } from './service-double.mjs';

const dist = join(root, 'web/dist');
const ROUNDS = 6;
const COUNT = 10_000;
const { convOps: LARGE, ana: ANA, bruno: BRUNO } = fixtureIds;
const topics = ['t1', 't2', 't3', 't4'].map((id, i) => ({ id, name: `Tema ${i + 1}`, icon: '🎯' }));
const start = Date.now() - 40 * 86_400_000;
const messages = Array.from({ length: COUNT }, (_, i) => ({
  authorId: i % 3 ? BRUNO : ANA,
  body: `Mensaje ${i + 1}`,
  createdAt: new Date(start + i * 345_000).toISOString(),
  topicId: i % 5 ? topics[i % 4].id : null,
}));

/** Clicks the flag and waits for the next animation frame; the time between, and the rows then drawn. */
const timeSwitch = (page, selector) =>
  page.evaluate(async (sel) => {
    const flag = document.querySelector(sel);
    const begin = performance.now();
    flag.click();
    const frame = await new Promise((r) => requestAnimationFrame(r));
    return { took: frame - begin, rows: document.querySelectorAll('.conv-list .msg').length };
  }, selector);

const service = await startService(dist);
await control(service, `/__test/conversations/${LARGE}/seed`, { messages, reads: { [ANA]: COUNT }, topics });
const { browser, page } = await signedInPage(service, (b) => b, { viewport: { width: 1280, height: 800 } });
try {
  await page.waitForSelector(row(LARGE));
  await page.click(row(LARGE));
  await page.waitForSelector('.topic-bar [data-topic="t4"]');
  await page.click('.topic-all');
  await page.waitForSelector(`#msg-${LARGE}-${COUNT}`);
  await loadAll(page);
  const loaded = await page.evaluate((id) => window.clientStore?.getState().conversations[id]?.messages.length ?? null, LARGE);
  const flags = ['.topic-general', '.topic-all', ...topics.map((t) => `.topic-bar [data-topic="${t.id}"]`)];
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  const scriptTime = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'ScriptDuration').value * 1000;
  const times = [];
  const scripts = [];
  let rows = 0;
  for (let round = 0; round < ROUNDS; round++) {
    for (const flag of flags) {
      const before = await scriptTime();
      const { took, rows: drawn } = await timeSwitch(page, flag);
      scripts.push((await scriptTime()) - before);
      times.push(took);
      rows = Math.max(rows, drawn);
      await page.waitForTimeout(100);
    }
  }
  console.log(`Switching the topic filter with ${loaded ?? COUNT} messages loaded, ${times.length} switches`);
  console.log(`  click on the next flag to the next frame: median ${ms(median(times))}, max ${ms(Math.max(...times))} (target at most 50 ms); at most ${rows} rows drawn`);
  console.log(`  script time of a switch: median ${ms(median(scripts))}, max ${ms(Math.max(...scripts))}`);
} finally {
  await browser.close();
  service.stop();
}
