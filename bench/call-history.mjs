// The calls screen with 300 history rows, and the transcription recorder's work per microphone sample.
// Prints figures; never passes or fails.
//   cd web && npm run build && node ../bench/call-history.mjs      (ROWS=<n> for another number of rows)
// The history: a click on the rail's calls item to the first animation frame after all 300 rows are in
// the page (the history answer is served by the benchmark at once), median and max of 5 (target 100 ms).
// The recorder: in the store harness on chromium's fake microphone, one sample as the recorder takes it
// every 100 ms (the analyser's 1024-sample window read and its root mean square, then the cutting rule),
// median and max of 600 (target 1 ms).
import { join } from 'node:path';
import { launchChromium, root, signedInPage, startService } from './service-double.mjs';

const ROWS = Number(process.env.ROWS) || 300;
const RUNS = 5;
const SAMPLES = 600;
const PAINT_TARGET_MS = 100;
const SAMPLE_TARGET_MS = 1;
const ANA = '0b000000-0000-4000-8000-000000000001';
const BRUNO = '0b000000-0000-4000-8000-000000000002';
const CONVERSATIONS = ['0d000000-0000-4000-8000-000000000001', '0d000000-0000-4000-8000-000000000002'];

const summary = (times) => {
  const sorted = [...times].sort((a, b) => a - b);
  return { median: sorted[Math.floor(sorted.length / 2)], max: sorted[sorted.length - 1], mean: times.reduce((a, b) => a + b, 0) / times.length };
};

function history() {
  const now = Date.UTC(2026, 8, 29, 15, 0, 0);
  return Array.from({ length: ROWS }, (_, i) => {
    const startedAt = new Date(now - (i + 1) * 3_600_000).toISOString();
    return {
      call: {
        id: `bench-call-${i}`,
        conversationId: CONVERSATIONS[i % 2],
        kind: i % 3 === 0 ? 'video' : 'audio',
        startedBy: BRUNO,
        startedAt,
        endedAt: new Date(Date.parse(startedAt) + 300_000).toISOString(),
        activeUserIds: [],
        names: { [ANA]: 'Ana Restrepo', [BRUNO]: 'Bruno Salazar' },
        hasTranscript: i % 4 === 0,
      },
      participantIds: i % 7 === 0 ? [BRUNO] : [ANA, BRUNO],
      missed: i % 7 === 0,
      durationSec: 300,
      hasSummary: i % 5 === 0,
    };
  });
}

async function measureHistory(service) {
  const { browser, page } = await signedInPage(service, (bootstrap) => bootstrap);
  try {
    const calls = history();
    await page.route(/\/api\/v1\/calls\?limit=30$/, (route) => route.fulfill({ json: { calls, hasMore: false } }));
    await page.waitForSelector('.rail');
    const times = [];
    for (let run = 0; run < RUNS; run += 1) {
      await page.locator('.rail .rail-item', { hasText: 'Hoy' }).click();
      await page.waitForSelector('.calls-history', { state: 'detached' });
      const elapsed = await page.evaluate(async (rows) => {
        const item = [...document.querySelectorAll('.rail .rail-item')].find((el) => el.textContent?.includes('Llamadas'));
        const started = performance.now();
        item.click();
        for (;;) {
          await new Promise((done) => requestAnimationFrame(done));
          if (document.querySelectorAll('.calls-history .calls-row').length >= rows) break;
        }
        return performance.now() - started;
      }, ROWS);
      times.push(elapsed);
    }
    return summary(times);
  } finally {
    await browser.close();
  }
}

async function measureRecorder(service) {
  const browser = await launchChromium(['--use-fake-ui-for-media-stream', '--use-fake-device-for-media-stream']);
  try {
    const page = await browser.newPage();
    await page.goto(`${service.url}/__harness/`);
    const times = await page.evaluate(async (samples) => {
      await window.harnessReady;
      const { browserDevices, countSample } = await window.harness.callScreens();
      const stream = await browserDevices.openStream();
      const level = browserDevices.analyse(stream);
      const segment = { startedAt: performance.now(), speechMs: 0, lastSpeechAt: null };
      const out = [];
      for (let i = 0; i < samples; i += 1) {
        // Spread like the recorder's samples, so the analyser holds fresh audio each time.
        await new Promise((done) => setTimeout(done, 5));
        const started = performance.now();
        countSample(segment, Date.now(), level.level());
        out.push(performance.now() - started);
      }
      level.close();
      for (const track of stream.getTracks()) track.stop();
      return out;
    }, SAMPLES);
    return summary(times);
  } finally {
    await browser.close();
  }
}

const service = await startService(join(root, 'web/dist'));
try {
  const paint = await measureHistory(service);
  console.log(`Calls screen, ${ROWS} history rows`);
  console.log(`  click to the first frame with every row: median ${paint.median.toFixed(1)} ms, max ${paint.max.toFixed(1)} ms (target at most ${PAINT_TARGET_MS} ms: ${paint.median <= PAINT_TARGET_MS ? 'within' : 'OVER'})`);
  const sample = await measureRecorder(service);
  console.log(`Transcription recorder, ${SAMPLES} microphone samples`);
  // The page's clock ticks in 0.1 ms steps here, so the mean says more than the median.
  console.log(`  work per sample: mean ${sample.mean.toFixed(3)} ms, median ${sample.median.toFixed(3)} ms, max ${sample.max.toFixed(3)} ms (target at most ${SAMPLE_TARGET_MS} ms: ${sample.mean <= SAMPLE_TARGET_MS ? 'within' : 'OVER'})`);
} finally {
  service.stop();
}
