// Scrolling a conversation full of shared links in Debian's chromium against the double. Figures only.
//   cd web && npx vite build && node ../bench/link-scroll.mjs
// 10,000 loaded messages, a third of them carrying links: in every 12, one message with a large preview
// (picture through the blob cache, "▶" and a duration) and a run of three link-only messages of one
// author that folds into one row of compact cards. Wheel-scrolled from the bottom to the top and back at
// 3,000 px/s (real wheel input): every frame's duration from animation-frame deltas and long-animation-
// frame entries (target: no frame over 50 ms), their 95th percentile, the most rows, large cards and
// folded groups in the page at once, and the JS heap. SCROLL_PX=<n> caps each way at n pixels.
import { join } from 'node:path';
import { longFrames, observeLongFrames, scrollWay, startFrames, stopFrames } from './list-scroll.mjs';
import { control, fixtureIds, loadAll, ms, pct, root, sidebarRow as row, signedInPage, startService } from './service-double.mjs';

const dist = join(root, 'web/dist');
const SPEED = 3000;
const COUNT = 10000;
const BLOCK = 12;
const PICTURES = 40;
const { convOps: CONV, ana: ANA, bruno: BRUNO } = fixtureIds;
const cap = Number(process.env.SCROLL_PX) || Infinity;

const service = await startService(dist);
for (let k = 0; k < PICTURES; k++) {
  await control(service, '/__test/link-previews', {
    url: `https://video.test/v${k}`,
    preview: { title: `Charla ${k} sobre logística de puertos`, description: 'Una hora de preguntas y respuestas con el equipo de operaciones.', kind: 'video', provider: 'youtube', durationSec: 600 + k * 37, imageUrl: `/api/v1/link-images/v${k}` },
  });
}
const span = 40 * 86_400_000;
const start = Date.now() - span;
const messages = Array.from({ length: COUNT }, (_, i) => {
  const at = new Date(start + Math.round(((i + 1) * span) / COUNT)).toISOString();
  const place = i % BLOCK;
  if (place === 0) return { authorId: BRUNO, body: `Mirad esto antes de la reunión del jueves: https://video.test/v${(i / BLOCK) % PICTURES}`, createdAt: at };
  if (place >= 4 && place <= 6) return { authorId: ANA, body: `https://docs.test/informe/${i}`, createdAt: at };
  return { authorId: i % 2 ? ANA : BRUNO, body: `Mensaje ${i + 1}`, createdAt: at };
});
await control(service, `/__test/conversations/${CONV}/seed`, { messages, reads: { [ANA]: COUNT } });
const { browser, page } = await signedInPage(service, (b) => b, { viewport: { width: 1280, height: 800 } });
try {
  await page.waitForSelector(row(CONV));
  await page.click(row(CONV));
  await page.waitForSelector(`#msg-${CONV}-${COUNT}`);
  await loadAll(page);
  await page.locator('.conv-list').focus();
  await page.keyboard.press('End');
  await page.waitForSelector(`#msg-${CONV}-${COUNT}`);
  await observeLongFrames(page);
  await page.locator('.conv-list').evaluate((list) => {
    const most = { large: 0, groups: 0 };
    window.__links = most;
    const count = () => {
      most.large = Math.max(most.large, list.querySelectorAll('.link-card.is-large').length);
      most.groups = Math.max(most.groups, list.querySelectorAll('.msg-links').length);
      if (!most.done) requestAnimationFrame(count);
    };
    requestAnimationFrame(count);
  });
  await startFrames(page);
  const up = await scrollWay(page, -1, SPEED, cap);
  const down = await scrollWay(page, 1, SPEED, cap);
  const { deltas, rows } = await stopFrames(page);
  const most = await page.evaluate(() => Object.assign(window.__links, { done: true }));
  const loaf = await longFrames(page);
  const heap = await page.evaluate(() => performance.memory?.usedJSHeapSize ?? 0);
  console.log(`Scrolling 10,000 loaded messages, a third with large previews or in folded link runs, at ${SPEED} px/s by wheel, ${Math.round(up)} px up and ${Math.round(down)} px down`);
  console.log(`  frames: ${deltas.length}, longest ${ms(Math.max(...deltas))} (target: none over 50 ms), p95 ${ms(pct(deltas, 0.95))}, over 50 ms: ${deltas.filter((d) => d > 50).length}`);
  console.log(`  long animation frames: ${loaf.length}${loaf.length ? `, longest ${ms(Math.max(...loaf))}` : ''}`);
  console.log(`  most in the page at once: ${rows} .msg rows, ${most.large} large cards, ${most.groups} folded runs; JS heap ${(heap / 1048576).toFixed(1)} MB`);
} finally {
  await browser.close();
  service.stop();
}
