// Helpers of the socket channel's browser tests: the double's socket controls and probes of the
// store's channel, notices and windows inside a harness page.
import type { Page } from 'playwright-core';
import type { StoreNotice } from '../../src/core/notices';
import { call } from './double';
import { waitInPage } from './session';

const post = async (base: string, path: string, body: unknown) => (await call(base, 'POST', path, body)).json();

/** The double's socket controls (see testing/service/README.md). */
export function socketControls(base: string) {
  return {
    /** How the next `message.send` calls are acknowledged. */
    ack: (mode: 'ok' | 'withhold' | 'error', fields: { code?: string; message?: string; times?: number } = {}) =>
      post(base, '/__test/socket/acks', { mode, ...fields }),
    conversationEvent: (event: Record<string, unknown>) => post(base, '/__test/socket/conv-event', { event }),
    /** Cuts the user's sockets; with `hold` their reconnections wait until `release`. */
    drop: (userId: string, hold = false) => post(base, '/__test/socket/drop', { userId, hold }),
    release: (userId: string) => post(base, '/__test/socket/release', { userId }),
    /** The service closes the user's sockets itself. */
    close: (userId: string) => post(base, '/__test/socket/close', { userId }),
    refuse: (userId: string, times = 1) => post(base, '/__test/socket/refuse', { userId, times }),
  };
}

export const waitOnline = (page: Page) => waitInPage(page, () => window.clientStore!.getState().connection === 'online');

/**
 * In an app page, waits until its socket is connected (the connection strip is gone), so that an event
 * the double sends from now on reaches it.
 */
export const socketConnected = (page: Page) => page.locator('.conn').waitFor({ state: 'detached' });

/** Collects the store's notices in the page; `noticesOf` reads them. */
export function captureNotices(page: Page) {
  return page.evaluate(() => {
    const seen: StoreNotice[] = [];
    Object.assign(window, { seenNotices: seen });
    window.harness!.noticeHandler.handler = (notice) => seen.push(notice);
  });
}

export const noticesOf = (page: Page) =>
  page.evaluate(() => (window as unknown as { seenNotices: StoreNotice[] }).seenNotices);

export const windowBodies = (page: Page, conversationId: string) =>
  page.evaluate((id) => window.clientStore!.getState().conversations[id]?.messages.map((m) => m.body) ?? [], conversationId);

/** Waits until the outbox is empty. */
export const outboxDrained = (page: Page, timeoutMs = 5000) =>
  waitInPage(page, () => window.clientStore!.getState().pending.length === 0, timeoutMs);
