// Coming back: the page returning to view or online, and a channel the service refuses as
// "unauthorized", with the refresh refused or accepted.
import { beforeEach, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { double } from './support/double';
import { harnessSuite, idleLoadsDone, login, people, sleep, waitInPage } from './support/session';
import { socketControls, waitOnline } from './support/socket';
import { workerServiceUrl } from './support/workerService';

const serviceUrl = workerServiceUrl();
const service = double(serviceUrl);
const socket = socketControls(serviceUrl);
const suite = harnessSuite(serviceUrl);

let page: Page;

beforeEach(async () => {
  ({ page } = await suite.open());
  // As the page boots: the store starts (nobody signed in yet) and listens to the page.
  await page.evaluate(() => window.clientStore!.start());
  await login(page, people.ana.email);
  await waitOnline(page);
  // The store's time obeys Playwright's clock from here on; the channel made before keeps real
  // timers, so jumping a minute ahead does not look like a dead connection to it.
  await page.clock.install();
  await idleLoadsDone(service.requests);
  // Counts the outbox passes asked for, and what else a resync does: waRevision moves and the bootstrap reloads.
  await page.evaluate(() => {
    const store = window.clientStore!;
    const asks: number[] = [];
    const scheduleFlush = store.scheduleFlush.bind(store);
    store.scheduleFlush = (delay: number) => {
      asks.push(delay);
      scheduleFlush(delay);
    };
    Object.assign(window, { flushAsks: asks });
  });
});

const observed = () =>
  page.evaluate(() => ({
    flushAsks: (window as unknown as { flushAsks: number[] }).flushAsks.length,
    waRevision: window.clientStore!.getState().waRevision,
  }));

/** The document as hidden or visible, as the browser tells it when the user leaves the tab or returns. */
const setVisibility = (state: 'hidden' | 'visible') =>
  page.evaluate((state) => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => state });
    document.dispatchEvent(new Event('visibilitychange'));
  }, state);

async function awayFor(ms: number) {
  await setVisibility('hidden');
  await page.clock.fastForward(ms);
  await service.clearRequests();
  const before = await observed();
  await setVisibility('visible');
  // What changed since the page came back.
  return async () => {
    const after = await observed();
    return {
      flushAsks: after.flushAsks - before.flushAsks,
      resynced: after.waRevision - before.waRevision,
      bootstrapLoads: (await service.requests('/api/v1/bootstrap')).length,
    };
  };
}

describe('returning to the page while online', () => {
  it('after 59 s only asks for an outbox pass', async () => {
    const changes = await awayFor(59_000);
    await sleep(300);
    expect(await changes()).toEqual({ flushAsks: 1, resynced: 0, bootstrapLoads: 0 });
  });

  it('after 61 s runs a resync, which reloads a bootstrap older than 5 s', async () => {
    await expect.poll(await awayFor(61_000)).toEqual({ flushAsks: 1, resynced: 1, bootstrapLoads: 1 });
  });
});

describe('the page coming back online', () => {
  it('runs a resync', async () => {
    const before = await observed();
    await page.evaluate(() => window.dispatchEvent(new Event('online')));
    await expect.poll(observed).toEqual({ flushAsks: before.flushAsks + 1, waRevision: before.waRevision + 1 });
  });

  it('does nothing while anonymous', async () => {
    await page.evaluate(() => window.clientStore!.logout());
    await service.clearRequests();
    const before = await observed();
    await page.evaluate(() => window.dispatchEvent(new Event('online')));
    await setVisibility('hidden');
    await page.clock.fastForward(61_000);
    await setVisibility('visible');
    await sleep(200);
    expect(await observed()).toEqual(before);
    expect(await service.requests('/api/v1/')).toEqual([]);
  });
});

describe('a channel refused as "unauthorized"', () => {
  it('signs out when the refresh is refused too', async () => {
    await socket.refuse(people.ana.id);
    await service.script({ method: 'POST', path: '/api/v1/auth/refresh', status: 401, error: { code: 'unauthorized' } });
    await socket.drop(people.ana.id);
    await waitInPage(page, () => window.clientStore!.getState().status === 'anonymous');
    expect(await page.evaluate(() => window.clientStore!.getState().connection)).toBe('offline');
  });

  it('is online again without a reload once the refresh succeeds', async () => {
    await page.evaluate(() => Object.assign(window, { sameDocument: true }));
    await socket.refuse(people.ana.id);
    await service.clearRequests();
    await socket.drop(people.ana.id);
    await waitInPage(page, () => window.clientStore!.getState().connection === 'offline');
    await waitOnline(page);
    expect(await page.evaluate(() => (window as unknown as { sameDocument?: boolean }).sameDocument)).toBe(true);
    expect(await page.evaluate(() => window.clientStore!.getState().status)).toBe('ready');
    expect((await service.requests('/api/v1/auth/refresh')).length).toBe(1);
  });
});
