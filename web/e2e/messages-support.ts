// Shared steps of the message browser tests: a seeded conversation open on a page, rows by number,
// jumps through the address, the menus rows open and the requests the page made.
import type { Browser, Page } from 'playwright-core';
import { expect } from 'vitest';
import { control } from './frame-support';
import { ids, openChat, requestsTo, service, stored, toast, menuItem } from './composer-support';
import type { PageOptions } from './layout-support';

export { ids, requestsTo, service, stored, toast, menuItem };
export { composerBrowser as messagesBrowser } from './composer-support';

export const conv = ids.convOps;
export const row = (seq: number, conversationId = conv) => `#msg-${conversationId}-${seq}`;

export interface SeedMessage {
  authorId?: string;
  body: string;
  kind?: string;
  mentions?: { userId: string; start: number; length: number }[];
  refs?: { conversationId: string; start: number; length: number }[];
  attachmentIds?: string[];
  forwarded?: Record<string, unknown>;
  viewOnce?: boolean;
}

/** Replaces the conversation's history (Bruno writes unless told) with everything read by Ana. */
export function seedMessages(messages: SeedMessage[], conversationId = conv) {
  return control(`/__test/conversations/${conversationId}/seed`, {
    messages: messages.map((m) => ({ authorId: ids.bruno, ...m })),
    reads: { [ids.ana]: messages.length, [ids.bruno]: messages.length },
  });
}

/** The conversation open with the clipboard granted. */
export async function openSeeded(browser: Browser, messages: SeedMessage[], options: PageOptions = {}): Promise<Page> {
  await seedMessages(messages);
  const page = await openChat(browser, conv, {
    ...options,
    prepare: async (context) => {
      await context.grantPermissions(['clipboard-read', 'clipboard-write']);
      await options.prepare?.(context);
    },
  });
  await page.locator(row(messages.length)).waitFor();
  return page;
}

/** Jumps to a message through the address, as a link would, and waits for its highlighted row. */
export async function jump(page: Page, seq: number, conversationId = conv) {
  await page.evaluate((path) => {
    history.pushState(null, '', path);
    window.dispatchEvent(new Event('tolmur:navigate'));
  }, `/c/${conversationId}?m=${seq}`);
  await page.locator(`${row(seq, conversationId)}.is-highlight`).waitFor();
}

/** Opens a row's message menu by right click. */
export async function rowMenu(page: Page, seq: number) {
  await page.locator(row(seq)).locator('.msg-main').first().click({ button: 'right', position: { x: 10, y: 10 } });
  await page.locator('.ctx-menu').waitFor();
}

/** Picks rows with Shift+click on their text (the author's name is a button of its own) and waits for the selection bar's count. */
export async function pickMessages(page: Page, seqs: number[]) {
  for (const seq of seqs) await page.locator(`${row(seq)} .msg-body`).first().click({ modifiers: ['Shift'], position: { x: 4, y: 4 } });
  await page.locator('.sel-bar', { hasText: `${seqs.length} seleccionados` }).waitFor();
}

export const clipboard = (page: Page) => page.evaluate(() => navigator.clipboard.readText());

/** Answers the next browser dialog (confirm) and keeps its text. */
export function answerDialog(page: Page, accept: boolean): Promise<string> {
  return new Promise((resolve) => {
    page.once('dialog', (dialog) => {
      const text = dialog.message();
      void (accept ? dialog.accept() : dialog.dismiss()).then(() => resolve(text));
    });
  });
}

export async function waitForRequests(method: string, prefix: string, count: number) {
  await expect.poll(async () => (await requestsTo(method, prefix)).length).toBe(count);
  return requestsTo(method, prefix);
}
