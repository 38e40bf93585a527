// Message windows in Chromium against the double: one load shared by concurrent openers, a cached
// window caught up after a reload (or replaced when the log was cut), and the catch-up's paging.
import { beforeEach, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { convs, messageControls, openWithoutSocket, signedInReady } from './support/conversations';
import { double } from './support/double';
import { gotoHarness } from './support/harness';
import { harnessSuite, login, people, sleep, waitInPage } from './support/session';
import { workerServiceUrl } from './support/workerService';

const serviceUrl = workerServiceUrl();
const service = double(serviceUrl);
const messages = messageControls(serviceUrl);
const suite = harnessSuite(serviceUrl);
// Ana has read everything here and nobody else writes, so the idle prefetch leaves it alone.
const conv = convs.puerto;
const base = `/api/v1/conversations/${conv}`;
let page: Page;

beforeEach(async () => {
  ({ page } = await openWithoutSocket(suite.open, serviceUrl));
  await login(page, people.ana.email);
});

const open = (force = false) => page.evaluate(({ id, force }) => window.clientStore!.openConversation(id, force), { id: conv, force });
const windowOf = () =>
  page.evaluate((id) => {
    const w = window.clientStore!.getState().conversations[id];
    return w && { seqs: w.messages.map((m) => m.seq), lastEventSeq: w.lastEventSeq, loaded: w.loaded, cached: w.cached ?? false };
  }, conv);
const urls = async (prefix: string) => (await service.requests(prefix)).map((r) => r.url);

/** Ana's window of the conversation written to the cache, then the page reloaded and signed in again. */
async function reloadWithCachedWindow(beforeReload: () => Promise<unknown> = async () => {}) {
  await open();
  await page.evaluate(() => window.clientStore!.persist());
  await beforeReload();
  await gotoHarness(page, serviceUrl);
  await page.evaluate(() => window.clientStore!.start());
  await signedInReady(page);
  await service.clearRequests();
}

describe('opening a conversation', () => {
  it('makes one GET of the newest page for two concurrent openers', async () => {
    await service.clearRequests();
    await page.evaluate((id) => Promise.all([window.clientStore!.openConversation(id), window.clientStore!.openConversation(id)]), conv);
    expect(await urls(`${base}/messages`)).toEqual([`${base}/messages?limit=50`]);
    expect(await windowOf()).toMatchObject({ seqs: [2], loaded: true, lastEventSeq: 2 });
  });

  it('does not fail a joined opener when the first opener aborts', async () => {
    await service.script({ path: `${base}/messages`, delayMs: 800 });
    const outcome = await page.evaluate(async (id) => {
      const first = new AbortController();
      const a = window.clientStore!.openConversation(id, false, first.signal).then(() => 'done', (e: Error) => e.name);
      const b = window.clientStore!.openConversation(id).then(() => 'done', (e: Error) => e.name);
      first.abort();
      return Promise.all([a, b]);
    }, conv);
    expect(outcome).toEqual(['AbortError', 'done']);
    expect((await windowOf())?.loaded).toBe(true);
  });

  it('shows the cached window first, then catches it up with one page of events', async () => {
    await reloadWithCachedWindow(() => messages.write(conv, people.ana.id, 3));
    await service.script({ path: `${base}/events*`, delayMs: 1000 });
    const opening = open();
    await waitInPage(page, () => window.clientStore!.getState().conversations['0d000000-0000-4000-8000-000000000003']?.cached === true);
    expect(await windowOf()).toEqual({ seqs: [2], lastEventSeq: 2, loaded: false, cached: true });
    await opening;
    expect(await windowOf()).toEqual({ seqs: [2, 3, 4, 5], lastEventSeq: 5, loaded: true, cached: false });
    const asked = await urls(base);
    expect(asked.filter((u) => u === `${base}/events?after=2&limit=200`)).toHaveLength(1);
    expect(asked.filter((u) => u.startsWith(`${base}/messages`))).toEqual([]);
  });

  it('replaces the cached window with the newest page when the event log was cut', async () => {
    await reloadWithCachedWindow(async () => {
      await messages.write(conv, people.ana.id, 3);
      await messages.cutLog(conv);
    });
    await open();
    expect(await windowOf()).toEqual({ seqs: [2, 3, 4, 5], lastEventSeq: 5, loaded: true, cached: false });
    const asked = await urls(base);
    expect(asked.slice(0, 2)).toEqual([`${base}/events?after=2&limit=200`, `${base}/messages?limit=50`]);
  });
});

describe('catching up', () => {
  it('fetches 450 events as after=N, N+200, N+400 and then stops', async () => {
    await open();
    // The catch-up that follows the first load has found nothing new before the events arrive.
    while ((await urls(`${base}/events`)).length === 0) await sleep(20);
    await sleep(200);
    await messages.events(conv, 450);
    await service.clearRequests();
    await open();
    // Three pages of events replayed into the store take seconds on a crowded machine.
    await waitInPage(page, () => window.clientStore!.getState().conversations['0d000000-0000-4000-8000-000000000003'].lastEventSeq === 452, 30_000);
    await sleep(300);
    expect(await urls(`${base}/events`)).toEqual([2, 202, 402].map((n) => `${base}/events?after=${n}&limit=200`));
  });

  it('falls back to the newest page when the cache would need a 26th page of events', async () => {
    await reloadWithCachedWindow(() => messages.events(conv, 5000));
    await open();
    const asked = await urls(base);
    expect(asked.slice(0, 25)).toEqual(Array.from({ length: 25 }, (_, i) => `${base}/events?after=${2 + i * 200}&limit=200`));
    expect(asked[25]).toBe(`${base}/messages?limit=50`);
    expect(await windowOf()).toMatchObject({ seqs: [2], lastEventSeq: 5002, loaded: true, cached: false });
  });
});
