// Platform detection and the refresh-token store on a real page, with and without the shell's bridge.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Browser } from 'playwright-core';
import { launchBrowser } from './support/browser';
import { double } from './support/double';
import { openHarness } from './support/harness';
import { workerServiceUrl } from './support/workerService';

const serviceUrl = workerServiceUrl();
const service = double(serviceUrl);
let browser: Browser;

beforeAll(async () => {
  browser = await launchBrowser();
});
afterAll(async () => {
  await browser?.close();
});

const WINDOWS_UA = 'Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/140.0 Safari/537.36';
const MAC_UA = 'Mozilla/5.0 (Macintosh; Intel Mac OS X 14_5) AppleWebKit/605.1.15 (KHTML, like Gecko)';
const LINUX_UA = 'Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/605.1.15 (KHTML, like Gecko)';

describe('platform on the page', () => {
  it.each([
    ['no bridge', {}, LINUX_UA, 'web', false],
    ['bridge and Windows', { shell: '1' }, WINDOWS_UA, 'windows', true],
    ['bridge and a Mac', { shell: '1' }, MAC_UA, 'macos', true],
    ['bridge and Linux', { shell: '1' }, LINUX_UA, 'windows', true],
  ])('%s', async (_name, query, userAgent, platform, hasSecrets) => {
    await service.reset();
    const { context, page } = await openHarness(browser, serviceUrl, { query, userAgent });
    const seen = await page.evaluate(async () => {
      const { platform, isDesktop, clientStore } = window.harness!;
      await clientStore.request('/probe').catch(() => {});
      return { platform, isDesktop, hasSecrets: clientStore.opts.secrets !== undefined };
    });
    expect(seen).toEqual({ platform, isDesktop: platform !== 'web', hasSecrets });
    const [logged] = await service.requests('/api/v1/probe');
    expect(logged.headers['x-brondix-client']).toBe(platform);
    await context.close();
  });

  it('takes the Spanish device names from the browser languages ["de", "es-CO"]', async () => {
    const context = await browser.newContext({ locale: 'de' });
    await context.addInitScript(() => {
      Object.defineProperty(navigator, 'languages', { get: () => ['de', 'es-CO'] });
    });
    const { page } = await openHarness(browser, serviceUrl, { context, query: { shell: '1' }, userAgent: LINUX_UA });
    expect(await page.evaluate(() => window.harness!.deviceName)).toBe('tolmur para Windows');
    await context.close();
  });
});

describe('refresh-token store inside the shell', () => {
  it('deletes the stored token for an empty one through secret_set {value: null}', async () => {
    const { context, page } = await openHarness(browser, serviceUrl, { query: { shell: '1', secret: 'rt-1' } });
    const result = await page.evaluate(async () => {
      const { clientStore, shell } = window.harness!;
      const before = await clientStore.opts.secrets!.get();
      await clientStore.opts.secrets!.set('');
      return { before, calls: shell!.calls, secret: shell!.secret };
    });
    expect(result.before).toBe('rt-1');
    expect(result.calls).toContainEqual({ cmd: 'secret_set', args: { value: null } });
    expect(result.secret).toBeNull();
    await context.close();
  });

  it('reads no token when secret_get fails', async () => {
    const { context, page } = await openHarness(browser, serviceUrl, { query: { shell: '1', secret: 'rt-1', failing: 'secret_get' } });
    expect(await page.evaluate(() => window.harness!.clientStore.opts.secrets!.get())).toBeNull();
    await context.close();
  });
});
