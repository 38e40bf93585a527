// The layout of the today screen's cards and of a form dialog in Chromium: cards keep their contents
// off their edges and apart, a card's title and text stand on lines of their own, and a dialog's fields
// stand in a column with room between them; the directory's cards likewise.
import type { Page } from 'playwright-core';
import { beforeEach, describe, expect, it } from 'vitest';
import { browser, withBrowser } from './support/browser';
import { control, resetService } from './frame-support';
import { layoutPage } from './layout-support';

withBrowser();
beforeEach(() => resetService());

const rect = (page: Page, selector: string) =>
  page.locator(selector).first().evaluate((el) => {
    const r = el.getBoundingClientRect();
    return { left: r.left, top: r.top, right: r.right, bottom: r.bottom };
  });

describe('the today screen', () => {
  it('insets the task summary, sets the mail card’s title above its text, and keeps the waiting cards apart', async () => {
    await control('/__test/mail/connection', { email: 'ana@andes.test', provider: 'google', status: 'none' });
    await control('/__test/mail/connection', { email: 'ana@andes.test', provider: 'microsoft', status: 'none' });
    const page = await layoutPage(browser);
    await page.locator('.task-today .task-ring').waitFor();
    await page.locator('.mail-nudge').waitFor();

    const [card, ring] = [await rect(page, '.task-today'), await rect(page, '.task-today .task-ring')];
    expect(ring.left - card.left).toBeGreaterThanOrEqual(12);
    expect(ring.top - card.top).toBeGreaterThanOrEqual(12);

    const [title, body] = [await rect(page, '.mail-nudge strong'), await rect(page, '.mail-nudge .small.muted')];
    expect(body.top).toBeGreaterThanOrEqual(title.bottom - 1);
    expect((await rect(page, '.mail-nudge')).top).toBeGreaterThan(card.bottom);

    const cards = await page.locator('.today-section .conv-card').evaluateAll((els) => els.map((el) => el.getBoundingClientRect()).map((r) => [r.top, r.bottom]));
    expect(cards.length).toBeGreaterThan(1);
    for (let i = 1; i < cards.length; i++) expect(cards[i][0] - cards[i - 1][1]).toBeGreaterThanOrEqual(6);
    // A group of the user's own company shows its company's initials, not an empty box.
    expect(await page.locator('.today-section .conv-card .mark').first().textContent()).toBe('AL');
    await page.context().close();
  });
});

describe('a form dialog', () => {
  it('stands the new meeting’s fields in a column, apart, with inputs of the app’s own height', async () => {
    const page = await layoutPage(browser, { path: '/agenda' });
    await page.getByRole('button', { name: /Reunión$/ }).click();
    const form = page.locator('.event-editor');
    await form.waitFor();
    const fields = await form.locator(':scope > .field').evaluateAll((els) => els.map((el) => el.getBoundingClientRect()).map((r) => [r.top, r.bottom]));
    expect(fields.length).toBeGreaterThan(3);
    for (let i = 1; i < fields.length; i++) expect(fields[i][0] - fields[i - 1][1]).toBeGreaterThanOrEqual(8);
    const title = await rect(page, '.event-editor input:not([type])');
    expect(title.bottom - title.top).toBeGreaterThanOrEqual(36);
    await page.context().close();
  });
});

describe('the directory', () => {
  it('insets each person’s card and keeps the cards of a company apart', async () => {
    const page = await layoutPage(browser, { path: '/participantes' });
    const cards = page.locator('.people-group').first().locator('.person-card');
    await cards.nth(1).waitFor();
    const boxes = await cards.evaluateAll((els) =>
      els.map((el) => {
        const card = el.getBoundingClientRect();
        const avatar = el.querySelector('.avatar')!.getBoundingClientRect();
        return { top: card.top, bottom: card.bottom, inset: avatar.left - card.left };
      }),
    );
    for (const box of boxes) expect(box.inset).toBeGreaterThanOrEqual(8);
    for (let i = 1; i < boxes.length; i++) expect(boxes[i].top - boxes[i - 1].bottom).toBeGreaterThanOrEqual(6);
    await page.context().close();
  });
});
