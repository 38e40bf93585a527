// The side list's rows keep their own layout while a conversation is open beside them: the open
// conversation's styles for its status lines must not reach the rows' lines.
import type { Page } from 'playwright-core';
import { beforeEach, describe, expect, it } from 'vitest';
import { browser, withBrowser } from './support/browser';
import { resetService, serviceUrl, signedInPage } from './frame-support';
import { ids } from './layout-support';

withBrowser();
beforeEach(() => resetService());

const rowLayout = (page: Page) =>
  page.locator(`.side-conv[href$="${ids.convDirect}"]`).evaluate((row) => ({
    height: Math.round(row.getBoundingClientRect().height),
    lines: [...row.querySelectorAll('.conv-line')].map((line) => {
      const style = getComputedStyle(line);
      return { textAlign: style.textAlign, margin: style.margin };
    }),
  }));

describe('side list rows beside an open conversation', () => {
  it('keep the height and the left-aligned lines they have on the home screen', async () => {
    const page = await signedInPage(browser);
    const home = await rowLayout(page);
    expect(home.lines.length).toBeGreaterThan(0);
    await page.goto(serviceUrl() + `/c/${ids.convOps}`);
    await page.locator('.composer textarea').waitFor();
    expect(await rowLayout(page)).toEqual(home);
    expect(home.lines.every((line) => line.textAlign !== 'center' && line.margin === '0px')).toBe(true);
    await page.context().close();
  });
});
