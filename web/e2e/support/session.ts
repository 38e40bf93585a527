// Helpers of the session browser tests: the double's seeded people, its auth and WhatsApp controls,
// and small probes of the store and the kv database inside the harness page.
import { afterAll, afterEach, beforeAll, beforeEach } from 'vitest';
import type { Browser, BrowserContext, Page } from 'playwright-core';
import { launchBrowser } from './browser';
import { double } from './double';
import { openHarness, type HarnessOptions } from './harness';

export const PASSWORD = 'clave-segura-2026';
export const people = {
  ana: { id: '0b000000-0000-4000-8000-000000000001', email: 'ana@andes.test' },
  bruno: { id: '0b000000-0000-4000-8000-000000000002', email: 'bruno@andes.test' },
  carla: { id: '0b000000-0000-4000-8000-000000000003', email: 'carla@caribe.test' },
};
export const wa = {
  personal: 'wa-ana-personal',
  business: 'wa-ana-business',
  chatBruno: '573001112233@s.whatsapp.net',
  chatFamilia: '120363040000000001@g.us',
  chatCliente: '573104445566@s.whatsapp.net',
};

async function post(base: string, path: string, body: unknown = {}) {
  const response = await fetch(base + path, {
    method: 'POST',
    headers: { 'content-type': 'application/json' },
    body: JSON.stringify(body),
  });
  if (!response.ok) throw new Error(`POST ${path}: ${response.status} ${await response.text()}`);
  return response.json();
}

export function authControls(base: string) {
  return {
    setTokenTtl: (seconds: number) => post(base, '/__test/auth/token-ttl', { seconds }),
    makeChatPrivate: (accountId: string, jid: string) =>
      post(base, `/__test/whatsapp/chats/${encodeURIComponent(accountId)}/${encodeURIComponent(jid)}/private`),
    unlinkAccount: (accountId: string) => post(base, `/__test/whatsapp/accounts/${encodeURIComponent(accountId)}/unlink`),
  };
}

/** Signs in through the store of the page and waits until it is ready. */
export function login(page: Page, email: string) {
  return page.evaluate(
    ({ email, password }) => window.clientStore!.login(email, password),
    { email, password: PASSWORD },
  );
}

/** Runs a store request in the page and describes how it ended. */
export function requestInPage(page: Page, path: string) {
  return page.evaluate(async (path) => {
    try {
      return { ok: true as const, value: (await window.clientStore!.request(path)) as unknown };
    } catch (e) {
      const err = e as { status?: number; code?: string; message?: string };
      return { ok: false as const, status: err.status, code: err.code, message: err.message };
    }
  }, path);
}

/** Every key of the kv database "brondix" as the page sees it. */
export function kvKeys(page: Page): Promise<string[]> {
  return page.evaluate(
    () =>
      new Promise<string[]>((resolve, reject) => {
        const open = indexedDB.open('brondix', 1);
        open.onupgradeneeded = () => open.result.createObjectStore('kv');
        open.onerror = () => reject(open.error);
        open.onsuccess = () => {
          const tx = open.result.transaction('kv', 'readonly');
          const all = tx.objectStore('kv').getAllKeys();
          all.onsuccess = () => {
            open.result.close();
            resolve(all.result.map(String).sort());
          };
          all.onerror = () => reject(all.error);
        };
      }),
  );
}

/** Polls the page until the probe returns a truthy value; fails after the timeout. */
export async function waitInPage<T>(page: Page, probe: () => T, timeoutMs = 5000): Promise<T> {
  const handle = await page.waitForFunction(probe, undefined, { timeout: timeoutMs, polling: 50 });
  return (await handle.jsonValue()) as T;
}

export const sleep = (ms: number) => new Promise((done) => setTimeout(done, ms));

/** Waits until the lists a sign-in loads at idle have been asked for, so they mix with nothing later. */
export async function idleLoadsDone(requests: (prefix: string) => Promise<{ url: string }[]>, timeoutMs = 5000) {
  const until = Date.now() + timeoutMs;
  while (Date.now() < until) {
    const urls = (await requests('/api/v1/')).map((r) => r.url);
    if (['/api/v1/reminders', '/api/v1/scheduled', '/api/v1/issues/inbox'].every((u) => urls.includes(u))) return requestsSettled(requests, until);
    await sleep(50);
  }
  throw new Error('the idle loads after sign-in never came');
}

/** Waits until no request has come for 300 ms (the idle prefetch opens conversations and catches them up). */
async function requestsSettled(requests: (prefix: string) => Promise<{ url: string }[]>, until: number) {
  let count = -1;
  while (Date.now() < until) {
    const now = (await requests('/api/v1/')).length;
    if (now === count) return;
    count = now;
    await sleep(300);
  }
}

/**
 * One browser per file, the double reset before each test, and harness pages in fresh contexts that
 * are closed after each test.
 */
export function harnessSuite(serviceUrl: string) {
  let browser: Browser | undefined;
  const contexts: BrowserContext[] = [];
  beforeAll(async () => {
    browser = await launchBrowser();
  });
  afterAll(async () => {
    await browser?.close();
  });
  beforeEach(async () => {
    await double(serviceUrl).reset();
  });
  afterEach(async () => {
    await Promise.all(contexts.splice(0).map((c) => c.close()));
  });
  return {
    open: async (options?: HarnessOptions): Promise<{ context: BrowserContext; page: Page }> => {
      const opened = await openHarness(browser!, serviceUrl, options);
      contexts.push(opened.context);
      return opened;
    },
  };
}
