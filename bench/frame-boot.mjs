// The built client's initial load and its time to ready. Prints figures; never passes or fails.
//   cd web && npm run build && node ../bench/frame-boot.mjs
// Initial load: the entry script, its module preloads, the style sheets and the pre-paint script named
// by dist/index.html, raw and brotli-compressed (quality 11, as the shell embeds them).
// Time to ready: from navigation start to the performance mark "tolmur:ready" in Debian's chromium,
// signed in with a bootstrap of 2,000 conversations, with the boot cache and without it.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { brotliCompressSync, constants } from 'node:zlib';
import { root, signedInPage, startService } from './service-double.mjs';

const dist = join(root, 'web/dist');
const TARGET_BROTLI = 300 * 1024;
const CONVERSATIONS = 2000;
const RUNS = 5;
const HEAVY = {
  'pdf.js': /pdfjs|GlobalWorkerOptions/,
  CodeMirror: /@codemirror|EditorView\.theme/,
  'call SDK': /amazon-chime-sdk|DefaultMeetingSession/,
  mediabunny: /mediabunny/,
  'emoji data': /emojibase/,
};

const kb = (n) => `${(n / 1024).toFixed(1)} KB`;

function initialFiles() {
  const html = readFileSync(join(dist, 'index.html'), 'utf8');
  const refs = [
    ...html.matchAll(/<script[^>]*\bsrc="(\/[^"]+)"/g),
    ...html.matchAll(/<link[^>]*rel="(?:modulepreload|stylesheet)"[^>]*href="(\/[^"]+)"/g),
  ].map((m) => m[1]);
  return [...new Set(refs)].map((path) => {
    const body = readFileSync(join(dist, path));
    const brotli = brotliCompressSync(body, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
    return { path, kind: path.endsWith('.css') ? 'css' : 'js', raw: body.length, brotli, text: body.toString('utf8') };
  });
}

function printSizes(files) {
  console.log('Initial load (dist/index.html)');
  for (const f of files) console.log(`  ${f.path.padEnd(40)} ${kb(f.raw).padStart(10)} raw ${kb(f.brotli).padStart(10)} brotli`);
  for (const kind of ['js', 'css']) {
    const of = files.filter((f) => f.kind === kind);
    const raw = of.reduce((s, f) => s + f.raw, 0);
    const br = of.reduce((s, f) => s + f.brotli, 0);
    console.log(`  ${kind.toUpperCase().padEnd(40)} ${kb(raw).padStart(10)} raw ${kb(br).padStart(10)} brotli`);
  }
  const total = files.reduce((s, f) => s + f.brotli, 0);
  console.log(`  JS + CSS brotli: ${kb(total)} (target at most ${kb(TARGET_BROTLI)}: ${total <= TARGET_BROTLI ? 'within' : 'OVER'})`);
  const inside = Object.entries(HEAVY)
    .filter(([, marker]) => files.some((f) => marker.test(f.text)))
    .map(([name]) => name);
  console.log(`  on-demand modules found in the initial load: ${inside.length ? inside.join(', ') : 'none'}`);
}

/** The double's own bootstrap with 2,000 more group conversations in the user's home workspace. */
function widen(bootstrap) {
  const ws = bootstrap.workspaces?.[0]?.id ?? null;
  const me = bootstrap.me.id;
  const base = Date.UTC(2026, 8, 29, 15, 0, 0);
  const extra = Array.from({ length: CONVERSATIONS }, (_, i) => ({
    ...bootstrap.conversations.find((c) => c.kind === 'group'),
    id: `bench-${String(i).padStart(5, '0')}`,
    kind: 'group',
    name: `Grupo de prueba ${i}`,
    workspaceId: ws,
    memberIds: [me],
    adminIds: [me],
    unread: i % 9 === 0 ? 3 : 0,
    lastMessageSeq: 0,
    lastReadSeq: 0,
    lastEventSeq: 0,
    lastMessageAt: new Date(base - i * 60_000).toISOString(),
  }));
  return { ...bootstrap, conversations: [...bootstrap.conversations, ...extra] };
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

async function timeToReady(page) {
  await page.waitForFunction(() => performance.getEntriesByName('tolmur:ready').length > 0, null, { timeout: 30_000 });
  return page.evaluate(() => performance.getEntriesByName('tolmur:ready')[0].startTime);
}

async function measureReady() {
  const service = await startService(dist);
  const { browser, page } = await signedInPage(service, widen);
  try {
    await timeToReady(page);
    const cached = [];
    const network = [];
    for (let i = 0; i < RUNS; i++) {
      await page.reload();
      cached.push(await timeToReady(page));
      await page.evaluate(() => new Promise((done) => {
        const req = indexedDB.deleteDatabase('brondix');
        req.onsuccess = req.onerror = req.onblocked = () => done(undefined);
      }));
      await page.reload();
      network.push(await timeToReady(page));
    }
    const count = await page.evaluate(() => document.querySelectorAll('.screen-row').length);
    console.log(`Navigation to "tolmur:ready", ${CONVERSATIONS} extra conversations (${count} rows on today's page), ${RUNS} runs`);
    console.log(`  with the boot cache:    median ${median(cached).toFixed(0)} ms (${cached.map((x) => x.toFixed(0)).join(', ')})`);
    console.log(`  without the boot cache: median ${median(network).toFixed(0)} ms (${network.map((x) => x.toFixed(0)).join(', ')})`);
  } finally {
    await browser.close();
    service.stop();
  }
}

printSizes(initialFiles());
await measureReady();
