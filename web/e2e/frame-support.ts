// Shared steps of the frame's browser tests: a fresh page on the double, and the double's controls.
import type { Browser, BrowserContext, BrowserContextOptions, Page } from 'playwright-core';
import { contractVersion } from '../src/core/contract/constants';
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

export interface SessionCookie {
  name: string;
  value: string;
  domain: string;
  path: string;
  expires: number;
  httpOnly: boolean;
  secure: boolean;
  sameSite: 'Lax';
}

/**
 * Signs a person in through the double's session API, as the sign-in screen does from a browser, and
 * gives the refresh cookie its answer sets: a context that holds it starts signed in, so a test whose
 * subject is not the sign-in screen neither loads nor fills it.
 */
export async function sessionCookie(base: string, who = ANA, language: 'es' | 'en' = 'es'): Promise<SessionCookie> {
  const device = { deviceId: `e2e-${crypto.randomUUID()}`, name: language === 'en' ? 'Browser' : 'Navegador', platform: 'web', contract: contractVersion };
  const res = await fetch(`${base}/api/v1/auth/login`, {
    method: 'POST',
    headers: { 'content-type': 'application/json' },
    body: JSON.stringify({ email: who.email, password: who.password, device }),
  });
  if (!res.ok) throw new Error(`signing in ${who.email}: ${res.status} ${await res.text()}`);
  const [pair, ...attributes] = (res.headers.getSetCookie()[0] ?? '').split(';').map((part) => part.trim());
  const [name, value] = [pair!.slice(0, pair!.indexOf('=')), pair!.slice(pair!.indexOf('=') + 1)];
  const attribute = (key: string) => attributes.find((a) => a.toLowerCase().startsWith(`${key}=`))?.slice(key.length + 1);
  if (!name || !value) throw new Error(`signing in ${who.email}: the answer set no session cookie`);
  const { hostname, protocol } = new URL(base);
  return {
    name,
    value,
    domain: hostname,
    path: attribute('path') ?? '/',
    expires: Math.floor(Date.now() / 1000) + Number(attribute('max-age') ?? 86400),
    httpOnly: true,
    secure: protocol === 'https:',
    sameSite: 'Lax',
  };
}

/** A signed-in page of a fresh browser context, left on "/". */
export async function signedInPage(browser: Browser): Promise<Page> {
  const context = await newContext(browser);
  await context.addCookies([await sessionCookie(serviceUrl())]);
  const page = await context.newPage();
  await page.goto(serviceUrl() + '/');
  await page.waitForSelector('.shell .main h1');
  return page;
}
