// The request layer in Chromium against the service double: headers and the error table.
import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import type { Browser, Page } from 'playwright-core';
import { createServer } from 'node:net';
import { launchBrowser } from './support/browser';
import { double } from './support/double';
import { openHarness } from './support/harness';
import { workerServiceUrl } from './support/workerService';

const serviceUrl = workerServiceUrl();
const service = double(serviceUrl);
let browser: Browser;
let page: Page;

beforeAll(async () => {
  browser = await launchBrowser();
  ({ page } = await openHarness(browser, serviceUrl));
});
afterAll(async () => {
  await browser?.close();
});
beforeEach(async () => {
  await service.reset();
});

/** A loopback port that nothing listens on: taken from the system, then let go. */
function closedPort(): Promise<number> {
  return new Promise((resolve) => {
    const server = createServer().listen(0, '127.0.0.1', () => {
      const { port } = server.address() as { port: number };
      server.close(() => resolve(port));
    });
  });
}

/** Runs `request` in the page and describes how it ended. */
function requestInPage(path: string, options: Record<string, unknown> = {}, baseUrl?: string) {
  return page.evaluate(
    async ({ path, options, baseUrl }) => {
      const { clientStore, ClientStore, ApiError } = window.harness!;
      const store = baseUrl ? new ClientStore({ ...clientStore.opts, baseUrl }) : clientStore;
      try {
        return { resolved: true, value: await store.request(path, options) };
      } catch (e) {
        const err = e as Error & Record<string, unknown>;
        return {
          resolved: false,
          kind: e instanceof ApiError ? 'ApiError' : err.constructor.name,
          status: err.status,
          code: err.code,
          message: err.message,
          details: err.details,
          permanent: err.permanent,
        };
      }
    },
    { path, options, baseUrl },
  );
}

describe('request headers', () => {
  it('names the client and the contract, carries no authorization without a token, and sends the cookies', async () => {
    await page.evaluate(() => {
      document.cookie = 'probe=1; path=/';
    });
    await service.script({ path: '/api/v1/probe', status: 200, body: { ok: true } });
    expect(await requestInPage('/probe')).toEqual({ resolved: true, value: { ok: true } });
    const [logged] = await service.requests('/api/v1/probe');
    expect(logged.method).toBe('GET');
    expect(logged.headers['x-brondix-client']).toBe('web');
    expect(logged.headers['x-brondix-contract']).toBe('2026-09-29.2');
    expect(logged.headers.authorization).toBeUndefined();
    expect(logged.headers.cookie).toContain('probe=1');
  });

  it('lets a caller header of the same name win and sends JSON bodies as JSON', async () => {
    await service.script({ path: '/api/v1/probe', status: 200, body: {} });
    await requestInPage('/probe', { method: 'POST', json: { a: 1 }, headers: { 'x-brondix-client': 'agent' } });
    const [logged] = await service.requests('/api/v1/probe');
    expect(logged.headers['x-brondix-client']).toBe('agent');
    expect(logged.headers['content-type']).toBe('application/json');
    expect(logged.body).toEqual({ a: 1 });
  });
});

describe('answers and failures', () => {
  it.each([
    ['429 without a body', { status: 429 }, { resolved: false, kind: 'ApiError', status: 429, code: 'rate_limited', message: 'Too Many Requests', permanent: false }],
    ['502 without a body', { status: 502 }, { resolved: false, kind: 'ApiError', status: 502, code: 'internal', permanent: false }],
    ['404 without a body', { status: 404 }, { resolved: false, kind: 'ApiError', status: 404, code: 'http_404', message: 'Not Found', permanent: true }],
    [
      'an error envelope',
      { status: 409, error: { code: 'name_taken', message: 'Ese nombre ya existe', details: { field: 'name' } } },
      { resolved: false, kind: 'ApiError', status: 409, code: 'name_taken', message: 'Ese nombre ya existe', details: { field: 'name' }, permanent: true },
    ],
    ['200 with a body that is not JSON', { status: 200, text: 'hola' }, { resolved: false, kind: 'SyntaxError' }],
    ['204', { status: 204 }, { resolved: true, value: null }],
    ['200 with an empty body', { status: 200 }, { resolved: true, value: null }],
  ])('%s', async (_name, answer, expected) => {
    await service.script({ path: '/api/v1/probe', ...answer });
    expect(await requestInPage('/probe')).toMatchObject(expected);
  });

  it('passes the fetch failure of a closed port through unchanged', async () => {
    const port = await closedPort();
    expect(await requestInPage('/probe', {}, `http://127.0.0.1:${port}`)).toMatchObject({ resolved: false, kind: 'TypeError' });
  });
});
