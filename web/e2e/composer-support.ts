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
  const page = await layoutPage(browser, { ...options, path: `/c/${conversationId}` });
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

/** A request of Ana's made straight to the service, as another device of hers would. */
export const asAna = (method: string, path: string, body?: unknown) => asPerson('ana@andes.test', method, path, body);

/** A request of a fixture person's made straight to the service from a device of their own. */
export async function asPerson(email: string, method: string, path: string, body?: unknown): Promise<unknown> {
  const base = serviceUrl();
  const login = await fetch(`${base}/api/v1/auth/login`, {
    method: 'POST',
    headers: { 'content-type': 'application/json' },
    body: JSON.stringify({ email, password: 'clave-segura-2026', device: { deviceId: 'otro-dispositivo', platform: 'windows' } }),
  });
  const { accessToken } = (await login.json()) as { accessToken: string };
  const answer = await fetch(base + path, {
    method,
    headers: { authorization: `Bearer ${accessToken}`, ...(body === undefined ? {} : { 'content-type': 'application/json' }) },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  if (!answer.ok) throw new Error(`${method} ${path}: ${answer.status} ${await answer.text()}`);
  return answer.json();
}

/** Stops the page's clock at a local time of today: `hour`:`minute`. */
export async function clockAt(page: Page, hour: number, minute = 0): Promise<number> {
  const at = await page.evaluate(([h, m]) => {
    const d = new Date();
    d.setHours(h, m, 0, 0);
    return d.getTime();
  }, [hour, minute]);
  await page.clock.install({ time: at - 1000 });
  await page.clock.pauseAt(at);
  return at;
}
