// Steps of the scripted media session (web/harness/scriptedMedia.ts) on the store harness's page, where
// a test plays what a media service would report about a call.
import type { Page } from 'playwright-core';

/** Runs a step in the page, `script` standing for window.harness.mediaScript. */
export const scripted = (page: Page, step: string) => page.evaluate((s) => new Function('script', s)(window.harness!.mediaScript), step);

/** The session opens a few steps after the call's request and watches a step later still: it reports the call started once it watches. */
export async function sessionStarted(page: Page): Promise<void> {
  await page.waitForFunction(() => Boolean(window.harness!.mediaScript.last?.observer));
  await scripted(page, 'script.last.observer.started()');
}
