// Marks on the pages of a two-page PDF (A4 portrait, then landscape): sizes in points, copies on every
// page moving together, a drag to the other page, the page edges and the smallest resize.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { conversationBrowser } from './conversation-support';
import { chatUnderPolicy, firstPageDrawn, openPdf, pdfMessage, placeSaved, savedSignatures } from './signing-support';

const browserOf = conversationBrowser();
const A4 = { w: 595.28, h: 841.89 };

/** Each mark's page and its box in points and in screen pixels. */
function marks(page: Page) {
  return page.locator('.sign-mark').evaluateAll((elements) =>
    elements.map((el) => {
      const box = el.getBoundingClientRect();
      const pageBox = el.parentElement!.getBoundingClientRect();
      return {
        page: Number(el.parentElement!.dataset.page),
        x: (box.left - pageBox.left) / pageBox.width,
        y: (box.top - pageBox.top) / pageBox.height,
        w: box.width / pageBox.width,
        h: box.height / pageBox.height,
        px: { left: box.left, top: box.top, right: box.right, bottom: box.bottom, width: box.width },
        pagePx: { left: pageBox.left, top: pageBox.top, right: pageBox.right, bottom: pageBox.bottom },
      };
    }),
  );
}

async function signingPage(images: { width: number; height: number }[]) {
  await pdfMessage('two-pages');
  await savedSignatures(images);
  const page = await chatUnderPolicy(browserOf(), { width: 560, height: 1400 });
  await openPdf(page, true);
  await firstPageDrawn(page);
  return page;
}

const place = (page: Page, tile = 0) => placeSaved(page, tile, false);

async function drag(page: Page, from: { x: number; y: number }, by: { x: number; y: number }) {
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  for (let i = 1; i <= 5; i += 1) await page.mouse.move(from.x + (by.x * i) / 5, from.y + (by.y * i) / 5);
  await page.mouse.up();
}

