import type { Page } from 'playwright-core';

/**
 * Installs the page's fake clock and stops it a second ahead, so that from here on time moves only when
 * the test runs it: an installed clock alone keeps flowing at the real pace, and a loaded machine then
 * lets more time pass between two steps than the test says.
 */
export async function installStoppedClock(page: Page): Promise<void> {
  await page.clock.install();
  await page.clock.pauseAt((await page.evaluate(() => Date.now())) + 1000);
}
