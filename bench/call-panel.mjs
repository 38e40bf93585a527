// The call panel with 12 people in a video call, each with a live tile. Prints figures; never passes or fails.
//   cd web && npm run build && node ../bench/call-panel.mjs
// In the store harness (web/dist-harness) with the call screens mounted, the scripted media session and
// chromium's fake devices: the time from a change of who speaks to a rendered, laid-out panel (target
// 16 ms) and to the next animation frame,
// and the time of one redraw of the floating window's drawn video with 6 people (target 4 ms); medians
// and maxima of many runs.
import { join } from 'node:path';
import { launchChromium, root, startService } from './service-double.mjs';

const SPEAK_TARGET_MS = 16;
const DRAW_TARGET_MS = 4;
const RUNS = 40;
const CONVERSATION = '0d000000-0000-4000-8000-000000000003';
const PEOPLE = 12;

const summary = (times) => {
  const sorted = [...times].sort((a, b) => a - b);
  return { median: sorted[Math.floor(sorted.length / 2)], max: sorted[sorted.length - 1] };
};

async function measure(service) {
  const browser = await launchChromium(['--use-fake-ui-for-media-stream', '--use-fake-device-for-media-stream']);
  try {
    const page = await browser.newPage({ viewport: { width: 1400, height: 900 } });
    await page.goto(`${service.url}/__harness/?media=scripted`);
    await page.evaluate(async ({ conversationId, count }) => {
      await window.harnessReady;
      await window.clientStore.login('ana@andes.test', 'clave-segura-2026');
      await window.harness.mountCallScreens();
      const calls = await window.harness.callEngine();
      await calls.startCall(conversationId, 'video');
      const session = window.harness.mediaScript.last;
      session.observer.started();
      const me = calls.currentCall().call.activeUserIds[0];
      const others = Array.from({ length: count - 1 }, (_, i) => `0b000000-0000-4000-8000-1000000000${String(i).padStart(2, '0')}`);
      const record = calls.currentCall().call;
      window.clientStore.putCall({ ...record, activeUserIds: [me, ...others], names: Object.fromEntries(others.map((id, i) => [id, `Persona ${i + 1}`])) });
      others.forEach((id, i) => {
        session.observer.presence(`att-${i}`, true, `${id}#1`);
        session.observer.tileUpdated({ tileId: 100 + i, localTile: false, isContent: false, boundAttendeeId: `att-${i}`, boundExternalUserId: `${id}#1`, active: true });
      });
      await new Promise((done) => requestAnimationFrame(() => setTimeout(done, 50)));
    }, { conversationId: CONVERSATION, count: PEOPLE });
    const cells = await page.locator('.call-dock .call-cell video').count();
    const speaking = await page.evaluate(async (runs) => {
      const observer = window.harness.mediaScript.last.observer;
      const times = [];
      for (let i = 0; i < runs; i += 1) {
        await new Promise((done) => requestAnimationFrame(() => setTimeout(done, 0)));
        const started = performance.now();
        observer.activeSpeakers([`att-${i % 11}`]);
        // React renders the change in a task; then the style and layout the frame needs are forced.
        await new Promise((done) => setTimeout(done, 0));
        document.querySelector('.call-dock .is-speaking')?.getBoundingClientRect();
        const ready = performance.now() - started;
        const painted = await new Promise((done) => requestAnimationFrame(() => done(performance.now() - started)));
        times.push({ ready, painted });
      }
      return times;
    }, RUNS);
    const drawing = await page.evaluate(async (runs) => {
      const { drawPipFrame } = await window.harness.callScreens();
      const canvas = document.createElement('canvas');
      canvas.width = 640;
      canvas.height = 360;
      const ctx = canvas.getContext('2d');
      const people = Array.from({ length: 6 }, (_, i) => ({ name: `Persona ${i + 1}`, speaking: i === 2 }));
      const times = [];
      for (let i = 0; i < runs; i += 1) {
        const started = performance.now();
        drawPipFrame(ctx, { elapsed: '12:34', muted: i % 2 === 0, people });
        ctx.getImageData(0, 0, 1, 1);
        times.push(performance.now() - started);
      }
      return times;
    }, RUNS);
    const speak = summary(speaking.map((t) => t.ready));
    const frame = summary(speaking.map((t) => t.painted));
    const draw = summary(drawing);
    console.log(`Call panel, ${PEOPLE} people, ${cells} video cells`);
    console.log(`  speaking change to a rendered, laid-out panel: median ${speak.median.toFixed(1)} ms, max ${speak.max.toFixed(1)} ms (target at most ${SPEAK_TARGET_MS} ms: ${speak.median <= SPEAK_TARGET_MS ? 'within' : 'OVER'})`);
    console.log(`  speaking change to the next animation frame (includes the wait for vsync): median ${frame.median.toFixed(1)} ms, max ${frame.max.toFixed(1)} ms`);
    console.log(`  drawn floating video, one redraw of 6 people: median ${draw.median.toFixed(2)} ms, max ${draw.max.toFixed(2)} ms (target at most ${DRAW_TARGET_MS} ms: ${draw.median <= DRAW_TARGET_MS ? 'within' : 'OVER'})`);
  } finally {
    await browser.close();
  }
}

const service = await startService(join(root, 'web/dist'));
try {
  await measure(service);
} finally {
  service.stop();
}