describe('marks on PDF pages', () => {
  it('sizes a signature from its image, 170 × 56.7 pt or 70 × 70 pt', async () => {
    const page = await signingPage([{ width: 1200, height: 400 }, { width: 400, height: 400 }]);
    await place(page, 0);
    const [wide] = await marks(page);
    expect(wide.w * A4.w).toBeCloseTo(170, 0);
    expect(wide.h * A4.h).toBeCloseTo(56.7, 0);
    await page.getByRole('button', { name: '✓ Listo' }).click();
    await place(page, 1);
    const square = (await marks(page))[1];
    expect(square.w * A4.w).toBeCloseTo(70, 0);
    expect(square.h * A4.h).toBeCloseTo(70, 0);
    await page.context().close();
  });

  it('copies a mark to the landscape page at its size in points; copies move together until one changes page', async () => {
    const page = await signingPage([{ width: 1200, height: 400 }]);
    await place(page);
    await page.locator('.sign-all-pages').click();
    await expect.poll(() => page.locator('.sign-mark').count()).toBe(2);
    const [portrait, landscape] = await marks(page);
    expect(landscape.page).toBe(2);
    expect(landscape.w * A4.h).toBeCloseTo(170, 0);
    expect(landscape.h * A4.w).toBeCloseTo(56.7, 0);

    const start = { x: portrait.px.left + 20, y: portrait.px.top + 10 };
    await drag(page, start, { x: -60, y: 40 });
    const [moved, follower] = await marks(page);
    expect(moved.x).toBeLessThan(portrait.x - 0.05);
    expect(follower.x - landscape.x).toBeCloseTo(moved.x - portrait.x, 3);
    expect(follower.y - landscape.y).toBeCloseTo(moved.y - portrait.y, 3);

    // The landscape copy dragged onto page 1 leaves the group: moving the first mark no longer moves it.
    const copy = (await marks(page))[1];
    const pageOne = (await marks(page))[0].pagePx;
    await drag(page, { x: copy.px.left + 10, y: copy.px.top + 10 }, { x: pageOne.left + 100 - copy.px.left, y: pageOne.bottom - 150 - copy.px.top });
    await expect.poll(async () => (await marks(page)).map((m) => m.page)).toEqual([1, 1]);
    const together = await marks(page);
    expect(together[1].w * A4.w).toBeCloseTo(170, 0);
    const first = together[0];
    await drag(page, { x: first.px.left + 20, y: first.px.top + 10 }, { x: 40, y: 0 });
    const after = await marks(page);
    expect(after[0].x).toBeGreaterThan(first.x + 0.02);
    expect(after[1].x).toBeCloseTo(together[1].x, 3);
    await page.context().close();
  });

  it('keeps drags inside the page and resizes no narrower than 18 px; finish counts signature marks', async () => {
    const page = await signingPage([{ width: 1200, height: 400 }]);
    await place(page);
    const [mark] = await marks(page);
    await drag(page, { x: mark.px.left + 20, y: mark.px.top + 10 }, { x: 2000, y: 0 });
    const [right] = await marks(page);
    expect(right.px.right).toBeLessThanOrEqual(right.pagePx.right + 0.5);
    expect(right.x + right.w).toBeCloseTo(1, 3);

    const handle = await page.locator('.sign-mark-handle').boundingBox();
    await drag(page, { x: handle!.x + 7, y: handle!.y + 7 }, { x: -1000, y: 0 });
    const [small] = await marks(page);
    expect(small.px.width).toBeCloseTo(18, 0);

    await page.getByRole('button', { name: '✓ Listo' }).click();
    expect(await page.locator('.sign-finish').textContent()).toBe('Terminar (1)');
    await page.locator('.sign-mark').click();
    await page.getByRole('button', { name: '⊕ Duplicar' }).click();
    await expect.poll(() => page.locator('.sign-finish').count()).toBe(0);
    await page.getByRole('button', { name: '✓ Listo' }).click();
    expect(await page.locator('.sign-finish').textContent()).toBe('Terminar (2)');
    await page.context().close();
  });

  it('places text from the chips and the date of today, edits text keeping the height, and removes with Delete', async () => {
    const page = await signingPage([]);
    await page.locator('.sign-add-text').click();
    const dialog = page.locator('.modal', { hasText: 'Texto en el documento' });
    const chips = await dialog.locator('.chip').allTextContents();
    expect(chips.slice(0, 2)).toEqual(['Ana Restrepo', 'Jefa de operaciones']);
    expect(chips[2]).toMatch(/^\d{2}\/\d{2}\/\d{4}$/);
    await dialog.locator('.chip', { hasText: 'Jefa de operaciones' }).click();
    await dialog.getByRole('button', { name: 'Listo' }).click();
    const text = page.locator('.sign-mark.text .sign-mark-text');
    expect(await text.textContent()).toBe('Jefa de operaciones');
    const [before] = await marks(page);
    await page.locator('.sign-mark.text').dblclick();
    const input = page.locator('.modal input');
    expect(await input.inputValue()).toBe('Jefa de operaciones');
    await input.fill('Jefa');
    await input.press('Enter');
    await expect.poll(() => text.textContent()).toBe('Jefa');
    const [after] = await marks(page);
    expect(after.h).toBeCloseTo(before.h, 4);
    expect(after.w).toBeLessThan(before.w / 2);

    await page.keyboard.press('Escape');
    await page.locator('.sign-add-date').click();
    expect(await page.locator('.sign-mark.date .sign-mark-text').textContent()).toBe(chips[2]);
    expect(await page.locator('.sign-finish').count()).toBe(0);
    await page.keyboard.press('Delete');
    await expect.poll(() => page.locator('.sign-mark.date').count()).toBe(0);
    expect(await page.locator('.sign-finish').isDisabled()).toBe(true);
    await page.context().close();
  });
});
