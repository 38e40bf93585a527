// The emoji picker and the shortcode suggestions: placement at the window's edges, closing, search,
// skin tone, recents, and a catalogue fetched on first use only.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { area, composerBrowser, ids, menuItem, openChat } from './composer-support';

const browserOf = composerBrowser();
const conv = ids.convPuerto;
const picker = (page: Page) => page.locator('.emoji-picker');
const insertButton = (page: Page) => page.locator('.composer button[aria-label="Insertar emoji"]');

function boxOf(page: Page, selector: string) {
  return page.locator(selector).first().evaluate((el) => {
    const r = el.getBoundingClientRect();
    return { left: r.left, right: r.right, top: r.top, bottom: r.bottom };
  });
}

describe('the picker', () => {
  it('opens above the composer near the bottom and at the row from the message menu; Esc and an outside press close it', async () => {
    const page = await openChat(browserOf(), conv);
    await insertButton(page).click();
    await picker(page).waitFor();
    await expect.poll(() => picker(page).evaluate((el) => getComputedStyle(el).visibility)).toBe('visible');
    const button = await boxOf(page, '.composer button[aria-label="Insertar emoji"]');
    const above = await boxOf(page, '.emoji-picker');
    expect(above.bottom).toBeCloseTo(button.top - 8 - 12, 0);
    await page.keyboard.press('Escape');
    await expect.poll(() => picker(page).count()).toBe(0);

    const rowBox = await boxOf(page, `#msg-${conv}-2`);
    await page.mouse.click(rowBox.right - 4, rowBox.top + 6, { button: 'right' });
    await menuItem(page, 'Reaccionar').click();
    await menuItem(page, 'Más emojis').click();
    await picker(page).waitFor();
    await expect.poll(() => picker(page).evaluate((el) => getComputedStyle(el).visibility)).toBe('visible');
    // The menu's picker opens at the row's left + 48 px, wherever the menu was.
    expect((await boxOf(page, '.emoji-picker')).left).toBeCloseTo(rowBox.left + 48, 0);
    await page.mouse.click(20, 20);
    await expect.poll(() => picker(page).count()).toBe(0);

    await page.context().close();
  });

  it('finds ❤️ by "corazon", keeps the skin tone, inserts the pick and keeps 24 recents', async () => {
    const page = await openChat(browserOf(), conv);
    const older = Array.from({ length: 24 }, (_, i) => String.fromCodePoint(0x1f600 + i));
    await page.evaluate((list) => localStorage.setItem('brondix:emoji-recent', JSON.stringify(list)), older);
    await insertButton(page).click();
    await picker(page).locator('input').fill('corazon');
    await picker(page).locator('.emoji-cell', { hasText: '❤️' }).first().waitFor();
    await picker(page).locator('select').selectOption('3');
    expect(await page.evaluate(() => localStorage.getItem('brondix:emoji-skin'))).toBe('3');
    await picker(page).locator('input').fill('mano saludando');
    await expect.poll(() => picker(page).locator('.emoji-cell').first().textContent()).toBe('👋🏽');
    await picker(page).locator('input').press('Enter');
    await expect.poll(() => picker(page).count()).toBe(0);
    expect(await area(page).inputValue()).toBe('👋🏽');
    const recent = await page.evaluate(() => JSON.parse(localStorage.getItem('brondix:emoji-recent')!) as string[]);
    expect(recent).toEqual(['👋🏽', ...older.slice(0, 23)]);
    await page.context().close();
  });
});

describe('a catalogue that cannot load', () => {
  it('leaves the picker empty and the suggestions away', async () => {
    const page = await openChat(browserOf(), conv);
    await page.route(/\/assets\/compact-/, (route) => route.abort());
    await insertButton(page).click();
    await picker(page).locator('.emoji-grid', { hasText: 'Ningún emoji coincide' }).waitFor();
    await page.keyboard.press('Escape');
    await area(page).type('hola :sm');
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    expect(await page.locator('.composer-suggest').count()).toBe(0);
    await page.context().close();
  });
});

describe('shortcodes', () => {
  it('":ta" suggests at most 8, codes starting with it first, and Enter puts the emoji in', async () => {
    const page = await openChat(browserOf(), conv);
    await area(page).type('vamos :ta');
    const rows = page.locator('.composer-suggest[aria-label="Emojis sugeridos"] [role=option]');
    await rows.first().waitFor();
    const texts = await rows.allTextContents();
    expect(texts.length).toBeLessThanOrEqual(8);
    expect(texts[0]).toMatch(/:ta[a-z_]*:/);
    const first = (await rows.first().locator('.suggest-emoji').textContent())!;
    await area(page).press('Enter');
    expect(await area(page).inputValue()).toBe(`vamos ${first}`);
    await page.context().close();
  });
});

describe('the catalogue', () => {
  it('is fetched when first needed, once', async () => {
    const page = await openChat(browserOf(), conv);
    const fetched: string[] = [];
    page.on('request', (r) => {
      if (/\/assets\/(compact|github)-/.test(r.url())) fetched.push(r.url());
    });
    await page.reload();
    await area(page).waitFor();
    await area(page).fill('hola');
    expect(fetched).toEqual([]);
    await insertButton(page).click();
    await picker(page).locator('.emoji-cell').first().waitFor();
    expect(fetched).toHaveLength(2);
    await page.keyboard.press('Escape');
    await area(page).type(' :sm');
    await page.locator('.composer-suggest [role=option]').first().waitFor();
    expect(fetched).toHaveLength(2);
    await page.context().close();
  });
});
