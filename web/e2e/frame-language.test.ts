import type { Page } from 'playwright-core';
import { beforeEach, describe, expect, it } from 'vitest';
import { browser, withBrowser } from './support/browser';
import { newContext, resetService, script, serviceUrl } from './frame-support';

withBrowser();
beforeEach(() => resetService());

/** A page whose browser prefers `languages` and whose storage holds `stored`. */
async function pageWith(languages: string[], stored: Record<string, string> = {}): Promise<Page> {
  const context = await newContext(browser, { locale: languages[0] });
  await context.addInitScript(
    ({ languages, stored }) => {
      Object.defineProperty(Navigator.prototype, 'languages', { get: () => languages, configurable: true });
      for (const [key, value] of Object.entries(stored)) localStorage.setItem(key, value);
    },
    { languages, stored },
  );
  return context.newPage();
}

async function signInLabel(page: Page): Promise<{ lang: string; button: string }> {
  await page.goto(serviceUrl() + '/login');
  const button = (await page.locator('form button[type="submit"]').textContent({ timeout: 10_000 })) ?? '';
  return { lang: await page.evaluate(() => document.documentElement.lang), button };
}

describe('interface language', () => {
  it.each([
    [['fr-FR', 'en-GB'], {}, 'en', 'Sign in'],
    [['fr-FR', 'en-GB'], { 'brondix:lang': 'es' }, 'es', 'Entrar'],
    [['fr-FR', 'en-GB'], { 'brondix:lang': 'pt' }, 'en', 'Sign in'],
    [['es-419'], {}, 'es', 'Entrar'],
  ])('browser %j with %j stored speaks %s', async (languages, stored, lang, button) => {
    const page = await pageWith(languages, stored);
    expect(await signInLabel(page)).toEqual({ lang, button });
    await page.context().close();
  });

  it.each([
    ['es', 'tolmur se está actualizando. Vuelve a intentar en unos segundos.'],
    ['en', 'tolmur is updating. Try again in a few seconds.'],
  ])('a 503 answer shows the updating text in %s', async (lang, text) => {
    const page = await pageWith(['es-CO'], { 'brondix:lang': lang });
    await page.goto(serviceUrl() + '/login');
    await page.waitForSelector('form');
    await script({ method: 'POST', path: '/api/v1/auth/login', status: 503, text: 'Service Unavailable' });
    await page.fill('input[type="email"]', 'ana@example.com');
    await page.fill('input[type="password"]', 'whatever-1');
    await page.click('form button[type="submit"]');
    expect(await page.locator('[role="alert"]').textContent({ timeout: 10_000 })).toBe(text);
    await page.context().close();
  });
});
