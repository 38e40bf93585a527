// Opens the store harness page (web/harness, served by the double at /__harness/) in a fresh context.
import type { Browser, BrowserContext, Page } from 'playwright-core';

export interface HarnessOptions {
  /** Query of the harness page: shell, secret, failing (see web/harness/harness.ts). */
  query?: Record<string, string>;
  userAgent?: string;
  /** Runs in the page before any of its scripts. */
  initScript?: () => void;
  context?: BrowserContext;
}

export async function openHarness(browser: Browser, serviceUrl: string, options: HarnessOptions = {}) {
  const context = options.context ?? (await browser.newContext(options.userAgent ? { userAgent: options.userAgent } : {}));
  if (options.initScript) await context.addInitScript(options.initScript);
  const page = await context.newPage();
  await gotoHarness(page, serviceUrl, options.query);
  return { context, page };
}

export async function gotoHarness(page: Page, serviceUrl: string, query: Record<string, string> = {}) {
  const search = new URLSearchParams(query).toString();
  await page.goto(`${serviceUrl}/__harness/${search ? `?${search}` : ''}`);
  await page.evaluate(() => window.harnessReady.then(() => undefined));
}
