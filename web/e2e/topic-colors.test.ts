// A topic's colour shows where the user picks it and on the messages it tags: each colour class
// paints its own colour rather than one default.
import { beforeEach, describe, expect, it } from 'vitest';
import { browser, withBrowser } from './support/browser';
import { resetService, serviceUrl, signedInPage } from './frame-support';
import { ids } from './layout-support';

withBrowser();
beforeEach(() => resetService());

describe('topic colours', () => {
  it('paint every choice of the editor in its own colour, and a tag in its topic’s colour', async () => {
    const page = await signedInPage(browser);
    await page.goto(serviceUrl() + `/c/${ids.convOps}`);
    await page.locator('.composer textarea').waitFor();
    await page.locator('.topic-bar button[aria-label="Nuevo tema"]').click();
    const editor = page.getByRole('dialog', { name: 'Nuevo tema' });
    const choices = editor.locator('.topic-color-choice');
    await choices.first().waitFor();
    const colours = await choices.evaluateAll((els) => els.map((el) => getComputedStyle(el).backgroundColor));
    expect(colours.length).toBeGreaterThan(1);
    expect(new Set(colours).size).toBe(colours.length);

    // The tag on a message: the same paint as the choice it was made with.
    const orange = await editor.locator('.topic-color-choice.c-orange').evaluate((el) => getComputedStyle(el).backgroundColor);
    const tag = await page.evaluate(() => {
      const probe = document.createElement('span');
      probe.className = 'topic-tag c-orange';
      document.body.append(probe);
      const value = getComputedStyle(probe).getPropertyValue('--topic').trim();
      probe.remove();
      return value;
    });
    expect(tag).toBe('#ea7a14');
    expect(orange).toBe('rgb(234, 122, 20)');
    await page.context().close();
  });
});
