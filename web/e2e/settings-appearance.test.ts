import type { Page } from 'playwright-core';
import { beforeEach, describe, expect, it } from 'vitest';
import { browser, withBrowser } from './support/browser';
import { resetService, script, serviceUrl, signedInPage } from './frame-support';
import { openHarness } from './support/harness';
import { login, requestInPage } from './support/session';
import { double } from './support/double';

withBrowser();
beforeEach(() => resetService());

const PREFS = '/api/v1/me/personal-preferences';
const held = (id: number) => double(serviceUrl()).held(id);
const release = (id: number) => double(serviceUrl()).release(id);
const theme = (page: Page) => page.evaluate(() => document.documentElement.dataset.theme);

async function settingsPage(): Promise<Page> {
  const page = await signedInPage(browser);
  await page.evaluate(() => {
    history.pushState(null, '', '/ajustes');
    dispatchEvent(new PopStateEvent('popstate'));
  });
  await page.waitForSelector('.appearance-setting [role="radio"]');
  return page;
}

describe('appearance through the account', () => {
  it('"Noche" turns the page dark only when the saved record arrives, and another profile follows', async () => {
    const page = await settingsPage();
    expect(await theme(page)).toBe('light');
    const { id: save } = (await script({ method: 'PUT', path: PREFS, hold: true })) as { id: number };
    const saved = page.waitForResponse((r) => r.request().method() === 'PUT' && r.url().endsWith(PREFS));
    await page.click('.appearance-setting [role="radio"]:text-is("Noche")');
    expect(await theme(page)).toBe('light');
    expect(await page.isDisabled('.appearance-setting [role="radio"]:text-is("Día")')).toBe(true);
    // Still light with the save under way at the service.
    await held(save);
    expect(await theme(page)).toBe('light');
    await release(save);
    const answer = await saved;
    expect(answer.request().postDataJSON().appearance).toEqual({ mode: 'dark', accent: null });
    await page.waitForFunction(() => document.documentElement.dataset.theme === 'dark');

    const other = await signedInPage(browser);
    await other.waitForFunction(() => document.documentElement.dataset.theme === 'dark', null, { timeout: 10_000 });
    expect(await other.evaluate(() => localStorage.getItem('tolmur:theme'))).toBe('dark');
    await other.context().close();
    await page.context().close();
  });

  it('a record without appearance clears the device accent', async () => {
    const page = await signedInPage(browser);
    await page.evaluate(() => localStorage.setItem('tolmur:accent', '#aa3300'));
    const loaded = page.waitForResponse((r) => r.request().method() === 'GET' && r.url().endsWith(PREFS));
    await page.reload();
    await loaded;
    await page.waitForFunction(() => localStorage.getItem('tolmur:accent') === null);
    expect(await page.evaluate(() => document.documentElement.style.getPropertyValue('--accent'))).toBe('');
    await page.context().close();
  });

  it('the profile menu\'s "Oscuro" saves the account appearance', async () => {
    const page = await signedInPage(browser);
    const saved = page.waitForResponse((r) => r.request().method() === 'PUT' && r.url().endsWith(PREFS));
    await page.locator('.rail-me').click();
    await page.locator('.ctx-item', { hasText: 'Apariencia' }).click();
    await page.locator('.ctx-item', { hasText: 'Oscuro' }).click();
    expect((await saved).request().postDataJSON().appearance).toEqual({ mode: 'dark', accent: null });
    await page.waitForFunction(() => document.documentElement.dataset.theme === 'dark');
    await page.context().close();
  });
});

describe('chat settings through the account', () => {
  it('two chat settings changed in quick succession are both saved', async () => {
    const { context, page } = await openHarness(browser, serviceUrl());
    await login(page, 'ana@andes.test');
    // The first save is held back at the service, so the second is asked while it still runs.
    const { id: first } = (await script({ method: 'PUT', path: PREFS, hold: true })) as { id: number };
    const puts: unknown[] = [];
    page.on('request', (r) => {
      if (r.method() === 'PUT' && r.url().endsWith(PREFS)) puts.push(r.postDataJSON());
    });
    const both = page.evaluate(() => {
      const { setConversationPreference } = window.harness!;
      return Promise.all([setConversationPreference('c-uno', { favorite: true }), setConversationPreference('c-dos', { archived: true })]);
    });
    await held(first);
    await release(first);
    await both;
    expect(puts).toHaveLength(2);
    const stored = await requestInPage(page, '/me/personal-preferences');
    expect(stored).toMatchObject({ ok: true, value: { conversations: { 'c-uno': { favorite: true }, 'c-dos': { archived: true } } } });
    await context.close();
  });
});
