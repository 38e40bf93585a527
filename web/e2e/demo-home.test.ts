import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { browser, withBrowser } from './support/browser';
import { startService, type RunningService } from './support/service';
import { layoutPage } from './layout-support';

// A double of its own, seeded as `./dev run` seeds it.
let demo: RunningService;
beforeAll(async () => {
  demo = await startService(['--demo']);
});
afterAll(() => demo?.stop());
withBrowser();

describe('the demo', () => {
  it('opens Ana on at least 20 conversations, many with unread counts and one naming her', async () => {
    const page = await layoutPage(browser, { base: demo.url, width: 1440, height: 900 });
    const rows = page.locator('.side-list .side-conv:not(.is-wa)');
    await expect.poll(() => rows.count()).toBeGreaterThanOrEqual(20);
    const counts = await rows.locator('.conv-counters .pill:not(.is-mention)').allTextContents();
    expect(counts.filter((n) => Number(n) > 0).length).toBeGreaterThanOrEqual(10);
    expect(await rows.locator('.pill.is-mention').count()).toBeGreaterThanOrEqual(1);
    expect(await page.locator('.today-summary').textContent()).toMatch(/^\d+ mensajes nuevos en \d+ conversaciones/);
    await page.context().close();
  });

  it("opening a chat leaves the list's row titles as they were", async () => {
    const page = await layoutPage(browser, { base: demo.url });
    const titleSizes = () => page.locator('.side-conv .conv-title').evaluateAll((els) => els.map((el) => getComputedStyle(el).fontSize));
    const before = await titleSizes();
    await page.locator('.side-conv:not(.is-wa)').nth(2).click();
    await page.locator('.conv-head .conv-title').waitFor();
    expect(await titleSizes()).toEqual(before);
    await page.context().close();
  });
});
