import type { Page } from 'playwright-core';

/**
 * Stops the page's installed clock `ahead` ms from its present time, so that from here on time moves
 * only when the test runs it. On a machine so loaded that the moment has already gone by when the stop
 * arrives, the refused stop has still halted the clock where it stood; read again, that time stays put,
 * so the second stop is always ahead of it.
 */
export async function stopClockSoon(page: Page, ahead = 1000): Promise<void> {
  const stopAhead = async () => page.clock.pauseAt((await page.evaluate(() => Date.now())) + ahead);
  try {
    await stopAhead();
  } catch (error) {
    if (!String(error).includes('to the past')) throw error;
    await stopAhead();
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
