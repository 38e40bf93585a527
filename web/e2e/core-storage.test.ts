// The kv store in Chromium: IndexedDB "brondix"/"kv" across reloads, and memory when IndexedDB cannot open.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Browser, Page } from 'playwright-core';
import { launchBrowser } from './support/browser';
import { gotoHarness, openHarness } from './support/harness';
import { workerServiceUrl } from './support/workerService';

const serviceUrl = workerServiceUrl();
let browser: Browser;

beforeAll(async () => {
  browser = await launchBrowser();
});
afterAll(async () => {
  await browser?.close();
});

const storage = (page: Page) => ({
  set: (key: string, value: unknown) =>
    page.evaluate(([k, v]) => window.clientStore!.opts.storage.set(k as string, v), [key, value] as const),
  get: (key: string) => page.evaluate((k) => window.clientStore!.opts.storage.get(k), key),
  clearPrefix: (prefix: string) => page.evaluate((p) => window.clientStore!.opts.storage.clearPrefix(p), prefix),
});

/** Reads a key straight from IndexedDB, bypassing the store. */
function readIndexedDb(page: Page, key: string) {
  return page.evaluate(
    (k) =>
      new Promise((resolve, reject) => {
        const open = indexedDB.open('brondix');
        open.onerror = () => reject(open.error);
        open.onsuccess = () => {
          const request = open.result.transaction('kv', 'readonly').objectStore('kv').get(k);
          request.onsuccess = () => resolve(request.result);
          request.onerror = () => reject(request.error);
        };
      }),
    key,
  );
}

describe('kv store', () => {
  it('keeps a value across a reload in IndexedDB "brondix", store "kv"', async () => {
    const { context, page } = await openHarness(browser, serviceUrl);
    const kv = storage(page);
    await kv.set('u:abc:outbox', [{ clientMessageId: 'm1', body: 'hola' }]);
    await page.reload();
    await gotoHarness(page, serviceUrl);
    expect(await kv.get('u:abc:outbox')).toEqual([{ clientMessageId: 'm1', body: 'hola' }]);
    expect(await readIndexedDb(page, 'u:abc:outbox')).toEqual([{ clientMessageId: 'm1', body: 'hola' }]);
    await context.close();
  });

  it("clears one user's prefix and keeps a user whose id only begins the same", async () => {
    const { context, page } = await openHarness(browser, serviceUrl);
    const kv = storage(page);
    await kv.set('u:abc:outbox', ['a']);
    await kv.set('u:abc:cache:v1:boot', { v: 1 });
    await kv.set('u:abcd:outbox', ['b']);
    await kv.clearPrefix('u:abc:');
    expect(await kv.get('u:abc:outbox')).toBeUndefined();
    expect(await kv.get('u:abc:cache:v1:boot')).toBeUndefined();
    expect(await kv.get('u:abcd:outbox')).toEqual(['b']);
    await context.close();
  });

  it.each([
    [
      'throws',
      () => {
        IDBFactory.prototype.open = function () {
          throw new DOMException('denied', 'SecurityError');
        };
      },
    ],
    [
      'fails later',
      () => {
        // The database already exists at a higher version, so the store's open fails asynchronously
        // with a VersionError, as a denied or broken database does.
        try {
          indexedDB.open('brondix', 5);
        } catch {
          // about:blank has no storage.
        }
      },
    ],
  ])('runs in memory for the page when indexedDB.open %s', async (_name, breakOpen) => {
    const { context, page } = await openHarness(browser, serviceUrl, { initScript: breakOpen });
    const kv = storage(page);
    await kv.set('u:abc:outbox', ['kept in memory']);
    expect(await kv.get('u:abc:outbox')).toEqual(['kept in memory']);
    await kv.clearPrefix('u:abc:');
    expect(await kv.get('u:abc:outbox')).toBeUndefined();
    await kv.set('u:abc:outbox', ['lost with the page']);
    await gotoHarness(page, serviceUrl);
    expect(await kv.get('u:abc:outbox')).toBeUndefined();
    await context.close();
  });
});
