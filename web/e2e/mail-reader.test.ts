// The sandboxed reader in Chromium against the double: a hostile newsletter in the mailbox preview.
// Nothing in it runs, posts, refreshes or loads a frame; its missing pictures become placeholders;
// its remote picture loads without a referrer; its links open new windows without an opener.
import type { Frame, Page } from 'playwright-core';
import { beforeEach, describe, expect, it } from 'vitest';
import { browser, withBrowser } from './support/browser';
import { resetService, serviceUrl } from './frame-support';
import { mailPage, releaseLateImages, row, sinkHits } from './mail-support';

withBrowser();
beforeEach(() => resetService());

const SANDBOX = 'allow-same-origin allow-popups allow-popups-to-escape-sandbox';

async function openHostile(): Promise<{ page: Page; frame: Frame }> {
  return openOpened(await mailPage(browser));
}

async function openOpened(page: Page): Promise<{ page: Page; frame: Frame }> {
  await row(page, 'gm-hostile').locator('.mail-row-open').click();
  const element = page.locator('.modal iframe.mail-html');
  await element.waitFor();
  const frame = (await (await element.elementHandle())!.contentFrame())!;
  await frame.locator('h1.brand').waitFor();
  return { page, frame };
}

const frameHeight = (page: Page) => page.locator('.modal iframe.mail-html').evaluate((el) => (el as HTMLIFrameElement).getBoundingClientRect().height);

describe('hostile mail in the reader', () => {
  it('starts at 160 px, fits the parsed mail, and follows a picture that fails late', async () => {
    const page = await mailPage(browser);
    // The frame's height at the moment it enters the page.
    await page.evaluate(() => {
      const seen = new MutationObserver(() => {
        const frame = document.querySelector<HTMLIFrameElement>('.modal iframe.mail-html');
        if (!frame) return;
        document.body.dataset.firstFrameHeight = frame.style.height;
        seen.disconnect();
      });
      seen.observe(document.body, { childList: true, subtree: true });
    });
    const { frame } = await openOpened(page);
    expect(await page.evaluate(() => document.body.dataset.firstFrameHeight)).toBe('160px');
    const content = () => frame.evaluate(() => Math.max(80, Math.ceil(document.body.getBoundingClientRect().height) + 2));
    const fits = async () => (await frameHeight(page)) === Math.min(560, await content());
    // Measured while the late picture still hangs, with room kept for its 400 × 500.
    await expect.poll(fits).toBe(true);
    const waiting = await frameHeight(page);
    expect(waiting).toBeGreaterThan(500);
    expect(await frame.locator('#late-image').count()).toBe(1);
    await releaseLateImages();
    await frame.locator('#late-image').waitFor({ state: 'detached' });
    expect(await frame.locator('.mail-image-placeholder').count()).toBe(3);
    await expect.poll(fits).toBe(true);
    expect(await frameHeight(page)).toBeLessThan(waiting);
    const frameElement = page.locator('.modal iframe.mail-html');
    expect(await frameElement.getAttribute('sandbox')).toBe(SANDBOX);
    expect(await frameElement.getAttribute('referrerpolicy')).toBe('no-referrer');
  });

  it('runs, posts, refreshes and loads nothing of its own, and keeps its styles', async () => {
    const { page, frame } = await openHostile();
    await releaseLateImages();
    await frame.locator('#remote-image').evaluate((img) => (img as HTMLImageElement).decode());
    // A click where the form's button was sends nothing either.
    const button = frame.locator('#send-form');
    if (await button.count()) await button.click();
    await frame.locator('#js-link').click();
    expect(await frame.evaluate(() => document.body.querySelectorAll('script, iframe, form, base, meta, link').length + document.head.querySelectorAll('script, link, meta[http-equiv="refresh"]').length)).toBe(0);
    expect(await frame.locator('#js-link').getAttribute('href')).toBeNull();
    expect(await frame.locator('#relative-link').getAttribute('href')).toBeNull();
    expect(await frame.locator('h1.brand').evaluate((el) => getComputedStyle(el).color)).toBe('rgb(192, 57, 43)');
    expect(await page.title()).not.toBe('tomado');
    expect(frame.url()).toBe('about:srcdoc');
    const hits = await sinkHits();
    expect(hits.filter((h) => h.path.startsWith('/__test/mail/sink/'))).toEqual([]);
    // The one picture on the web reached the double, and told it nothing of the page it came from.
    expect(hits.filter((h) => h.path === '/__test/mail/image/logo.png')).toEqual([{ path: '/__test/mail/image/logo.png', method: 'GET', referer: null }]);
  });

  it('puts a labelled placeholder for an inline picture and collapses its cell', async () => {
    const { frame } = await openHostile();
    await releaseLateImages();
    const cell = frame.locator('#cid-cell');
    await cell.locator('.mail-image-placeholder').waitFor();
    expect(await cell.locator('.mail-image-placeholder').textContent()).toBe('Imagen no disponible');
    expect(await cell.locator('[role="img"]').getAttribute('aria-label')).toBe('Imagen no disponible');
    expect(await cell.getAttribute('height')).toBeNull();
    const heights = await cell.evaluate((td) => ({ cell: td.getBoundingClientRect().height, placeholder: td.firstElementChild!.getBoundingClientRect().height }));
    expect(heights.cell).toBeLessThan(heights.placeholder + 12);
    expect(await frame.locator('img[src^="cid:"]').count()).toBe(0);
  });

  it('opens a link in a new window that has no opener', async () => {
    const { page, frame } = await openHostile();
    await releaseLateImages();
    const link = frame.locator('#outside-link');
    expect([await link.getAttribute('target'), await link.getAttribute('rel')]).toEqual(['_blank', 'noopener noreferrer']);
    const [popup] = await Promise.all([page.context().waitForEvent('page'), link.click()]);
    await popup.waitForURL(`${serviceUrl()}/__test/mail/sink/link`);
    expect(await popup.evaluate(() => window.opener)).toBeNull();
    expect(page.url()).toContain('/correo');
    const hit = (await sinkHits()).find((h) => h.path === '/__test/mail/sink/link');
    expect(hit?.referer).toBeNull();
  });
});
