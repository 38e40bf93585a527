// The search inside a conversation and the mention picker in Debian's chromium against the double.
// Figures only, never pass or fail.
//   cd web && npm run build && node ../bench/search-mentions.mjs
// 1. Highlights: with about 300 rows drawn in a tall window, each keystroke in the search field, from its
//    keydown to the next animation frame, the highlights rebuilt over every drawn row (target 16 ms).
// 2. Jump: ↑ to an older result whose message is outside the loaded window (older pages to fetch), from
//    the keydown to the frame whose current highlight stands in that message's row (target 300 ms).
// 3. Mention picker: in a group of 2,000 members with 5,000 loaded messages, each keystroke of an "@"
//    query in the composer, keydown to the next frame with the picker's rows (target 16 ms).
import { join } from 'node:path';
import { control, fixtureIds, median, ms, root, signedInPage, startService } from './service-double.mjs';

const dist = join(root, 'web/dist');
const { ana, bruno, convOps } = fixtureIds;
const MEMBERS = 2000;
const LOADED = 5000;
const JUMP_HISTORY = 3000;
const JUMP_EVERY = 250;

const fmt = (xs) => `median ${ms(median(xs))}, max ${ms(Math.max(...xs))} (${xs.length} runs)`;

const members = Array.from({ length: MEMBERS }, (_, i) => `bench-m-${String(i).padStart(5, '0')}`);

function widen(bootstrap) {
  const orgId = bootstrap.me.primaryOrgId;
  const people = members.map((id, i) => ({ id, name: `Persona ${i} Apellido`, kind: 'human', orgId, title: i % 3 ? 'Analista' : 'Coordinación' }));
  const conversations = bootstrap.conversations.map((c) => (c.id === convOps ? { ...c, memberIds: [...(c.memberIds ?? []), ...members] } : c));
  return { ...bootstrap, people: [...(bootstrap.people ?? []), ...people], conversations };
}

/** Times each keydown on the target to the animation frame after it. */
function armKeyTiming(page, selector) {
  return page.evaluate((sel) => {
    window.__keys = [];
    document.querySelector(sel).addEventListener('keydown', (event) => {
      const start = event.timeStamp;
      requestAnimationFrame((frame) => window.__keys.push(frame - start));
    });
  }, selector);
}

const service = await startService(dist);
const { id: jumpConv } = await control(service, '/__test/conversations', { name: 'Historial largo', memberIds: [ana, bruno] });
await control(service, `/__test/conversations/${jumpConv}/seed`, {
  messages: Array.from({ length: JUMP_HISTORY }, (_, i) => ({ authorId: bruno, body: (i + 1) % JUMP_EVERY === 0 ? `zafiro en el mensaje ${i + 1}` : `Mensaje ${i + 1}` })),
  reads: { [ana]: JUMP_HISTORY },
});
await control(service, `/__test/conversations/${convOps}/seed`, { count: LOADED, days: 20, authorIds: [bruno, ana, ...members.slice(0, 40)], reads: { [ana]: LOADED } });

