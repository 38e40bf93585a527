// The new-message dialog, and its group-in-a-space form, fit their dialog: nothing sticks out to
// the side, so the dialog never scrolls sideways and cuts its own edge.
import { beforeEach, describe, expect, it } from 'vitest';
import { browser, withBrowser } from './support/browser';
import { resetService, signedInPage } from './frame-support';

withBrowser();
beforeEach(() => resetService());

describe('new message dialog', () => {
  it.each([
    [1280, 800],
    [900, 700],
  ])('at %ix%i fits its dialog, on the people picker and on the group form', async (width, height) => {
    const page = await signedInPage(browser);
    await page.setViewportSize({ width, height });
    await page.locator('button', { hasText: 'Mensaje nuevo' }).first().click();
    const dialog = page.locator('.modal[role="dialog"]');
    await dialog.locator('.compose').waitFor();
    const sideways = () => dialog.evaluate((el) => ({ overflow: el.scrollWidth - el.clientWidth, scrolled: el.scrollLeft }));
    expect(await sideways()).toEqual({ overflow: 0, scrolled: 0 });
    await dialog.getByText('Grupo en un espacio').click();
    await dialog.locator('.space-form').waitFor();
    expect(await sideways()).toEqual({ overflow: 0, scrolled: 0 });
    await page.context().close();
  });
});
