// Message bodies in the conversation view, in Debian's chromium against the double. Figures only.
//   cd web && npx vite build && node ../bench/message-render.mjs
// 1. First paint: a click on the sidebar row of a conversation of 1,000 mixed messages (formatted text,
//    links, mentions, ten 5,000-character and five 32,000-character bodies) to the frame after its rows
//    (the click to the frame after the mark `tolmur:chat-painted:<id>`; target 150 ms).
// 2. A hostile body: one 32,000-character message of 4,000 "*" pairs and 600 fences arriving in the open
//    view, the script time it costs (CDP ScriptDuration; target 16 ms), median and max of 20.
// 3. Scrolling 10,000 such mixed messages from the bottom to the top in steps of 600 px per frame: every
//    frame's duration (target: none over 50 ms) and their 95th percentile. SCROLL_PX=<n> caps the way.
import { join } from 'node:path';
import { control, fixtureIds, median, ms, pct, root, sidebarRow as row, signedInPage, startService, scriptUntilShown, timeOpen } from './service-double.mjs';

const dist = join(root, 'web/dist');
const RUNS = 20;
const STEP = 600;
const { convPuerto: MIXED, convOps: LARGE, convDirect: OTHER, ana: ANA, bruno: BRUNO } = fixtureIds;
const cap = Number(process.env.SCROLL_PX) || Infinity;

const filler = (n) => 'Texto largo con *marcas* y https://ejemplo.com/ruta enlaces. '.repeat(Math.ceil(n / 60)).slice(0, n);

/** The i-th of `count` mixed messages: long ones spread evenly, the rest cycling through the kinds of text. */
function mixed(i, count) {
  const every = Math.floor(count / 15);
  if (i % every === every - 1) {
    const nth = Math.floor(i / every);
    return { authorId: BRUNO, body: filler(nth % 3 === 0 ? 32_000 : 5_000) };
  }
  const kinds = [
    () => ({ body: `**Entrega ${i}** lista, _revisar_ el ~borrador~ y \`npm run build\`` }),
    () => ({ body: `Mira https://ejemplo.com/pedido/${i}. y <https://otro.org/x>` }),
    () => ({ body: `@Ana Restrepo ¿ves el pedido ${i}?`, mentions: [{ userId: ANA, start: 0, length: 13 }] }),
    () => ({ body: `Lista:\n- uno ${i}\n- dos\n\`\`\`sql\nselect ${i};\n\`\`\`` }),
    () => ({ body: `Mensaje corriente número ${i}` }),
  ];
  return { authorId: i % 2 ? BRUNO : ANA, ...kinds[i % kinds.length]() };
}

const seedMixed = (service, id, count) =>
  control(service, `/__test/conversations/${id}/seed`, { messages: Array.from({ length: count }, (_, i) => mixed(i, count)), reads: { [ANA]: count } });

/**
 * Frame durations while the list climbs STEP pixels a frame, loading older pages on the way, up to the
 * cap. A wheel turn first: a list that follows its bottom takes a scroll set from script for a change
 * of layout and goes back down. The pixels counted are those the list moved.
 */
async function climb(page, limit) {
  const box = await page.locator('.conv-list').boundingBox();
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  await page.mouse.wheel(0, -STEP);
  await page.locator('.conv-list').evaluate((list) => new Promise((resolve) => {
    const away = () => (list.scrollHeight - list.scrollTop - list.clientHeight > 60 ? resolve() : requestAnimationFrame(away));
    away();
  }));
  return page.locator('.conv-list').evaluate(
    async (list, { step, limit }) => {
      const deltas = [];
      let moved = 0;
      let still = 0;
      let last = await new Promise((r) => requestAnimationFrame(r));
      // A list at its top with nothing more to load stops the climb, as does the first row.
      while (moved < limit && still < 120 && !list.querySelector('.msg[data-seq="1"]')) {
        const from = list.scrollTop;
        list.scrollTop = Math.max(0, from - step);
        const now = await new Promise((r) => requestAnimationFrame(r));
        const by = from - list.scrollTop;
        moved += Math.max(0, by);
        still = by > 0 ? 0 : still + 1;
        deltas.push(now - last);
        last = now;
      }
      return { deltas, moved };
    },
    { step: STEP, limit },
  );
}

const service = await startService(dist);
await seedMixed(service, MIXED, 1000);
await seedMixed(service, LARGE, 10_000);
const { browser, page } = await signedInPage(service, (b) => b, { viewport: { width: 1280, height: 800 } });
try {
  await page.waitForSelector(row(MIXED));
  await page.click(row(MIXED));
  await page.waitForSelector(`#msg-${MIXED}-1000`);
  const opens = [];
  for (let i = 0; i < RUNS; i++) {
    await page.click(row(OTHER));
    await page.waitForFunction((id) => !document.querySelector(`#msg-${id}-1000`), MIXED);
    opens.push(await timeOpen(page, MIXED));
  }
  console.log(`First paint of a 1,000-message mixed conversation from the sidebar, ${RUNS} runs`);
  console.log(`  click to the frame after its rows: median ${ms(median(opens))}, max ${ms(Math.max(...opens))} (target at most 150 ms) (${opens.map((x) => x.toFixed(1)).join(', ')})`);
  console.log(`  rows in the page: ${await page.locator('.msg').count()}`);

  // 600 fence lines (300 code blocks) holding about 4,000 "*" pairs, padded to 32,000 characters.
  const hostile = Array.from({ length: 600 }, () => `\`\`\`\n${'*a* '.repeat(7)}`).join('\n');
  const body = hostile.padEnd(32_000, ' x');
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  const scripts = [];
  for (let i = 0; i < RUNS; i++) {
    scripts.push(await scriptUntilShown(page, cdp, `#msg-${MIXED}-${1000 + i + 1} .fmt-text`, () => control(service, `/__test/conversations/${MIXED}/events`, { authorId: BRUNO, count: 1, body })));
  }
  console.log(`A 32,000-character hostile body (4,000 "*" pairs, 600 fences) arriving in the open view, ${RUNS} runs`);
  console.log(`  script time: median ${ms(median(scripts))}, max ${ms(Math.max(...scripts))} (target at most 16 ms)`);

  await page.click(row(LARGE));
  await page.waitForSelector(`#msg-${LARGE}-10000`);
  const { deltas, moved } = await climb(page, cap);
  console.log(`Scrolling 10,000 mixed messages up ${moved} px at ${STEP} px a frame`);
  console.log(`  frames: ${deltas.length}, longest ${ms(Math.max(...deltas))} (target: none over 50 ms), p95 ${ms(pct(deltas, 0.95))}, over 50 ms: ${deltas.filter((d) => d > 50).length}`);
} finally {
  await browser.close();
  service.stop();
}
