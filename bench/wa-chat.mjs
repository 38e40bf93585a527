// A WhatsApp chat of 80 messages in Debian's chromium against the double. Figures only, never pass or fail.
//   cd web && npm run build && node ../bench/wa-chat.mjs
// The group chat holds 80 messages (a third with media still pending, one in ten whose media failed, the
// rest plain text). Moving between it and another chat, the time from the end of the messages answer to
// the first frame after the 80 rows are in the page (target at most 50 ms); median and max of 10.
import { join } from 'node:path';
import { control, median, ms, root, signedInPage, startService } from './service-double.mjs';

const RUNS = 10;
const personal = 'wa-ana-personal';
const familia = '120363040000000001@g.us';
const bruno = '573001112233@s.whatsapp.net';
const path = (jid) => `/whatsapp/${personal}/${encodeURIComponent(jid)}`;

const service = await startService(join(root, 'web/dist'));
const messages = Array.from({ length: 79 }, (_, i) => ({
  id: `b${i}`,
  author: i % 2 ? 'Mamá' : 'Tío Juan',
  body: `Mensaje ${i}: ${'¿Nos vemos el domingo en la finca? Llevo el almuerzo. '.repeat(1 + (i % 3))}`,
  media: i % 10 === 3 ? 'failed' : i % 3 === 0 ? 'pending' : null,
}));
await control(service, `/__test/whatsapp/chats/${personal}/${encodeURIComponent(familia)}/messages`, { messages });

const { browser, page } = await signedInPage(service, (b) => b, { viewport: { width: 1280, height: 900 } });
await page.waitForSelector('.shell');
await page.goto(service.url + path(bruno));
await page.locator('.wa-msg').first().waitFor();

const visit = (to, rows) =>
  page.evaluate(
    async ({ to, rows }) => {
      performance.clearResourceTimings();
      history.pushState(null, '', to);
      dispatchEvent(new PopStateEvent('popstate'));
      const answer = () => performance.getEntriesByType('resource').find((e) => e.name.includes('/messages?limit=80'));
      while (!answer() || document.querySelectorAll('.wa-msg').length !== rows) await new Promise((r) => requestAnimationFrame(r));
      const painted = await new Promise((r) => requestAnimationFrame(r));
      return painted - answer().responseEnd;
    },
    { to, rows },
  );

const times = [];
for (let run = 0; run < RUNS; run++) {
  times.push(await visit(path(familia), 80));
  await visit(path(bruno), 2);
}
console.log(`80-message chat with media placeholders, messages answer to the painted frame (target 50 ms): median ${ms(median(times))}, max ${ms(Math.max(...times))}`);

await browser.close();
service.stop();
