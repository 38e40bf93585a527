// Shared steps of the layout's browser tests: the double's seeded ids, bootstrap overrides, and a
// signed-in page at a chosen window size.
import type { Browser, BrowserContext, Page } from 'playwright-core';
import { control, newContext, serviceUrl, sessionCookie, ANA } from './frame-support';

export const ids = {
  ana: '0b000000-0000-4000-8000-000000000001',
  bruno: '0b000000-0000-4000-8000-000000000002',
  carla: '0b000000-0000-4000-8000-000000000003',
  convDirect: '0d000000-0000-4000-8000-000000000001',
  convOps: '0d000000-0000-4000-8000-000000000002',
  convPuerto: '0d000000-0000-4000-8000-000000000003',
  convOpsThread: '0d000000-0000-4000-8000-000000000004',
};

export const FAR_FUTURE = '2999-01-01T00:00:00.000Z';

export interface Overrides {
  conversations?: Record<string, Record<string, unknown>>;
  features?: Record<string, boolean>;
  fields?: Record<string, unknown>;
  /** Fields laid over the signed-in person's own record. */
  me?: Record<string, unknown>;
}

/** Lays fields over what the double's bootstrap answers Ana (until the next reset). */
export const overrideBootstrap = (overrides: Overrides, userId = ids.ana) =>
  control('/__test/bootstrap-overrides', { userId, ...overrides });

export interface PageOptions {
  width?: number;
  height?: number;
  textSize?: string;
  /** The browser's time zone; the machine's when absent. */
  timezoneId?: string;
  base?: string;
  who?: { email: string; password: string };
  /** Where the page opens, signed in; "/" when absent. */
  path?: string;
  /** Text laid into the origin's local storage before the first page loads, once. */
  localStorage?: Record<string, string>;
  /** Runs on the new context before the page opens (routes, init scripts), after the sign-in. */
  prepare?: (context: BrowserContext) => Promise<void>;
}

/** A `prepare` that lays values into the storage before the context's first page loads (text as it is, the rest as JSON), once. */
export function storedAtStart(values: Record<string, unknown>) {
  return async (context: BrowserContext) => {
    await context.addInitScript((entries) => {
      if (sessionStorage.getItem('seeded')) return;
      sessionStorage.setItem('seeded', '1');
      for (const [key, value] of Object.entries(entries)) localStorage.setItem(key, typeof value === 'string' ? value : JSON.stringify(value));
    }, values);
  };
}

/**
 * A signed-in page at a window size, left on its path ("/" unless told) with the shell shown. The
 * session comes from the double's session API and lies in the context's cookies before the page
 * loads, so the page starts signed in, as a reload does; tests of the sign-in screen use `signInHere`.
 */
export async function layoutPage(browser: Browser, options: PageOptions = {}): Promise<Page> {
  const base = options.base ?? serviceUrl();
  const zone = options.timezoneId ? { timezoneId: options.timezoneId } : {};
  const stored = Object.entries(options.localStorage ?? {}).map(([name, value]) => ({ name, value }));
  const context = await newContext(browser, {
    viewport: { width: options.width ?? 1280, height: options.height ?? 800 },
    ...zone,
    storageState: { cookies: [await sessionCookie(base, options.who ?? ANA)], origins: stored.length ? [{ origin: new URL(base).origin, localStorage: stored }] : [] },
  });
  if (options.textSize) {
    await context.addInitScript((size) => localStorage.setItem('tolmur:textSize', size), options.textSize);
  }
  await options.prepare?.(context);
  const page = await context.newPage();
  await page.goto(new URL(options.path ?? '/', base).toString());
  await page.waitForSelector('.shell');
  return page;
}

export function box(page: Page, selector: string) {
  return page.locator(selector).first().evaluate((el) => {
    const r = el.getBoundingClientRect();
    return { x: r.x, y: r.y, width: r.width, height: r.height, right: r.right, bottom: r.bottom, visible: r.width > 0 && r.height > 0 };
  });
}

/** The count or marker a rail item shows, or null. */
export async function railBadge(page: Page, label: string): Promise<string | null> {
  const item = page.locator('.rail .rail-item', { has: page.locator('.rail-label', { hasText: new RegExp(`^${label}$`) }) }).first();
  const count = item.locator('.rail-count');
  return (await count.count()) > 0 ? await count.textContent() : null;
}
