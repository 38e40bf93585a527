// The lists that pick a chat (new message, organize, share) show a direct chat with the other
// person's face, as the conversation list does, rather than a group's "#".
import type { Page } from 'playwright-core';
import { beforeEach, describe, expect, it } from 'vitest';
import { browser, withBrowser } from './support/browser';
import { resetService, serviceUrl, signedInPage } from './frame-support';
import { ids } from './layout-support';

withBrowser();
beforeEach(() => resetService());

async function directRow(page: Page, how: 'organize' | 'share' | 'compose') {
  if (how === 'compose') {
    await page.locator('button', { hasText: 'Mensaje nuevo' }).first().click();
    await page.locator('.modal[role="dialog"] input').first().fill('bru');
    return page.locator(`.modal [data-conversation="${ids.convDirect}"]`);
  }
  await page.goto(serviceUrl() + (how === 'organize' ? '/organizar' : '/share?text=hola'));
  return page.locator(how === 'organize' ? `.main .organize-row[data-conversation="${ids.convDirect}"]` : `.main .share-target[data-cid="${ids.convDirect}"]`);
}

describe('chat pickers', () => {
  it.each(['organize', 'share', 'compose'] as const)('%s shows a direct chat with Bruno’s initials', async (how) => {
    const page = await signedInPage(browser);
    const row = await directRow(page, how);
    await row.waitFor();
    await expect.poll(() => row.locator('.avatar, .hash').first().textContent()).toBe('BS');
    await page.context().close();
  });
});
