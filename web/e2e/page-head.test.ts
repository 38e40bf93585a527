// A page's title and the actions beside it at a narrow window: when both do not fit on one line the
// actions move under the title instead of covering it.
import type { Page } from 'playwright-core';
import { beforeEach, describe, expect, it } from 'vitest';
import { browser, withBrowser } from './support/browser';
import { resetService, serviceUrl, signedInPage, waitForPath } from './frame-support';

withBrowser();
beforeEach(() => resetService());

async function boxes(page: Page) {
  const head = page.locator('.main .page-head');
  await head.locator('.page-head-actions button').first().waitFor();
  const title = (await head.locator('h1').evaluate((h1) => {
    // The text's own extent, not the heading box the row hands it.
    const range = document.createRange();
    range.selectNodeContents(h1);
    const r = range.getBoundingClientRect();
    return { left: r.left, right: r.right, top: r.top, bottom: r.bottom };
  }))!;
  const actions = await head.locator('.page-head-actions > *').evaluateAll((els) =>
    els.map((el) => {
      const r = el.getBoundingClientRect();
      return { left: r.left, right: r.right, top: r.top, bottom: r.bottom };
    }),
  );
  return { title, actions };
}

describe('page head', () => {
  it.each([
    [1280, 800],
    [900, 700],
  ])('at %ix%i keeps the WhatsApp title clear of its actions', async (width, height) => {
    const page = await signedInPage(browser);
    await page.setViewportSize({ width, height });
    await page.goto(serviceUrl() + '/whatsapp');
    await waitForPath(page, '/whatsapp');
    const { title, actions } = await boxes(page);
    expect(actions.length).toBeGreaterThan(0);
    for (const a of actions) {
      const apart = a.left >= title.right || a.right <= title.left || a.top >= title.bottom || a.bottom <= title.top;
      expect(apart, JSON.stringify({ title, a })).toBe(true);
    }
    await page.context().close();
  });
});
