// The call engine's media SDK chunk and its time to the first local frame. Prints figures; never passes or fails.
//   cd web && npm run build && node ../bench/call-engine.mjs
// SDK chunk: the chunk of the media session and the chunks it loads beyond the call engine's, raw and
// brotli-compressed (quality 11, as the shell embeds them), from web/dist.
// First local frame: in the store harness (web/dist-harness) with the scripted media session, from
// `startCall` of a video call to the first frame of the local camera tile in a video element, in
// Debian's chromium with fake devices; the first call of the page (engine chunk still to load) and the
// median of the following ones (everything cached), against the 300 ms target.
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { brotliCompressSync, constants } from 'node:zlib';
import { launchChromium, root, startService } from './service-double.mjs';

const TARGET_MS = 300;
const RUNS = 7;
const CONVERSATION = '0d000000-0000-4000-8000-000000000002';
const kb = (n) => `${(n / 1024).toFixed(1)} KB`;
const brotliSize = (body) => brotliCompressSync(body, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;

function sdkChunk(dist) {
  const assets = join(dist, 'assets');
  const names = readdirSync(assets);
  const engine = names.find((n) => /^callEngine-.*\.js$/.test(n));
  const session = names.find((n) => /^chimeSession-.*\.js$/.test(n));
  if (!engine || !session) throw new Error('no callEngine or chimeSession chunk in web/dist: build first');
  const importsOf = (name) => [...readFileSync(join(assets, name), 'utf8').matchAll(/from"\.\/([^"]+\.js)"/g)].map((m) => m[1]);
  // The engine chunk names what the first connect loads with the session chunk.
  const initial = new Set([...importsOf(engine), engine]);
  const seen = new Set();
  const queue = [session];
  while (queue.length) {
    const name = queue.shift();
    if (seen.has(name) || initial.has(name) || name.startsWith('index-')) continue;
    seen.add(name);
    queue.push(...importsOf(name));
  }
  let raw = 0;
  let brotli = 0;
  for (const name of seen) {
    const body = readFileSync(join(assets, name));
    raw += body.length;
    brotli += brotliSize(body);
  }
  console.log('Media SDK chunk (loaded on the first connect)');
  console.log(`  ${[...seen].join(', ')}`);
  console.log(`  ${kb(raw)} raw, ${kb(brotli)} brotli`);
}

async function firstLocalFrame(service) {
  const browser = await launchChromium(['--use-fake-ui-for-media-stream', '--use-fake-device-for-media-stream']);
  try {
    const page = await browser.newPage();
    await page.goto(`${service.url}/__harness/?media=scripted`);
    await page.evaluate(async () => {
      await window.harnessReady;
      await window.clientStore.login('ana@andes.test', 'clave-segura-2026');
    });
    const times = [];
    for (let i = 0; i < RUNS; i += 1) {
      times.push(
        await page.evaluate(async (conversationId) => {
          const started = performance.now();
          const calls = await window.harness.callEngine();
          const video = document.createElement('video');
          video.muted = true;
          document.body.append(video);
          const framed = new Promise((done) => video.requestVideoFrameCallback(() => done(performance.now())));
          await calls.startCall(conversationId, 'video');
          const tile = calls.currentCall().tiles.find((t) => t.local);
          calls.bindTile(tile.tileId, video);
          const at = await framed;
          await calls.hangUp();
          video.remove();
          return at - started;
        }, CONVERSATION),
      );
    }
    const [first, ...rest] = times;
    const median = [...rest].sort((a, b) => a - b)[Math.floor(rest.length / 2)];
    console.log('startCall to the first local frame (scripted media session, fake devices)');
    console.log(`  first call of the page: ${first.toFixed(0)} ms`);
    console.log(`  cached, median of ${rest.length}: ${median.toFixed(0)} ms (target at most ${TARGET_MS} ms: ${median <= TARGET_MS ? 'within' : 'OVER'})`);
  } finally {
    await browser.close();
  }
}

const dist = join(root, 'web/dist');
sdkChunk(dist);
const service = await startService(dist);
try {
  await firstLocalFrame(service);
} finally {
  service.stop();
}
