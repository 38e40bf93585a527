// The calendar screen's paint in Debian's chromium against the double. Figures only, never pass or fail.
//   cd web && npx vite build && node ../bench/agenda.mjs
// A week of 300 meetings, 40 of them overlapping on the Wednesday, held by the store: from the move
// to /agenda to the first frame showing every box (target at most 50 ms); then a click on "Mes" to
// the first frame showing the 42 cells; median and max of 5 each. The layout alone: bench/agenda.bench.ts.
import { join } from 'node:path';
import { root, signedInPage, startService } from './service-double.mjs';

const dist = join(root, 'web/dist');
const RUNS = 5;
const OPS = '0d000000-0000-4000-8000-000000000002';
const ANA = { email: 'ana@andes.test', password: 'clave-segura-2026' };

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const ms = (x) => `${x.toFixed(1)} ms`;

const service = await startService(dist);
const login = await fetch(`${service.url}/api/v1/auth/login`, {
  method: 'POST',
  headers: { 'content-type': 'application/json' },
  body: JSON.stringify({ ...ANA, device: { deviceId: 'bench-agenda', platform: 'agent' } }),
});
const { accessToken } = await login.json();

// The week of the machine's today, in its own zone, as the screen will show it.
const monday = new Date();
monday.setHours(0, 0, 0, 0);
monday.setDate(monday.getDate() - ((monday.getDay() + 6) % 7));
const at = (day, minute) => new Date(monday.getFullYear(), monday.getMonth(), monday.getDate() + day, 0, minute).toISOString();
const meetings = [];
for (let i = 0; i < 40; i++) meetings.push({ startsAt: at(2, 540 + (i % 12) * 15), endsAt: at(2, 600 + (i % 12) * 15) });
for (let i = 0; i < 260; i++) {
  const start = 420 + ((i * 37) % 780);
  meetings.push({ startsAt: at(i % 7, start), endsAt: at(i % 7, start + 15 + ((i * 11) % 75)) });
}
for (const [i, m] of meetings.entries()) {
  const res = await fetch(`${service.url}/api/v1/conversations/${OPS}/events`, {
    method: 'POST',
    headers: { authorization: `Bearer ${accessToken}`, 'content-type': 'application/json' },
    body: JSON.stringify({ title: `Reunión ${i}`, description: null, location: null, timezone: 'America/Bogota', inviteeIds: [], ...m }),
  });
  if (!res.ok) throw new Error(`event ${i}: ${res.status} ${await res.text()}`);
}

const { browser, page } = await signedInPage(service, (b) => b, { viewport: { width: 1600, height: 900 } });
await page.waitForSelector('.shell', { timeout: 20_000 });

/** Moves inside the client, then waits frame by frame until the selector counts `count`. */
function timeTo(path, selector, count, click) {
  return page.evaluate(
    async ({ path, selector, count, click }) => {
      const frame = () => new Promise((r) => requestAnimationFrame(r));
      const start = performance.now();
      if (click) [...document.querySelectorAll('button')].find((b) => b.textContent === click).click();
      else {
        history.pushState(null, '', path);
        dispatchEvent(new PopStateEvent('popstate'));
      }
      for (;;) {
        const now = await frame();
        if (document.querySelectorAll(selector).length >= count) return now - start;
        if (now - start > 20_000) throw new Error(`${selector} never reached ${count}`);
      }
    },
    { path, selector, count, click },
  );
}

// The first visit loads the screen's module and the range; the timed ones paint from the store.
await page.evaluate(() => localStorage.setItem('tolmur:calView', 'week'));
await timeTo('/agenda', '.cal-box', meetings.length);
const week = [];
const month = [];
for (let run = 0; run < RUNS; run += 1) {
  await timeTo('/', '.shell', 1);
  await page.evaluate(() => localStorage.setItem('tolmur:calView', 'week'));
  week.push(await timeTo('/agenda', '.cal-box', meetings.length));
  month.push(await timeTo(null, '.cal-cell', 42, 'Mes'));
}

console.log('agenda: a week of 300 meetings, 40 overlapping on one day, painted from the store');
console.log(`  week time grid           median ${ms(median(week))}  max ${ms(Math.max(...week))}  (target 50 ms)`);
console.log(`  month of 42 cells        median ${ms(median(month))}  max ${ms(Math.max(...month))}`);
await browser.close();
service.stop();
