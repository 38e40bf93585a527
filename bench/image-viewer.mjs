// The image viewer with a 6000 × 4000 JPEG, and video preparation of a 1080p clip, in Debian's chromium
// against the double. Figures only, never pass or fail.
//   cd web && npm run build && node ../bench/image-viewer.mjs
// 1. Longest frame while the pointer wheel-zooms in and out and drags the picture around for 2 s
//    (animation-frame deltas; target at most 33 ms), with the median frame and how many frames ran.
// 2. Preparation of web/e2e/fixtures/videos/fhd-60fps.mp4 (1920 × 1080, 60 fps, re-encoded to 720p at
//    30 fps): from the drop to the upload's start, per second of video; median and max of 3.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { root, signedInPage, startService } from './service-double.mjs';

const CONV = '0d000000-0000-4000-8000-000000000002';
const BRUNO = '0b000000-0000-4000-8000-000000000002';
const RUNS = 3;
const CLIP_SECONDS = 2;
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const ms = (x) => `${x.toFixed(1)} ms`;
const post = (service, path, body) =>
  fetch(`${service.url}${path}`, { method: 'POST', headers: { 'content-type': 'application/json' }, body: JSON.stringify(body) }).then((r) => r.json());

const service = await startService(join(root, 'web/dist'));
const { browser, page } = await signedInPage(service, (b) => b, { viewport: { width: 1280, height: 800 } });
await page.waitForSelector('.shell');

// A 6000 × 4000 JPEG drawn in the page with detail everywhere, so that decoding and drawing cost what a photo does.
const jpeg = await page.evaluate(async () => {
  const canvas = new OffscreenCanvas(6000, 4000);
  const context = canvas.getContext('2d');
  for (let y = 0; y < 4000; y += 100) {
    for (let x = 0; x < 6000; x += 100) {
      context.fillStyle = `hsl(${(x + y) % 360} 60% ${30 + ((x * y) % 40)}%)`;
      context.fillRect(x, y, 100, 100);
    }
  }
  const bytes = new Uint8Array(await (await canvas.convertToBlob({ type: 'image/jpeg', quality: 0.85 })).arrayBuffer());
  let text = '';
  for (const byte of bytes) text += String.fromCharCode(byte);
  return btoa(text);
});
const photo = await post(service, '/__test/attachments', { ownerId: BRUNO, conversationId: CONV, name: 'grande.jpg', contentType: 'image/jpeg', base64: jpeg, width: 6000, height: 4000 });
await post(service, `/__test/conversations/${CONV}/seed`, { messages: [{ authorId: BRUNO, body: 'foto', attachmentIds: [photo.id] }] });
await page.goto(`${service.url}/c/${CONV}`);
await page.locator('.att-tile img').waitFor();
await page.locator('.att-tile').click();
await page.waitForFunction(() => /%$/.test(document.querySelector('.image-viewer .viewer-percent')?.textContent ?? ''));

const box = await page.locator('.image-viewer .viewer-stage').boundingBox();
const centre = { x: box.x + box.width / 2, y: box.y + box.height / 2 };
await page.evaluate(() => {
  window.__frames = [];
  let last = performance.now();
  const tick = (now) => {
    window.__frames.push(now - last);
    last = now;
    if (window.__frames.length < 100_000) requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
});
const until = Date.now() + 2000;
await page.mouse.move(centre.x, centre.y);
for (let step = 0; Date.now() < until; step += 1) {
  const phase = step % 40;
  if (phase < 10) await page.mouse.wheel(0, -60);
  else if (phase < 20) {
    if (phase === 10) await page.mouse.down();
    await page.mouse.move(centre.x + Math.sin(step / 3) * 200, centre.y + Math.cos(step / 3) * 120);
    if (phase === 19) await page.mouse.up();
  } else if (phase < 30) await page.mouse.wheel(0, 60);
  else await page.mouse.move(centre.x + (phase - 35) * 10, centre.y);
}
const frames = await page.evaluate(() => window.__frames.slice(1));
console.log(`viewer, 2 s of wheel zoom and drag over a 6000×4000 JPEG: longest frame ${ms(Math.max(...frames))} (target ≤ 33 ms), median ${ms(median(frames))}, ${frames.length} frames`);
await page.keyboard.press('Escape');

const clip = readFileSync(join(root, 'web/e2e/fixtures/videos/fhd-60fps.mp4')).toString('base64');
const perSecond = [];
for (let run = 0; run < RUNS; run += 1) {
  const took = await page.evaluate(async (base64) => {
    const raw = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const transfer = new DataTransfer();
    transfer.items.add(new File([raw], 'fhd.mp4', { type: 'video/mp4' }));
    const form = document.querySelector('.composer');
    const started = performance.now();
    form.dispatchEvent(new DragEvent('dragover', { bubbles: true, cancelable: true, dataTransfer: transfer }));
    form.dispatchEvent(new DragEvent('drop', { bubbles: true, cancelable: true, dataTransfer: transfer }));
    const uploading = () => /^Subiendo/.test(document.querySelector('.draft-tray [role=progressbar]')?.getAttribute('aria-label') ?? '') || document.querySelector('.draft-item.is-done');
    while (!uploading()) await new Promise((r) => setTimeout(r, 5));
    const elapsed = performance.now() - started;
    while (!document.querySelector('.draft-item.is-done')) await new Promise((r) => setTimeout(r, 20));
    document.querySelector('.draft-item .draft-remove').click();
    return elapsed;
  }, clip);
  perSecond.push(took / CLIP_SECONDS);
}
console.log(`video preparation, 1920×1080 60 fps H.264 to 720p 30 fps: median ${ms(median(perSecond))}, max ${ms(Math.max(...perSecond))} per second of video (${RUNS} runs)`);
await browser.close();
service.stop();
