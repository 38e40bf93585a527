// Helpers of the conversation, outbox and read-marker browser tests: the double's message controls,
// a page without the socket channel (so that delivery goes by REST) and probes of the store.
import type { BrowserContext, Page } from 'playwright-core';
import { gotoHarness } from './harness';
import type { Message } from '../../src/core/entities';
import type { OutboxItem } from '../../src/core/store/state';

export const convs = {
  direct: '0d000000-0000-4000-8000-000000000001',
  ops: '0d000000-0000-4000-8000-000000000002',
  puerto: '0d000000-0000-4000-8000-000000000003',
  opsThread: '0d000000-0000-4000-8000-000000000004',
};

async function call(base: string, method: string, path: string, body?: unknown) {
  const response = await fetch(base + path, {
    method,
    headers: body === undefined ? {} : { 'content-type': 'application/json' },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  if (!response.ok) throw new Error(`${method} ${path}: ${response.status} ${await response.text()}`);
  return response.json();
}

export type SendFault = 'ok' | 'unavailable' | 'hang' | 'lost';

export function messageControls(base: string) {
  return {
    /** `count` messages of the author, one event each. */
    write: (conversationId: string, authorId: string, count = 1) =>
      call(base, 'POST', `/__test/conversations/${conversationId}/events`, { authorId, count }),
    /** `count` events that change no message. */
    events: (conversationId: string, count: number) => call(base, 'POST', `/__test/conversations/${conversationId}/events`, { count }),
    cutLog: (conversationId: string) => call(base, 'POST', `/__test/conversations/${conversationId}/cut-log`),
    newConversation: (memberIds: string[], name?: string) =>
      call(base, 'POST', '/__test/conversations', { memberIds, name }) as Promise<{ id: string }>,
    /** How the next message posts end, in order. */
    sendFaults: (plan: SendFault[], hangMs?: number) => call(base, 'POST', '/__test/messages/faults', { plan, hangMs }),
    stored: async (conversationId: string) =>
      ((await call(base, 'GET', `/__test/conversations/${conversationId}/messages`)) as { messages: Message[] }).messages,
  };
}

/** Pages loaded from now on never reach the socket channel: the store delivers by REST. */
export async function withoutSocket(context: BrowserContext) {
  await context.addInitScript(() => {
    Object.defineProperty(window, 'WebSocket', { value: undefined });
  });
  await context.route(/\/api\/socket\.io\//, (route) => route.abort());
}

export const outboxOf = (page: Page) =>
  page.evaluate(() =>
    window.clientStore!.getState().pending.map(({ body, status, attempts, error, nextAttemptAt }) => ({ body, status, attempts, error, nextAttemptAt })),
  );

/** The outbox as stored under `u:<id>:outbox` in the page's kv database. */
export function storedOutbox(page: Page, userId: string): Promise<OutboxItem[] | undefined> {
  return page.evaluate(
    (key) =>
      new Promise<OutboxItem[] | undefined>((resolve, reject) => {
        const open = indexedDB.open('brondix', 1);
        open.onupgradeneeded = () => open.result.createObjectStore('kv');
        open.onerror = () => reject(open.error);
        open.onsuccess = () => {
          const get = open.result.transaction('kv', 'readonly').objectStore('kv').get(key);
          get.onsuccess = () => {
            open.result.close();
            resolve(get.result as OutboxItem[] | undefined);
          };
          get.onerror = () => reject(get.error);
        };
      }),
    `u:${userId}:outbox`,
  );
}

export const send = (page: Page, conversationId: string, text: string) =>
  page.evaluate(({ conversationId, text }) => window.clientStore!.send(conversationId, text), { conversationId, text });

export const signedInReady = (page: Page) => page.waitForFunction(() => window.clientStore!.getState().data?.waInbox.length === 2, undefined, { polling: 50 });

/** A harness page without the socket channel, on Playwright's clock when asked, from its first script. */
export async function openWithoutSocket(
  open: () => Promise<{ context: BrowserContext; page: Page }>,
  serviceUrl: string,
  { clock = false } = {},
) {
  const opened = await open();
  await withoutSocket(opened.context);
  if (clock) await opened.page.clock.install();
  await gotoHarness(opened.page, serviceUrl);
  return opened;
}
