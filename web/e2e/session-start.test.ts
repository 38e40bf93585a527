// How the page starts in Chromium against the double: from the boot cache while the session is
// re-established, offline, without anything, and when the bootstrap fails. Start never hangs.
import { beforeEach, describe, expect, it } from 'vitest';
import type { BrowserContext, Page } from 'playwright-core';
import { double } from './support/double';
import { gotoHarness } from './support/harness';
import { kvKeys, login, people, waitInPage, harnessSuite } from './support/session';
import { workerServiceUrl } from './support/workerService';

const serviceUrl = workerServiceUrl();
const service = double(serviceUrl);
const API = `${serviceUrl}/api/v1/**`;
const suite = harnessSuite(serviceUrl);
let context: BrowserContext;
let page: Page;

beforeEach(async () => {
  ({ context, page } = await suite.open());
});

/** Ana signed in, with her boot cache written, then the page reloaded and the log emptied. */
async function reloadWithBootCache() {
  await login(page, people.ana.email);
  await page.evaluate(() => window.clientStore!.persist());
  await gotoHarness(page, serviceUrl);
  await service.clearRequests();
}

function view() {
  return page.evaluate(() => {
    const s = window.clientStore!.getState();
    return { status: s.status, connection: s.connection, me: s.data?.me.id ?? null, waInbox: s.data?.waInbox.length ?? null };
  });
}

const startInPage = () => page.evaluate(() => void window.clientStore!.start());
const bootstrapLoads = async () => (await service.requests('/api/v1/bootstrap')).length;

describe('start from the boot cache', () => {
  it('shows the cached data as "ready" while the refresh is delayed, then the fresh data replaces it', async () => {
    await reloadWithBootCache();
    const { id: refresh } = await service.script({ path: '/api/v1/auth/refresh', hold: true });
    await startInPage();

    await waitInPage(page, () => window.clientStore!.getState().status === 'ready', 1500);
    // The cache holds no WhatsApp chats; the bootstrap of the service does.
    expect(await view()).toEqual({ status: 'ready', connection: 'offline', me: people.ana.id, waInbox: 0 });
    await service.held(refresh);
    expect(await bootstrapLoads()).toBe(0);

    await service.release(refresh);
    await waitInPage(page, () => window.clientStore!.getState().data?.waInbox.length === 2, 5000);
    expect(await bootstrapLoads()).toBe(1);
  });

  it('starts offline on the cache when the service is unreachable, and signs in again when "online" fires', async () => {
    await reloadWithBootCache();
    await context.route(API, (route) => route.abort('connectionrefused'));
    await page.evaluate(() => window.clientStore!.start());
    expect(await view()).toEqual({ status: 'ready', connection: 'offline', me: people.ana.id, waInbox: 0 });

    await context.unroute(API);
    await page.evaluate(() => window.dispatchEvent(new Event('online')));
    await waitInPage(page, () => window.clientStore!.getState().data?.waInbox.length === 2, 5000);
    expect(await bootstrapLoads()).toBe(1);
    expect((await service.requests('/api/v1/auth/refresh')).length).toBe(1);
  });

  it('removes the cache and goes to sign-in when the service refuses the refresh', async () => {
    await reloadWithBootCache();
    await service.script({ path: '/api/v1/auth/refresh', status: 401, error: { code: 'unauthorized', message: 'La sesión terminó' } });
    await page.evaluate(() => window.clientStore!.start());
    expect(await view()).toMatchObject({ status: 'anonymous', me: null });
    const keys = await kvKeys(page);
    expect(keys.filter((k) => k.startsWith('u:') || k === 'cache:lastUser')).toEqual([]);
    expect(keys).toContain('device:id');
  });

  it('keeps the cached page usable when /bootstrap answers 500, and retries when the page is back online', async () => {
    await reloadWithBootCache();
    await service.script({ path: '/api/v1/bootstrap', status: 500 });
    await page.evaluate(() => window.clientStore!.start());
    expect(await view()).toMatchObject({ status: 'ready', me: people.ana.id, waInbox: 0 });

    await page.evaluate(() => window.dispatchEvent(new Event('online')));
    await waitInPage(page, () => window.clientStore!.getState().data?.waInbox.length === 2, 5000);
  });
});

describe('start without a boot cache', () => {
  it('is "anonymous" without cache and without network', async () => {
    await context.route(API, (route) => route.abort('connectionrefused'));
    await page.evaluate(() => window.clientStore!.start());
    expect(await view()).toMatchObject({ status: 'anonymous', connection: 'offline' });
  });

  it('is "anonymous", not stuck on the logo, when /bootstrap answers 500', async () => {
    await login(page, people.ana.email);
    // Reloaded before the debounced persist: the session cookie is there, the boot cache is not.
    await gotoHarness(page, serviceUrl);
    expect(await kvKeys(page)).not.toContain('cache:lastUser');
    await service.script({ path: '/api/v1/bootstrap', status: 500 });
    await page.evaluate(() => window.clientStore!.start());
    expect(await view()).toMatchObject({ status: 'anonymous' });
  });

  it('starts and signs in on memory when IndexedDB cannot be opened', async () => {
    const noDatabase = await suite.open({
      initScript: () => {
        IDBFactory.prototype.open = () => {
          throw new DOMException('denied', 'SecurityError');
        };
      },
    });
    page = noDatabase.page;
    await page.evaluate(() => window.clientStore!.start());
    expect(await view()).toMatchObject({ status: 'anonymous' });
    await login(page, people.ana.email);
    expect(await view()).toMatchObject({ status: 'ready', me: people.ana.id });
    expect(await page.evaluate(() => window.clientStore!.opts.storage.get('device:id'))).toEqual(expect.any(String));
  });

  it('signs in from the session cookie alone', async () => {
    await login(page, people.carla.email);
    await gotoHarness(page, serviceUrl);
    await service.clearRequests();
    await page.evaluate(() => window.clientStore!.start());
    expect(await view()).toMatchObject({ status: 'ready', me: people.carla.id });
    const [refresh] = await service.requests('/api/v1/auth/refresh');
    expect(refresh.body).toEqual({});
    expect(refresh.headers.cookie).toMatch(/brondix_rt=/);
  });
});
