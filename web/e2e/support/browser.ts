import { chromium, type Browser } from 'playwright-core';
import { afterAll, beforeAll } from 'vitest';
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

export function withBrowser(): void {
  beforeAll(async () => {
    browser = await launchBrowser();
  });
  afterAll(async () => {
    await browser?.close();
  });
}
