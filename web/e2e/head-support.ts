// Shared steps around a conversation's head: its options popover, opened from the "⋯" of one head.
import type { Locator, Page } from 'playwright-core';

/** The popover shown now; the closed ones of other heads stay in the page, hidden. */
export const openOptionsPanel = (page: Page): Locator => page.locator('.head-popover:not([hidden])');

/** Opens the options of the head inside `scope` (the page's own conversation when empty). */
export async function openChatOptions(page: Page, scope = ''): Promise<Locator> {
  await page.locator(`${scope} .conv-head .head-more`.trim()).first().click();
  const panel = openOptionsPanel(page);
  await panel.waitFor();
  return panel;
}