const { browser, page } = await signedInPage(service, widen, { viewport: { width: 1280, height: 13500 } });
// The group's whole history comes in its first page, so that every message is loaded in the store.
await page.context().route(new RegExp(`/api/v1/conversations/${convOps}/messages`), async (route) => {
  const all = await (await fetch(`${service.url}/__test/conversations/${convOps}/messages`)).json();
  await route.fulfill({ json: { messages: all.messages, hasMore: false, lastEventSeq: all.messages.length } });
});
try {
  await page.waitForSelector('.shell');

  // 1. Highlights over the drawn rows of the group whose whole history is loaded.
  await page.goto(`${service.url}/c/${convOps}`);
  await page.waitForSelector(`#msg-${convOps}-${LOADED}`);
  await page.click('.conv-search');
  await page.waitForSelector('.chat-search input');
  await armKeyTiming(page, '.chat-search input');
  const highlightKeys = [];
  // The first run warms the page up and is not counted.
  for (let run = 0; run < 6; run++) {
    await page.fill('.chat-search input', 'm');
    await page.evaluate(() => (window.__keys = []));
    for (const key of 'ensaje') await page.keyboard.press(key);
    await page.waitForFunction(() => window.__keys.length >= 6);
    if (run > 0) highlightKeys.push(...(await page.evaluate(() => window.__keys)));
  }
  const drawn = await page.evaluate(() => ({
    rows: document.querySelectorAll('.conv-list [data-mid]').length,
    ranges: (CSS.highlights.get('chat-search')?.size ?? 0) + (CSS.highlights.get('chat-search-current')?.size ?? 0),
  }));
  console.log(`Search highlights over ${drawn.rows} drawn rows (${drawn.ranges} ranges at the end)`);
  console.log(`  keystroke to the next frame: ${fmt(highlightKeys)} (target at most 16 ms)`);

  // 2. Jumps to results outside the loaded window.
  await page.setViewportSize({ width: 1280, height: 800 });
  await page.goto(`${service.url}/c/${jumpConv}`);
  await page.waitForSelector(`#msg-${jumpConv}-${JUMP_HISTORY}`);
  await page.click('.conv-search');
  await page.fill('.chat-search input', 'zafiro');
  const total = JUMP_HISTORY / JUMP_EVERY;
  await page.waitForFunction((n) => document.querySelector('.chat-search-counter')?.textContent === `1 de ${n}`, total);
  const jumps = [];
  for (let i = 1; i < total; i++) {
    const seq = JUMP_HISTORY - i * JUMP_EVERY;
    const loaded = await page.evaluate((s) => document.querySelector(`[data-seq="${s}"]`) !== null, seq);
    const time = await page.evaluate(async ({ conv, seq }) => {
      const input = document.querySelector('.chat-search input');
      const inRow = () => {
        const current = CSS.highlights.get('chat-search-current');
        if (!current) return false;
        for (const range of current) if (range.startContainer.parentElement?.closest(`#msg-${conv}-${seq}`)) return true;
        return false;
      };
      const start = performance.now();
      input.dispatchEvent(new KeyboardEvent('keydown', { key: 'ArrowUp', bubbles: true, cancelable: true }));
      for (;;) {
        const frame = await new Promise((r) => requestAnimationFrame(r));
        if (inRow()) return frame - start;
        if (frame - start > 10_000) return NaN;
      }
    }, { conv: jumpConv, seq });
    if (Number.isNaN(time)) console.log(`  the jump to ${seq} showed no highlight in 10 s`);
    else if (!loaded) jumps.push(time);
  }
  console.log(`Jumps to a result outside the loaded window (${JUMP_EVERY} messages apart, older pages fetched from the double)`);
  console.log(`  key to the frame with the result's row highlighted: ${fmt(jumps)} (target at most 300 ms)`);

  // 3. The mention picker in a big group with its whole history loaded.
  await page.goto(`${service.url}/c/${convOps}`);
  await page.waitForSelector(`#msg-${convOps}-${LOADED}`);
  const held = await page.evaluate(() => document.querySelectorAll('.conv-list [data-mid]').length);
  await page.click('.composer textarea');
  await armKeyTiming(page, '.composer textarea');
  const pickerKeys = [];
  for (let run = 0; run < 5; run++) {
    await page.fill('.composer textarea', 'hola ');
    await page.evaluate(() => (window.__keys = []));
    for (const key of '@persona 1') await page.keyboard.press(key === ' ' ? 'Space' : key);
    await page.waitForFunction(() => window.__keys.length >= 10);
    pickerKeys.push(...(await page.evaluate(() => window.__keys)));
    await page.waitForSelector('.mention-picker .mention-row');
  }
  console.log(`Mention picker in a group of ${MEMBERS} more members with ${LOADED} loaded messages (${held} rows drawn)`);
  console.log(`  keystroke to the next frame: ${fmt(pickerKeys)} (target at most 16 ms)`);
} finally {
  await browser.close();
  service.stop();
}
