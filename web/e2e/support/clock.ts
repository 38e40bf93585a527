import type { Page } from 'playwright-core';

/**
 * Stops the page's installed clock `ahead` ms from its present time, so that from here on time moves
 * only when the test runs it. A machine so loaded that the moment has already gone by before the stop
 * arrives reads the time again and stops that far after it.
 */
export async function stopClockSoon(page: Page, ahead = 1000): Promise<void> {
  for (let attempt = 1; ; attempt++) {
    try {
      await page.clock.pauseAt((await page.evaluate(() => Date.now())) + ahead);
      return;
    } catch (error) {
      if (attempt === 5 || !String(error).includes('to the past')) throw error;
    }
  }
}

/**
 * Installs the page's fake clock and stops it a second ahead: an installed clock alone keeps flowing at
 * the real pace, and a loaded machine then lets more time pass between two steps than the test says.
 */
export async function installStoppedClock(page: Page): Promise<void> {
  await page.clock.install();
  await stopClockSoon(page);
}
