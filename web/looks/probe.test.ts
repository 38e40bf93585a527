// The probe's look at a sticky header, on a small page of its own: the rows that scroll under it show
// through a header with no background of its own, and a header held in a box that never scrolls goes
// away with the rows.
import type { Browser } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { launchBrowser } from '../e2e/support/browser';
import { probePage } from './probe';

let browser: Browser;
beforeAll(async () => {
  browser = await launchBrowser();
});
afterAll(async () => {
  await browser?.close();
});

const week = ({ head = '', inner = '', holder = '' }) => `
  <div id="week" style="width: 300px; height: 200px; overflow: auto; background: #fff; color: #111">
    <div style="${holder}">
      <div style="position: sticky; top: 0; padding: 4px; ${head}"><span style="${inner}">Lunes</span></div>
      <div style="height: 1000px; background-image: linear-gradient(#888 1px, transparent 1px); background-size: 100% 40px"></div>
    </div>
  </div>`;

describe('a sticky header over rows scrolled under it', () => {
  it.each([
    ['with no background of its own', week({}), ['see-through header: div "Lunes" over div']],
    ['half transparent', week({ head: 'background: rgb(255 255 255 / 50%)' }), ['see-through header: div "Lunes" over div']],
    ['opaque', week({ head: 'background: #fff' }), []],
    ['whose content paints over all of it', week({ head: 'padding: 0', inner: 'display: block; padding: 4px; background: #fff' }), []],
    ['opaque in a box that scrolls only sideways', week({ head: 'background: #fff', holder: 'overflow-x: auto' }), [
      'header that never sticks: div "Lunes" in div, which does not scroll while div does',
    ]],
    ['opaque in a box that clips without scrolling', week({ head: 'background: #fff', holder: 'overflow: clip' }), []],
  ])('%s', async (_name, html, faults) => {
    const page = await browser.newPage({ viewport: { width: 400, height: 300 } });
    await page.setContent(html);
    await page.locator('#week').evaluate((el) => (el.scrollTop = 300));
    expect((await page.evaluate(probePage, { cut: [], extraCharacters: '' })).filter((f) => f.includes('header'))).toEqual(faults);
    await page.close();
  });
});
