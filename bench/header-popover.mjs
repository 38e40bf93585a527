// The options popover of a conversation's head with its counters bar, on the store harness
// (web/dist-harness) while the store holds a 10,000-message window of that conversation. Figures only.
//   cd web && npm run build && node ../bench/header-popover.mjs
// The click on "⋯" to the next animation frame with the popover shown (target at most 50 ms), median
// and max of 20 openings, each closed again with Escape.
import { join } from 'node:path';
import { control, fixtureIds, launchChromium, median, ms, root, startService } from './service-double.mjs';

const TARGET_MS = 50;
const RUNS = 20;
const MESSAGES = 10_000;
const { convOps: CONV, bruno: BRUNO } = fixtureIds;

const service = await startService(join(root, 'web/dist'));
const browser = await launchChromium();
try {
  await control(service, `/__test/conversations/${CONV}/seed`, {
    messages: Array.from({ length: MESSAGES }, (_, i) => ({ authorId: BRUNO, body: `Mensaje ${i + 1} del turno` })),
  });
  const page = await browser.newPage({ viewport: { width: 1400, height: 900 } });
  await page.goto(`${service.url}/__harness/`);
  const loaded = await page.evaluate(async (id) => {
    await window.harnessReady;
    await window.clientStore.login('ana@andes.test', 'clave-segura-2026');
    await window.clientStore.openConversation(id);
    while (await window.clientStore.loadOlder(id, 100));
    await window.harness.mountHeaderBar({ conversationId: id, pinnedCount: 2 });
    return window.clientStore.getState().conversations[id].messages.length;
  }, CONV);
  await page.locator('.head-more').waitFor();
  const times = [];
  for (let run = 0; run < RUNS; run++) {
    times.push(
      await page.evaluate(async () => {
        const button = document.querySelector('.head-more');
        const popover = document.querySelector('.head-popover');
        const start = performance.now();
        button.click();
        while (popover.hidden) await new Promise((r) => requestAnimationFrame(r));
        return (await new Promise((r) => requestAnimationFrame(r))) - start;
      }),
    );
    await page.keyboard.press('Escape');
    await page.locator('.head-popover').waitFor({ state: 'hidden' });
  }
  console.log(`window: ${loaded} messages`);
  console.log(`popover opening (click to the frame with it shown): median ${ms(median(times))}, max ${ms(Math.max(...times))} (target ${TARGET_MS} ms)`);
} finally {
  await browser.close();
  service.stop();
}
