// The upload tray of a video read slowly by the double, in Debian's chromium. Figures only, never pass or fail.
//   cd web && npx vite build && node ../bench/upload-progress.mjs
// 1. Drop to first progress: a 5 MB video dropped on the composer while the double reads at 1 MB/s, from
//    the drop to the first frame whose tray shows "Subiendo… {p} %" with p above 0 (target at most 200 ms).
// 2. "×" to empty tray: from the click on the running item's "×" to the frame without tray items
//    (target at most 100 ms). Median and max of 5 runs.
import { join } from 'node:path';
import { root, signedInPage, startService } from './service-double.mjs';

const RUNS = 5;
const CONV = '0d000000-0000-4000-8000-000000000002';
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const ms = (x) => `${x.toFixed(1)} ms`;

const service = await startService(join(root, 'web/dist'));
const { browser, page } = await signedInPage(service, (b) => b, { viewport: { width: 1280, height: 800 } });
await fetch(`${service.url}/__test/read-rate`, {
  method: 'POST',
  headers: { 'content-type': 'application/json' },
  body: JSON.stringify({ path: `/api/v1/conversations/${CONV}/videos`, bytesPerSecond: 1_000_000 }),
});
await page.goto(`${service.url}/c/${CONV}`);
await page.waitForSelector('.composer');

const toProgress = [];
const toEmpty = [];
for (let run = 0; run < RUNS; run += 1) {
  const figures = await page.evaluate(async () => {
    const frame = () => new Promise((r) => requestAnimationFrame(r));
    const transfer = new DataTransfer();
    transfer.items.add(new File([new Uint8Array(5_000_000)], 'clip.mp4', { type: 'video/mp4' }));
    const form = document.querySelector('.composer');
    const dropped = performance.now();
    form.dispatchEvent(new DragEvent('dragover', { bubbles: true, cancelable: true, dataTransfer: transfer }));
    form.dispatchEvent(new DragEvent('drop', { bubbles: true, cancelable: true, dataTransfer: transfer }));
    const moving = () => /^Subiendo… [1-9]\d* %$/.test(document.querySelector('.draft-tray [role=progressbar]')?.getAttribute('aria-label') ?? '');
    while (!moving()) await frame();
    const progressed = (await frame()) - dropped;
    const clicked = performance.now();
    document.querySelector('.draft-item [aria-label=Cancelar]').click();
    while (document.querySelector('.draft-item')) await frame();
    const emptied = (await frame()) - clicked;
    return { progressed, emptied };
  });
  toProgress.push(figures.progressed);
  toEmpty.push(figures.emptied);
}
console.log(`drop to first progress: median ${ms(median(toProgress))}, max ${ms(Math.max(...toProgress))} (target ≤ 200 ms)`);
console.log(`"×" to empty tray: median ${ms(median(toEmpty))}, max ${ms(Math.max(...toEmpty))} (target ≤ 100 ms)`);
await browser.close();
service.stop();
