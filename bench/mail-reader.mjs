// The mail reader and the mailbox list in Debian's chromium against the double. Figures only, never
// pass or fail.
//   cd web && npm run build && node ../bench/mail-reader.mjs
// 1. A 1 MB newsletter (nested tables, a head style, 300 links, 60 inline-part pictures and 40 remote
//    ones) opened in the mailbox preview, its HTML already in the page's cache: from the click on its row
//    to the frame carrying the cleaned document (DOMPurify and the reader's render), and to the first
//    frame after the reader measured the loaded document (target at most 150 ms); median and max of 5.
// 2. A search that matches on every row, shown for Gmail and then Outlook from the list cache: a click
//    on the provider tab to the first frame with the other provider's 50 highlighted rows (target at
//    most 50 ms); median and max of 5.
import { join } from 'node:path';
import { control, median, ms, root, signedInPage, startService } from './service-double.mjs';

const RUNS = 5;
const service = await startService(join(root, 'web/dist'));

function newsletter(origin) {
  const parts = ['<html><head><style>.offer{color:#c0392b;font-weight:bold}.cell{padding:8px;border:1px solid #eee}</style></head><body>'];
  let i = 0;
  while (parts.join('').length < 1_048_576) {
    const picture =
      i % 5 === 0 && i < 300 ? `<img src="cid:foto${i}@boletin" width="580" height="200">` : i % 7 === 0 && i < 280 ? `<img src="${origin}/__test/mail/image/p${i}.png" width="120" height="80" alt="Producto ${i}">` : '';
    parts.push(
      `<table width="600" cellpadding="0" cellspacing="0" style="margin:0 auto;background:#fafafa"><tr><td class="cell" height="220">${picture}</td></tr>` +
        `<tr><td class="cell"><h3 class="offer">Oferta ${i}</h3><p style="font-size:14px;line-height:20px">` +
        'Precios especiales en contenedores refrigerados, fletes a Cartagena y bodegaje por semanas. '.repeat(12) +
        `</p><a href="https://tienda.test/oferta/${i}" style="color:#1a5fd6">Ver la oferta ${i}</a></td></tr></table>`,
    );
    i += 1;
  }
  parts.push('</body></html>');
  return parts.join('');
}

const { browser, page } = await signedInPage(service, (b) => b, { viewport: { width: 1280, height: 900 } });
await page.waitForSelector('.shell');
const html = newsletter(service.url);
await control(service, '/__test/mail/html', { email: 'ana@andes.test', provider: 'google', id: 'gm-0001', html });
await page.goto(`${service.url}/correo`);
await page.locator('.mail-row[data-mail-id="gm-0001"]').waitFor();

/** Clicks the row; answers the times to the frame's document and to the frame after its first measure. */
const openOnce = () =>
  page.evaluate(async () => {
    const frameNow = () => new Promise((r) => requestAnimationFrame(r));
    const start = performance.now();
    let framed = 0;
    document.querySelector('.mail-row[data-mail-id="gm-0001"] .mail-row-open').click();
    for (;;) {
      const frame = document.querySelector('.modal iframe.mail-html');
      if (frame && !framed) framed = performance.now() - start;
      if (frame && frame.style.height && frame.style.height !== '160px') break;
      await frameNow();
    }
    const measured = (await frameNow()) - start;
    return { framed, measured };
  });

const first = await openOnce();
await page.keyboard.press('Escape');
const opens = [];
for (let run = 0; run < RUNS; run++) {
  await page.locator('.modal').waitFor({ state: 'detached' });
  opens.push(await openOnce());
  await page.keyboard.press('Escape');
}
console.log(`newsletter: ${(html.length / 1_048_576).toFixed(2)} MB of HTML`);
console.log(`first opening (detail and HTML from the double): measured after ${ms(first.measured)}`);
console.log(`click to the cleaned document in the frame: median ${ms(median(opens.map((o) => o.framed)))}, max ${ms(Math.max(...opens.map((o) => o.framed)))}`);
console.log(`click to the frame after the reader measured it (target 150 ms): median ${ms(median(opens.map((o) => o.measured)))}, max ${ms(Math.max(...opens.map((o) => o.measured)))}`);

// Rows: a search on a word every message holds; both providers' first pages end up in the list cache.
await page.locator('.modal').waitFor({ state: 'detached' });
await page.getByRole('searchbox', { name: 'Buscar en el correo' }).fill('número');
await page.waitForFunction(() => document.querySelector('.mail-heading')?.textContent?.startsWith('50+'));
await page.getByRole('tab', { name: 'Outlook' }).click();
await page.waitForFunction(() => document.querySelector('.mail-row')?.getAttribute('data-mail-id')?.startsWith('om-'));
const switchTo = (name, prefix) =>
  page.evaluate(
    async ({ name, prefix }) => {
      const tab = [...document.querySelectorAll('.mail-providers [role="tab"]')].find((t) => t.textContent.includes(name));
      const start = performance.now();
      tab.click();
      while (!document.querySelector('.mail-row')?.getAttribute('data-mail-id')?.startsWith(prefix)) await new Promise((r) => requestAnimationFrame(r));
      const end = await new Promise((r) => requestAnimationFrame(r));
      return { time: end - start, rows: document.querySelectorAll('.mail-row').length, marks: document.querySelectorAll('.mail-row mark').length };
    },
    { name, prefix },
  );
const switches = [];
for (let run = 0; run < RUNS; run++) {
  switches.push(await switchTo('Gmail', 'gm-'));
  switches.push(await switchTo('Outlook', 'om-'));
}
const times = switches.map((s) => s.time);
console.log(`${switches[0].rows} rows with ${switches[0].marks} highlights, provider tab to the painted rows (target 50 ms): median ${ms(median(times))}, max ${ms(Math.max(...times))}`);

await browser.close();
service.stop();
