// Shared steps of the frame's browser tests: a fresh page on the double, and the double's controls.
import type { Browser, BrowserContext, BrowserContextOptions, Page } from 'playwright-core';
import { workerServiceUrl } from './support/workerService';

export const serviceUrl = workerServiceUrl;

/** Fonts come from the web-font service, which tests never reach: the page must render without it. */
export async function blockOutside(context: BrowserContext): Promise<string[]> {
  const outside: string[] = [];
  await context.route(/^https?:\/\/(?!127\.0\.0\.1|localhost|[a-z0-9-]+\.localhost)/, (route) => {
    outside.push(route.request().url());
    return route.abort('internetdisconnected');
  });
  return outside;
}

export async function newContext(browser: Browser, options: BrowserContextOptions = {}): Promise<BrowserContext> {
  const context = await browser.newContext({ locale: 'es-CO', ...options });
  await blockOutside(context);
  return context;
}

export async function control(path: string, body?: unknown, method = body === undefined ? 'DELETE' : 'POST') {
  const res = await fetch(serviceUrl() + path, {
    method,
    headers: body === undefined ? {} : { 'content-type': 'application/json' },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  if (!res.ok) throw new Error(`${method} ${path}: ${res.status} ${await res.text()}`);
  return res.status === 204 ? null : res.json().catch(() => null);
}

export const resetService = () => control('/__test/reset', {});
/** Fails, delays or cuts the next requests matching a method and path (see the double's scripts). */
export const script = (spec: Record<string, unknown>) => control('/__test/scripts', spec);

/** The path and query the page shows now. */
export function pagePath(page: Page): string {
  const url = new URL(page.url());
  return url.pathname + url.search;
}

export async function waitForPath(page: Page, path: string): Promise<void> {
  await page.waitForFunction((p) => location.pathname + location.search === p, path, { timeout: 10_000 });
}

/** The title of the screen shown (the main area's, or a public page's), once one shows. */
export async function screenTitle(page: Page): Promise<string> {
  return (await page.locator('.main h1, .auth h1').first().textContent({ timeout: 10_000 })) ?? '';
}

/** The today screen's heading for Ana, whatever the hour. */
export const todayGreeting = /^(Buenos días|Buenas tardes|Buenas noches), Ana\.$/;

export const ANA = { email: 'ana@andes.test', password: 'clave-segura-2026' };

/** Signs in through the sign-in form the page shows now. */
export async function signInHere(page: Page, who = ANA): Promise<void> {
  await page.waitForSelector('form input[type="email"]', { timeout: 10_000 });
  await page.fill('form input[type="email"]', who.email);
  await page.fill('form input[type="password"]', who.password);
  await page.click('form button[type="submit"]');
}

/** A signed-in page of a fresh browser context, left on "/". */
export async function signedInPage(browser: Browser): Promise<Page> {
  const context = await newContext(browser);
  const page = await context.newPage();
  await page.goto(serviceUrl() + '/login');
  await signInHere(page);
  await waitForPath(page, '/');
  await page.waitForSelector('.shell .main h1');
  return page;
}
