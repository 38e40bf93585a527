// Shared steps of the grid's browser tests: a signed-in page with grid state laid into its storage.
import type { Browser, Page } from 'playwright-core';
import { afterAll, beforeAll, beforeEach } from 'vitest';
import { resetService } from './frame-support';
import { launchBrowser } from './support/browser';
import { layoutPage, type PageOptions } from './layout-support';

/** One browser for the file and a fresh double before every test; the getter reads the browser. */
export function gridBrowser(): () => Browser {
  let browser: Browser | undefined;
  beforeAll(async () => {
    browser = await launchBrowser();
  });
  afterAll(async () => {
    await browser?.close();
  });
  beforeEach(() => resetService());
  return () => browser!;
}

/** A signed-in page whose grid storage holds the given values, reloaded on a path so the grid reads them. */
export async function gridPage(browser: Browser, path: string, stored: Record<string, unknown> = {}, options: PageOptions = {}): Promise<Page> {
  const page = await layoutPage(browser, options);
  await page.evaluate((values) => {
    for (const [key, value] of Object.entries(values)) localStorage.setItem(key, JSON.stringify(value));
  }, stored);
  await page.goto(new URL(path, page.url()).toString());
  await page.waitForSelector('.shell');
  return page;
}

/** The keys of the grid's cells that are shown, in document order. */
export function shownPanes(page: Page): Promise<string[]> {
  return page.locator('.split-cell:not([hidden])').evaluateAll((cells) => cells.map((c) => c.getAttribute('data-pane') ?? ''));
}

export function stored(page: Page, key: string): Promise<unknown> {
  return page.evaluate((k) => JSON.parse(localStorage.getItem(k) ?? 'null') as unknown, key);
}
