// Lists of rows on a page start at the page's own edge, as its title does, and a page's end can be
// scrolled clear of the floating assistant button.
import { beforeEach, describe, expect, it } from 'vitest';
import { browser, withBrowser } from './support/browser';
import { resetService } from './frame-support';
import { layoutPage } from './layout-support';

withBrowser();
beforeEach(() => resetService());

describe('a page of rows', () => {
  it('lines the calls rows up with the title, with no indent or gap of its own', async () => {
    const page = await layoutPage(browser, { path: '/llamadas' });
    await page.locator('.calls-history .calls-row').first().waitFor();
    const left = (selector: string) => page.locator(selector).first().evaluate((el) => Math.round(el.getBoundingClientRect().left));
    const title = await left('.page h1');
    expect(await left('.calls-live .calls-row')).toBe(title);
    expect(await left('.calls-history .calls-row')).toBe(title);
    await page.context().close();
  });

  it('lets the last control of a page be scrolled above the assistant button', async () => {
    const page = await layoutPage(browser, { width: 900, height: 560, path: '/share?text=Hola' });
    const send = page.getByRole('button', { name: 'Enviar', exact: true });
    await send.waitFor();
    await page.locator('.page').evaluate((el) => el.scrollTo(0, el.scrollHeight));
    const [button, bubble] = await Promise.all([send.boundingBox(), page.locator('.qx-bubble-btn').boundingBox()]);
    expect(button!.y + button!.height).toBeLessThanOrEqual(bubble!.y);
    await page.context().close();
  });
});
