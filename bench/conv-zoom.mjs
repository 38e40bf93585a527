// The conversation's head and topics over a 10,000-message window, in Debian's chromium against the
// double. Figures only, never pass or fail.
//   cd web && npx vite build && node ../bench/conv-zoom.mjs
// 1. One zoom step: real Ctrl+wheel input over the messages, from the wheel event to the first frame
//    painted after it with the new text size (target at most 50 ms); steps go up and back down so each
//    one changes the size; median and max of 24.
import { join } from 'node:path';
import { control, fixtureIds, loadAll, median, ms, root, sidebarRow, signedInPage, startService } from './service-double.mjs';

const dist = join(root, 'web/dist');
// Six steps take 1.0 to 1.6 and six bring it back, twice.
const STEPS = 24;
const { convOps: LARGE, ana: ANA, bruno: BRUNO } = fixtureIds;

/** In the page: each Ctrl+wheel event timed to the frame painted after it, and whether the size moved. */
function watchZoomSteps(page) {
  return page.evaluate(() => {
    window.__zoomSteps = [];
    const size = () => getComputedStyle(document.querySelector('.conv-main')).zoom;
    // Capturing on the document runs before the view's own listener, so the start is the event's arrival.
    document.addEventListener(
      'wheel',
      (event) => {
        if (!event.ctrlKey) return;
        const start = performance.now();
        const before = size();
        requestAnimationFrame(() => setTimeout(() => window.__zoomSteps.push({ ms: performance.now() - start, moved: size() !== before }), 0));
      },
      { capture: true },
    );
  });
}

const service = await startService(dist);
await control(service, `/__test/conversations/${LARGE}/seed`, { count: 10000, days: 40, authorIds: [BRUNO, ANA], reads: { [ANA]: 10000 } });
const { browser, page } = await signedInPage(service, (b) => b, { viewport: { width: 1280, height: 800 } });
try {
  await page.waitForSelector(sidebarRow(LARGE));
  await page.click(sidebarRow(LARGE));
  await page.waitForSelector(`#msg-${LARGE}-10000`);
  await loadAll(page);
  await page.locator('.conv-list').focus();
  await page.keyboard.press('End');
  await page.waitForSelector(`#msg-${LARGE}-10000`);

  await watchZoomSteps(page);
  const box = await page.locator('.conv-list').boundingBox();
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  await page.keyboard.down('Control');
  for (let i = 0; i < STEPS; i++) {
    await page.mouse.wheel(0, Math.floor(i / 6) % 2 === 0 ? -100 : 100);
    await page.waitForFunction((n) => window.__zoomSteps.length > n, i);
  }
  await page.keyboard.up('Control');
  const steps = await page.evaluate(() => window.__zoomSteps);
  const times = steps.map((s) => s.ms);
  console.log(`One zoom step by Ctrl+wheel over the 10,000-message window, ${STEPS} steps (${steps.filter((s) => s.moved).length} changed the size)`);
  console.log(`  wheel event to the frame painted after it: median ${ms(median(times))}, max ${ms(Math.max(...times))} (target at most 50 ms)`);
} finally {
  await browser.close();
  service.stop();
}
