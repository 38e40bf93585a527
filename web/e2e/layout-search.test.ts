import type { Page } from 'playwright-core';
import { beforeEach, describe, expect, it } from 'vitest';
import { browser, withBrowser } from './support/browser';
import { control, resetService } from './frame-support';
import { ids, layoutPage } from './layout-support';

withBrowser();
beforeEach(() => resetService());

const search = (page: Page) => page.locator('.chat-sidebar .search-field input');

/** The shown results: each section's heading and its rows' titles. */
async function results(page: Page): Promise<Record<string, string[]>> {
  return page.locator('.chat-sidebar .quick-section').evaluateAll((sections) =>
    Object.fromEntries(
      sections.map((s) => [
        s.querySelector('.quick-head')?.textContent ?? '',
        [...s.querySelectorAll('.conv-title, .person-row-name b')].map((t) => t.textContent ?? ''),
      ]),
    ),
  );
}

describe('the sidebar search', () => {
  it('finds my notes with "yo", creating them from my own row, and then lists them as a chat', async () => {
    const page = await layoutPage(browser);
    await search(page).fill('yo');
    await expect.poll(() => results(page)).toEqual({ Personas: ['Ana Restrepo'] });
    await page.locator('.chat-sidebar .person-row').click();
    await page.waitForFunction(() => location.pathname.startsWith('/c/'));
    const notes = (await control('/__test/requests?path=/api/v1/me/notes', undefined, 'GET')) as { requests: unknown[] };
    expect(notes.requests).toHaveLength(1);
    await search(page).fill('yo');
    await expect.poll(() => results(page)).toEqual({ Chats: ['Tú'] });
    await page.context().close();
  });

  it('lists a person with a direct chat only under chats, and Enter opens the first chat', async () => {
    const page = await layoutPage(browser);
    await search(page).fill('bruno');
    const found = await results(page);
    expect(found.Chats).toContain('Bruno Salazar');
    expect(found.Personas ?? []).not.toContain('Bruno Salazar');
    await search(page).press('Enter');
    await page.waitForFunction((id) => location.pathname === `/c/${id}`, ids.convDirect);
    await page.context().close();
  });

  it('with only people found, Enter creates and opens that person\'s chat', async () => {
    const page = await layoutPage(browser);
    await search(page).fill('gerente');
    await expect.poll(() => results(page)).toEqual({ Personas: ['Carla Mejía'] });
    await search(page).press('Enter');
    await page.waitForFunction(() => location.pathname.startsWith('/c/'));
    const created = (await control('/__test/requests?path=/api/v1/chats', undefined, 'GET')) as { requests: { body: unknown }[] };
    expect(created.requests.map((r) => r.body)).toEqual([{ userIds: [ids.carla] }]);
    await page.context().close();
  });

  it('clears on Escape and on a route change, and Ctrl+F focuses it', async () => {
    const page = await layoutPage(browser);
    await search(page).fill('bru');
    await search(page).press('Escape');
    expect(await search(page).inputValue()).toBe('');
    await search(page).fill('bru');
    await page.locator('.rail .rail-item', { hasText: 'Agenda' }).click();
    await page.waitForFunction(() => location.pathname === '/agenda');
    expect(await search(page).inputValue()).toBe('');
    await page.locator('.main').click({ position: { x: 300, y: 300 } });
    await page.keyboard.press('Control+f');
    expect(await page.evaluate(() => document.activeElement?.closest('.chat-sidebar .search-field') !== null)).toBe(true);
    await page.context().close();
  });
});
