import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { browser, withBrowser } from './support/browser';
import { newContext, serviceUrl } from './frame-support';

withBrowser();

/** A page whose local storage holds `stored` before anything of the client runs. */
async function pageWith(stored: Record<string, string>, colorScheme: 'light' | 'dark' = 'light'): Promise<Page> {
  const context = await newContext(browser, { colorScheme });
  await context.addInitScript((entries) => {
    for (const [key, value] of Object.entries(entries)) localStorage.setItem(key, value);
  }, stored);
  return context.newPage();
}

function rootState(page: Page) {
  return page.evaluate(() => {
    const root = document.documentElement;
    const style = getComputedStyle(root);
    return {
      theme: root.dataset.theme,
      inlineAccent: root.style.getPropertyValue('--accent'),
      accent: style.getPropertyValue('--accent').trim(),
      zoom: style.getPropertyValue('--ui-zoom').trim(),
      background: style.backgroundColor,
    };
  });
}

describe('theme before the first paint', () => {
  it('a stored dark theme is on the root, painted #151413, before any style sheet arrives', async () => {
    const page = await pageWith({ 'tolmur:theme': 'dark' });
    let releaseSheet!: () => void;
    const sheetHeld = new Promise<void>((resolve) => (releaseSheet = resolve));
    await page.route(/\/assets\/.*\.css$/, async (route) => {
      await sheetHeld;
      await route.continue();
    });
    await page.goto(serviceUrl() + '/login', { waitUntil: 'commit' });
    // Timer polling: animation frames do not run while a render-blocking sheet is held back.
    await page.waitForFunction(() => document.documentElement.dataset.theme !== undefined, undefined, { polling: 50 });
    const early = await page.evaluate(() => ({
      theme: document.documentElement.dataset.theme,
      inline: document.documentElement.style.backgroundColor,
      sheets: [...document.styleSheets].filter((s) => s.href?.includes('/assets/')).length,
    }));
    expect(early).toEqual({ theme: 'dark', inline: 'rgb(21, 20, 19)', sheets: 0 });
    releaseSheet();
    await page.waitForSelector('.auth');
    const later = await rootState(page);
    expect(later.theme).toBe('dark');
    expect(later.background).toBe('rgb(21, 20, 19)');
    await page.context().close();
  });

  it('with no theme stored, the emulated colour scheme repaints at once, accent included', async () => {
    const page = await pageWith({ 'tolmur:accent': '#0a7c87' });
    await page.goto(serviceUrl() + '/login');
    await page.waitForSelector('.auth');
    expect((await rootState(page)).theme).toBe('light');
    await page.emulateMedia({ colorScheme: 'dark' });
    await page.waitForFunction(() => document.documentElement.dataset.theme === 'dark');
    expect(await rootState(page)).toMatchObject({ background: 'rgb(21, 20, 19)', inlineAccent: '#3b969f' });
    await page.emulateMedia({ colorScheme: 'light' });
    await page.waitForFunction(() => document.documentElement.dataset.theme === 'light');
    await page.context().close();
  });

  it('a change in one tab repaints another', async () => {
    const first = await pageWith({});
    const second = await first.context().newPage();
    await first.goto(serviceUrl() + '/login');
    await second.goto(serviceUrl() + '/login');
    await second.waitForSelector('.auth');
    await first.evaluate(() => localStorage.setItem('tolmur:theme', 'dark'));
    await second.waitForFunction(() => document.documentElement.dataset.theme === 'dark');
    await first.evaluate(() => localStorage.setItem('tolmur:accent', '#0a7c87'));
    await second.waitForFunction(() => document.documentElement.style.getPropertyValue('--accent') === '#3b969f');
    await first.context().close();
  });
});

describe('word marks', () => {
  it.each([
    ['light', /^normal$/],
    ['dark', /^url\(".*\/tolmur-logo-animado-oscuro\.svg"\)$/],
  ] as const)('the %s theme paints the animated word mark with content %s', async (theme, content) => {
    const page = await pageWith({ 'tolmur:theme': theme });
    await page.goto(serviceUrl() + '/login');
    const logo = page.locator('.auth-card > img').first();
    await logo.waitFor();
    await page.waitForFunction(() => (document.querySelector('.auth-card > img') as HTMLImageElement).complete);
    expect(await logo.getAttribute('src')).toBe('/tolmur-logo-animado.svg');
    expect(await logo.evaluate((img) => getComputedStyle(img).content)).toMatch(content);
    await page.context().close();
  });
});

describe('accent and text size', () => {
  it.each([
    [{ 'tolmur:accent': '#0a7c87' }, 'light', '#0a7680'],
    [{ 'tolmur:accent': '#0a7c87', 'tolmur:theme': 'dark' }, 'dark', '#3b969f'],
    [{ 'tolmur:accent': '#0a7c87' }, 'dark', '#3b969f'],
  ] as const)('%j under a %s system gives --accent %s', async (stored, scheme, accent) => {
    const page = await pageWith(stored, scheme);
    await page.goto(serviceUrl() + '/login');
    await page.waitForSelector('.auth');
    const state = await rootState(page);
    expect(state.inlineAccent).toBe(accent);
    expect(state.accent).toBe(accent);
    await page.context().close();
  });

  it('"red" sets no accent variable; the sheet\'s own accent stays', async () => {
    const page = await pageWith({ 'tolmur:accent': 'red' });
    await page.goto(serviceUrl() + '/login');
    await page.waitForSelector('.auth');
    const state = await rootState(page);
    expect(state.inlineAccent).toBe('');
    expect(state.accent).toBe('#c73a1a');
    await page.context().close();
  });

  it.each([
    ['1.4', '1.4'],
    ['1.1', '1'],
  ])('tolmur:textSize %j gives --ui-zoom %s', async (stored, zoom) => {
    const page = await pageWith({ 'tolmur:textSize': stored });
    await page.goto(serviceUrl() + '/login');
    await page.waitForSelector('.auth');
    expect((await rootState(page)).zoom).toBe(zoom);
    await page.context().close();
  });
});
