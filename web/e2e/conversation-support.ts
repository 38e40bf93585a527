// Shared steps of the conversation view's browser tests: seeded histories, the view's boxes and the
// read markers the page sent.
import type { Browser, Page } from 'playwright-core';
import { control, serviceUrl } from './frame-support';
import { ids, layoutPage, type PageOptions } from './layout-support';
import { double } from './support/double';

export { ids };
/** One browser for the file and a fresh double before every test. */
export { gridBrowser as conversationBrowser } from './grid-support';
export const service = () => double(serviceUrl());

export const seed = (conversationId: string, body: Record<string, unknown>) =>
  control(`/__test/conversations/${conversationId}/seed`, body) as Promise<{ lastSeq: number }>;

/** `count` messages of Bruno, the last one now, with Ana's marker at `read`. */
export const seedCount = (conversationId: string, count: number, read: number, extra: Record<string, unknown> = {}) =>
  seed(conversationId, { count, authorIds: [ids.bruno], days: count > 1000 ? 40 : 1, reads: { [ids.ana]: read }, ...extra });

export const pushMessages = (conversationId: string, count: number, fields: Record<string, unknown> = {}) =>
  control(`/__test/conversations/${conversationId}/events`, { authorId: ids.bruno, count, ...fields });

export const typing = (conversationId: string, userId = ids.bruno) => control('/__test/socket/typing', { conversationId, userId });

/** A signed-in page opened on a path, the request log holding only what the page asked since it opened. */
export async function openAt(browser: Browser, path: string, options: PageOptions = {}): Promise<Page> {
  if (path === '/') {
    const page = await layoutPage(browser, options);
    await service().clearRequests();
    return page;
  }
  const page = await layoutPage(browser, { ...options, path, prepare: clearingRequests(options.prepare) });
  await page.waitForSelector('.conv .conv-list');
  return page;
}

/** A `prepare` that empties the request log last, once the sign-in is done and before the page loads. */
export const clearingRequests =
  (prepare: PageOptions['prepare']): NonNullable<PageOptions['prepare']> =>
  async (context) => {
    await prepare?.(context);
    await service().clearRequests();
  };

export const list = (page: Page, scope = '') => page.locator(`${scope} .conv-list`.trim()).first();

/** Where the list stands: its scroll numbers and the row seqs it holds. */
export function listState(page: Page, scope = '') {
  return list(page, scope).evaluate((el) => ({
    distance: el.scrollHeight - el.scrollTop - el.clientHeight,
    scrollTop: el.scrollTop,
    clientHeight: el.clientHeight,
    rows: el.querySelectorAll('.msg').length,
    seqs: [...el.querySelectorAll<HTMLElement>('.msg[data-seq]')].map((r) => Number(r.dataset.seq)),
  }));
}

/** A row's box against the list's: top, bottom and middle offsets from the list's top. */
export function rowInList(page: Page, selector: string, scope = '') {
  return list(page, scope).evaluate((el, sel) => {
    const row = el.querySelector(sel);
    if (!row) return null;
    const box = el.getBoundingClientRect();
    const r = row.getBoundingClientRect();
    return { top: r.top - box.top, bottom: r.bottom - box.top, middle: (r.top + r.bottom) / 2 - box.top, listHeight: box.height };
  }, selector);
}

/** The seqs of the read markers the page posted for the conversation, in order. */
export async function postedReads(conversationId: string): Promise<number[]> {
  const requests = await service().requests(`/api/v1/conversations/${conversationId}/read`);
  return requests.filter((r) => r.method === 'POST').map((r) => (r.body as { seq: number }).seq);
}

export async function waitFor(check: () => Promise<boolean>, timeout = 10_000): Promise<void> {
  const until = Date.now() + timeout;
  while (!(await check())) {
    if (Date.now() > until) throw new Error('condition not met in time');
    await new Promise((r) => setTimeout(r, 50));
  }
}
