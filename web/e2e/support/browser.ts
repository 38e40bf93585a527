import { chromium, type Browser, type BrowserContext } from 'playwright-core';
import { afterAll, afterEach, beforeAll, beforeEach } from 'vitest';
import { chromiumOptions } from './chromium';
import { workerBrowserEndpoint } from './workerService';

/**
 * A connection to the chromium of the worker running this file (started once per worker, see
 * globalSetup.ts), or a chromium of its own outside such a run. Closing it closes the file's contexts.
 */
export function launchBrowser(): Promise<Browser> {
  const endpoint = workerBrowserEndpoint();
  return endpoint ? chromium.connect(endpoint) : chromium.launch(chromiumOptions);
}

/** The browser of the current test file: launched before its tests, closed after them. */
export let browser: Browser;

/**
 * Also closes, after each test, the contexts the test opened. A page left open keeps its socket and
 * timers: when the double is reset for the next test it reconnects and asks again, and its requests
 * take the scripted answers the next test set for its own page.
 */
export function withBrowser(): void {
  let kept = new Set<BrowserContext>();
  beforeAll(async () => {
    browser = await launchBrowser();
  });
  beforeEach(() => {
    kept = new Set(browser.contexts());
  });
  afterEach(async () => {
    await Promise.all(browser.contexts().filter((context) => !kept.has(context)).map((context) => context.close()));
  });
  afterAll(async () => {
    await browser?.close();
  });
}
