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

/** A signed-in page opened on a path, its grid storage holding the given values (as JSON) from the start. */
export async function gridPage(browser: Browser, path: string, stored: Record<string, unknown> = {}, options: PageOptions = {}): Promise<Page> {
  const values = Object.fromEntries(Object.entries(stored).map(([key, value]) => [key, JSON.stringify(value)]));
  return layoutPage(browser, { ...options, path, localStorage: { ...options.localStorage, ...values } });
}

/** The keys of the grid's cells that are shown, in document order. */
export function shownPanes(page: Page): Promise<string[]> {
  return page.locator('.split-cell:not([hidden])').evaluateAll((cells) => cells.map((c) => c.getAttribute('data-pane') ?? ''));
}

export function stored(page: Page, key: string): Promise<unknown> {
  return page.evaluate((k) => JSON.parse(localStorage.getItem(k) ?? 'null') as unknown, key);
}
