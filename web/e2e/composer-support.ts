// Shared steps of the composer's browser tests: a conversation open with its composer, what the
// double stored, and the menus the composer opens.
import type { Browser, Page } from 'playwright-core';
import { expect } from 'vitest';
import { control, serviceUrl } from './frame-support';
import { ids, layoutPage, type PageOptions } from './layout-support';
import { messageControls } from './support/conversations';
import { double } from './support/double';

export { ids };
export { gridBrowser as composerBrowser } from './grid-support';
export const service = () => double(serviceUrl());
export const stored = (conversationId: string) => messageControls(serviceUrl()).stored(conversationId);
export const fire = (body: Record<string, unknown>) => control('/__test/timed/fire', body);

/** A signed-in page on a conversation, its composer ready. */
export async function openChat(browser: Browser, conversationId: string, options: PageOptions = {}): Promise<Page> {
  const page = await layoutPage(browser, options);
  await page.goto(new URL(`/c/${conversationId}`, page.url()).toString());
  await page.locator('.composer textarea').waitFor();
  await service().clearRequests();
  return page;
}

export const area = (page: Page) => page.locator('.composer textarea');

/** The messages Ana wrote since the seeded ones. */
export async function mine(conversationId: string) {
  return (await stored(conversationId)).filter((m) => m.authorId === ids.ana && m.clientMessageId);
}

export async function waitForMine(conversationId: string, count = 1) {
  await expect.poll(async () => (await mine(conversationId)).length, { timeout: 10_000 }).toBe(count);
  return mine(conversationId);
}

export const toast = (page: Page, text: string | RegExp) => page.locator('.toast', { hasText: text });

export const menuItem = (page: Page, text: string | RegExp) => page.locator('.ctx-item', { hasText: text }).first();

/** The service's requests to a path with a method, with their bodies. */
export async function requestsTo(method: string, prefix: string) {
  return (await service().requests(prefix)).filter((r) => r.method === method);
}
