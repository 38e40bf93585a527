// Shared steps of the mailbox's browser tests: a signed-in page on the mail screen, the list requests
// it sent, and what reached the hostile newsletter's sinks on the double.
import type { Browser, Page } from 'playwright-core';
import { double } from './support/double';
import { control, serviceUrl } from './frame-support';
import { layoutPage, type PageOptions } from './layout-support';

export const service = () => double(serviceUrl());

/** A signed-in page on /correo once its first rows show. */
export async function mailPage(browser: Browser, options: PageOptions & { prepare?: PageOptions['prepare'] } = {}): Promise<Page> {
  const page = await layoutPage(browser, { ...options, path: '/correo' });
  await page.locator('.mail-row').first().waitFor();
  return page;
}

/** The queries of the list requests sent since the log was last emptied, as plain objects. */
export async function listQueries(): Promise<Record<string, string>[]> {
  const sent = (await service().requests('/api/v1/mail/messages?')).filter((r) => r.method === 'GET');
  return sent.map((r) => Object.fromEntries(new URL(r.url, serviceUrl()).searchParams));
}

export interface SinkHit {
  path: string;
  method: string;
  referer: string | null;
}

export async function sinkHits(): Promise<SinkHit[]> {
  return ((await (await fetch(`${serviceUrl()}/__test/mail/sinks`)).json()) as { hits: SinkHit[] }).hits;
}

export const releaseLateImages = () => control('/__test/mail/images/release', {});
export const setMailConnection = (provider: string, status: string, email = 'ana@andes.test') =>
  control('/__test/mail/connection', { email, provider, status });

export const toasts = (page: Page) => page.locator('.toast > span').allTextContents();
export const row = (page: Page, id: string) => page.locator(`.mail-row[data-mail-id="${id}"]`);
