// The built client's initial load, its route chunks and its time to ready. Prints figures; never passes or fails.
//   cd web && npm run build && node ../bench/frame-boot.mjs [dist ...]
// Each dist named (web/dist when none) is measured in turn, so two builds compare in one run.
// Initial load: the entry script, its module preloads, the style sheets and the pre-paint script named
// by dist/index.html, raw and brotli-compressed (quality 11, as the shell embeds them).
// Route chunks: each screen loaded on demand, with the chunks it pulls in beyond the initial load.
// Time to ready: from navigation start to the performance mark "tolmur:ready" in Debian's chromium,
// signed in with a bootstrap of 2,000 conversations, with the boot cache and without it.
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import { basename, join, resolve } from 'node:path';
import { brotliCompressSync, constants } from 'node:zlib';
import { root, signedInPage, startService } from './service-double.mjs';

const TARGET_BROTLI = 150 * 1024;
const TARGET_LATER = 250 * 1024;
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

const brotliSize = (body) => brotliCompressSync(body, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;

function initialFiles(dist) {
  const html = readFileSync(join(dist, 'index.html'), 'utf8');
  const refs = [
    ...html.matchAll(/<script[^>]*\bsrc="(\/[^"]+)"/g),
    ...html.matchAll(/<link[^>]*rel="(?:modulepreload|stylesheet)"[^>]*href="(\/[^"]+)"/g),
  ].map((m) => m[1]);
  return [...new Set(refs)].map((path) => {
    const body = readFileSync(join(dist, path));
    const brotli = brotliSize(body);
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
  console.log(`  JS + CSS brotli: ${kb(total)} (target at most ${kb(TARGET_BROTLI)} now: ${total <= TARGET_BROTLI ? 'within' : 'OVER'}; ${kb(TARGET_LATER)} as subsystems land: ${total <= TARGET_LATER ? 'within' : 'OVER'})`);
  const inside = Object.entries(HEAVY)
    .filter(([, marker]) => files.some((f) => marker.test(f.text)))
    .map(([name]) => name);
  console.log(`  on-demand modules found in the initial load: ${inside.length ? inside.join(', ') : 'none'}`);
}

/** The static imports of a built chunk, as asset paths. */
function chunkImports(dist, path) {
  const text = readFileSync(join(dist, path), 'utf8');
  return [...text.matchAll(/(?:from|import)\s*"\.\/([^"]+\.js)"/g)].map((m) => `/assets/${m[1]}`);
}

/** Every screen chunk loaded on demand, with the size it adds to what the initial load holds. */
function printRouteChunks(dist, initial) {
  const have = new Set(initial.map((f) => f.path));
  const screens = readdirSync(join(dist, 'assets')).filter((name) => /(Screen|Page|Pages|Screens)-[\w-]+\.js$/.test(name));
  const rows = screens.map((name) => {
    const seen = new Set();
    const queue = [`/assets/${name}`];
    while (queue.length) {
      const path = queue.pop();
      if (seen.has(path) || have.has(path)) continue;
      seen.add(path);
      queue.push(...chunkImports(dist, path));
    }
    const own = brotliSize(readFileSync(join(dist, 'assets', name)));
    const added = [...seen].reduce((sum, path) => sum + brotliSize(readFileSync(join(dist, path))), 0);
    return { name: name.replace(/-[\w-]+\.js$/, ''), own, added };
  });
  console.log('Route chunks (brotli; "with its chunks" adds what it loads beyond the initial load)');
  for (const row of rows.sort((a, b) => b.added - a.added)) {
    console.log(`  ${row.name.padEnd(40)} ${kb(row.own).padStart(10)} own ${kb(row.added).padStart(10)} with its chunks`);
  }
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

async function measureReady(dist) {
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

const dists = process.argv.slice(2).map((d) => resolve(d));
for (const dist of dists.length ? dists : [join(root, 'web/dist')]) {
  if (!existsSync(join(dist, 'index.html'))) throw new Error(`no built client in ${dist}`);
  console.log(`== ${dists.length > 1 ? dist : basename(dist)}`);
  const initial = initialFiles(dist);
  printSizes(initial);
  printRouteChunks(dist, initial);
  await measureReady(dist);
}
