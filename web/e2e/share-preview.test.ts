// The share page's preview of what arrives: its lines sit inside the card, clear of its border.
import { beforeEach, describe, expect, it } from 'vitest';
import { browser, withBrowser } from './support/browser';
import { resetService, serviceUrl, signedInPage } from './frame-support';

withBrowser();
beforeEach(() => resetService());

describe('share preview', () => {
  it('keeps the count and the shared text inset from the card’s edges', async () => {
    const page = await signedInPage(browser);
    await page.goto(serviceUrl() + '/share?text=hola');
    const card = page.locator('.main .share-items');
    await card.getByText('hola').waitFor();
    const box = (await card.boundingBox())!;
    for (const line of [card.locator('> div').first(), card.locator('.share-text')]) {
      const inner = (await line.boundingBox())!;
      expect(inner.x - box.x).toBeGreaterThanOrEqual(6);
      expect(inner.y - box.y).toBeGreaterThanOrEqual(6);
      expect(box.x + box.width - (inner.x + inner.width)).toBeGreaterThanOrEqual(6);
      expect(box.y + box.height - (inner.y + inner.height)).toBeGreaterThanOrEqual(6);
    }
    await page.context().close();
  });
});
