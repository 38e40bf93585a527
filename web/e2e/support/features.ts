// Helpers of the feature-request browser tests: the double's fixture ids, a signed-in harness page
// with a clean request log, and a call of one store member in the page that reports how it ended.
import type { Page } from 'playwright-core';
import { double } from './double';
import { idleLoadsDone, login, people } from './session';

export const fixture = {
  orgAndes: '0a000000-0000-4000-8000-000000000001',
  wsAndes: '0c000000-0000-4000-8000-000000000001',
  convOps: '0d000000-0000-4000-8000-000000000002',
  convPuerto: '0d000000-0000-4000-8000-000000000003',
  convOpsThread: '0d000000-0000-4000-8000-000000000004',
  callOps: '0e000000-0000-4000-8000-000000000001',
  workspaceInvite: 'ws-invite-puerto-0001',
  orgInvite: 'org-invite-andes-0001',
};

/** The id the double gives the seeded message `seq` of a conversation. */
export const messageId = (conversationId: string, seq: number) => `${conversationId.slice(0, 24)}${conversationId.slice(-4)}${String(seq).padStart(8, '0')}`;

export type MemberOutcome = { ok: true; value: unknown } | { ok: false; status?: number; code?: string; message?: string };

/** Calls `clientStore[member](...args)` in the page and waits for it. */
export function callMember(page: Page, member: string, args: unknown[] = []): Promise<MemberOutcome> {
  return page.evaluate(
    async ({ member, args }) => {
      const store = window.clientStore as unknown as Record<string, (...a: unknown[]) => unknown>;
      try {
        return { ok: true as const, value: (await store[member](...args)) ?? null };
      } catch (e) {
        const err = e as { status?: number; code?: string; message?: string };
        return { ok: false as const, status: err.status, code: err.code, message: err.message };
      }
    },
    { member, args },
  );
}

/** Waits until the double has received no request for `quietMs`. */
async function requestsSettled(serviceUrl: string, quietMs = 400, timeoutMs = 10_000): Promise<void> {
  const service = double(serviceUrl);
  const until = Date.now() + timeoutMs;
  let count = -1;
  let stableSince = Date.now();
  while (Date.now() < until) {
    const now = (await service.requests('/api/v1/')).length;
    if (now !== count) {
      count = now;
      stableSince = Date.now();
    } else if (Date.now() - stableSince >= quietMs) return;
    await new Promise((done) => setTimeout(done, 50));
  }
  throw new Error('the requests after sign-in never settled');
}

/**
 * Signs a person in on the page and empties the request log once everything a sign-in starts by itself
 * went out: the idle loads, and the background opening of unread and pinned conversations.
 */
export async function signInClean(page: Page, serviceUrl: string, email = people.ana.email): Promise<void> {
  const service = double(serviceUrl);
  await login(page, email);
  await idleLoadsDone(service.requests);
  await page.waitForFunction(
    () => {
      const { data, conversations } = window.clientStore!.getState();
      return data!.conversations
        .filter((c) => (c.unread ?? 0) > 0 || c.pinnedAt)
        .every((c) => conversations[c.id]?.loaded && !conversations[c.id]?.loading);
    },
    undefined,
    { polling: 50, timeout: 10_000 },
  );
  await requestsSettled(serviceUrl);
  await service.clearRequests();
}
