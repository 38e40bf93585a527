// Read markers in Chromium against the double, on Playwright's clock: a burst of reading sends one
// request with the last target, and an older confirmation never moves the marker back.
import { beforeEach, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { convs, messageControls, openWithoutSocket } from './support/conversations';
import { double } from './support/double';
import { harnessSuite, login, people, sleep, waitInPage } from './support/session';
import { workerServiceUrl } from './support/workerService';
import { stopClockSoon } from './support/clock';

const serviceUrl = workerServiceUrl();
const service = double(serviceUrl);
const messages = messageControls(serviceUrl);
const suite = harnessSuite(serviceUrl);
const conv = convs.ops;
const readPath = `/api/v1/conversations/${conv}/read`;
let page: Page;

const meta = () =>
  page.evaluate((id) => {
    const c = window.clientStore!.getState().data!.conversations.find((x) => x.id === id)!;
    return { lastReadSeq: c.lastReadSeq, readRevision: c.readRevision, unread: c.unread };
  }, conv);
const reads = async () => (await service.requests(readPath)).filter((r) => r.method === 'POST');

beforeEach(async () => {
  ({ page } = await openWithoutSocket(suite.open, serviceUrl, { clock: true }));
  // Operaciones: Ana has read 1 of 9 messages.
  await messages.write(conv, people.bruno.id, 5);
  await login(page, people.ana.email);
  await service.clearRequests();
  await stopClockSoon(page);
});

describe('markRead', () => {
  it('sends one POST 400 ms after the last of five calls within 300 ms, with the last target', async () => {
    for (const seq of [5, 6, 7, 8, 9]) {
      await page.evaluate(({ id, seq }) => window.clientStore!.markRead(id, seq), { id: conv, seq });
      await page.clock.runFor(60);
    }
    expect(await meta()).toMatchObject({ lastReadSeq: 9, unread: 0 });
    await page.clock.runFor(399 - 60);
    await sleep(100);
    expect(await reads()).toEqual([]);
    await page.clock.runFor(1);
    await waitInPage(page, () => (window.clientStore!.getState().data!.conversations.find((c) => c.id === '0d000000-0000-4000-8000-000000000002')!.readRevision ?? 0) > 1);
    expect((await reads()).map((r) => r.body)).toEqual([{ seq: 9 }]);

    const confirmed = await meta();
    await page.evaluate(
      ({ id, revision }) => window.clientStore!.applyConfirmedRead(id, 3, revision - 1),
      { id: conv, revision: confirmed.readRevision! },
    );
    expect(await meta()).toEqual(confirmed);
  });
});
