// The outbox in Chromium against the double, by REST: retries after transient failures, a reload in
// the middle, permanent refusals, messages queued before sign-in completes, and a run under faults.
import { beforeEach, describe, expect, it } from 'vitest';
import type { BrowserContext, Page } from 'playwright-core';
import { convs, messageControls, openWithoutSocket, outboxOf, send, signedInReady, storedOutbox, type SendFault } from './support/conversations';
import { double } from './support/double';
import { gotoHarness } from './support/harness';
import { harnessSuite, login, people, sleep, waitInPage } from './support/session';
import { workerServiceUrl } from './support/workerService';
import { stopClockSoon } from './support/clock';

const serviceUrl = workerServiceUrl();
const service = double(serviceUrl);
const messages = messageControls(serviceUrl);
const suite = harnessSuite(serviceUrl);
const conv = convs.puerto;
const postPath = `/api/v1/conversations/${conv}/messages`;
const ANA = people.ana.id;
let page: Page;
let context: BrowserContext;

const bodiesAt = async (conversationId: string) =>
  (await messages.stored(conversationId)).filter((m) => m.authorId === ANA && m.clientMessageId).map((m) => m.body);
const pageNow = () => page.evaluate(() => Date.now());
const outboxEmpty = () => waitInPage(page, () => window.clientStore!.getState().pending.length === 0, 10_000);
const refuseSends = (status: number, times: number, message = 'No disponible') =>
  service.script({ method: 'POST', path: postPath, status, times, error: { code: status === 503 ? 'unavailable' : 'forbidden', message } });

/** Stops the page's clock: timers fire only when the test runs it. */
async function pauseClock() {
  await stopClockSoon(page);
}

describe('transient failures', () => {
  beforeEach(async () => {
    ({ page } = await openWithoutSocket(suite.open, serviceUrl, { clock: true }));
    await login(page, people.ana.email);
  });

  it('retry the first item 500–1500 ms later, keep the others untouched, and survive a reload', async () => {
    await refuseSends(503, 100);
    await pauseClock();
    for (const text of ['uno', 'dos', 'tres']) await send(page, conv, text);
    await page.clock.runFor(1);
    await waitInPage(page, () => window.clientStore!.getState().pending[0]?.attempts === 1);
    const now = await pageNow();
    const [first, ...rest] = await outboxOf(page);
    expect(first.status).toBe('pending');
    expect(first.nextAttemptAt - now).toBeGreaterThanOrEqual(500);
    expect(first.nextAttemptAt - now).toBeLessThanOrEqual(1500);
    expect(rest).toEqual(['dos', 'tres'].map((body) => ({ body, status: 'pending', attempts: 0, nextAttemptAt: 0 })));
    while ((await storedOutbox(page, ANA))?.[0]?.attempts !== 1) await sleep(20);

    // The page is reloaded, after the first item's retry time, while the service still fails.
    await gotoHarness(page, serviceUrl);
    await page.clock.pauseAt(Math.max(await pageNow(), first.nextAttemptAt) + 1000);
    await page.evaluate(() => window.clientStore!.start());
    expect((await outboxOf(page)).map((i) => [i.body, i.status])).toEqual([['uno', 'pending'], ['dos', 'pending'], ['tres', 'pending']]);

    await service.clearScripts();
    for (let i = 0; i < 20 && (await outboxOf(page)).length > 0; i++) {
      await page.clock.runFor(500);
      await sleep(50);
    }
    expect(await outboxOf(page)).toEqual([]);
    expect(await bodiesAt(conv)).toEqual(['uno', 'dos', 'tres']);
  });
});

describe('order after a network loss', () => {
  beforeEach(async () => {
    ({ page, context } = await openWithoutSocket(suite.open, serviceUrl, { clock: true }));
    await login(page, people.ana.email);
  });

  // Twenty rounds of network loss: about half a minute alone, minutes on a crowded machine.
  it('delivers each conversation in the order written, 20 runs out of 20, and a 503 in one holds back no other', async () => {
    const other = convs.direct;
    for (let run = 0; run < 20; run++) {
      const mine = (k: number) => `r${run}-puerto-${k}`;
      const theirs = (k: number) => `r${run}-directo-${k}`;
      const written = [
        [conv, mine(1)], [conv, mine(2)], [other, theirs(1)], [conv, mine(3)],
        [conv, mine(4)], [other, theirs(2)], [conv, mine(5)], [conv, mine(6)],
      ];
      await context.setOffline(true);
      for (const [id, text] of written) await send(page, id, text);
      // Only the first item of each conversation was tried; the others wait behind it.
      await waitInPage(page, () => {
        const pending = window.clientStore!.getState().pending;
        return pending.filter((i) => i.attempts > 0).length === 2 && !pending.some((i) => i.status === 'sending');
      });
      expect((await outboxOf(page)).filter((i) => i.attempts > 0).map((i) => i.body)).toEqual([mine(1), theirs(1)]);

      // The service keeps refusing the first conversation until the other one is through, however long a
      // slow machine takes over it; then its waiting item's retry time comes.
      await refuseSends(503, 1000);
      await context.setOffline(false);
      const ofRun = async (id: string) => (await bodiesAt(id)).filter((body) => body.startsWith(`r${run}-`));
      await expect.poll(() => ofRun(other), { timeout: 5000, interval: 50 }).toEqual([theirs(1), theirs(2)]);
      expect(await ofRun(conv)).toEqual([]);

      // The refused item's retry time comes: the six follow in their order.
      const [refused] = await outboxOf(page);
      expect(refused.body).toBe(mine(1));
      await service.clearScripts();
      // The page's clock flows: on a slow machine the item may have been tried and refused once more
      // before the scripts went, which moves its retry time on. Each time is read afresh.
      for (let i = 0; i < 20; i++) {
        const left = await outboxOf(page);
        if (!left.length) break;
        const due = Math.min(...left.map((item) => item.nextAttemptAt)) - (await pageNow());
        if (due > 0) await page.clock.fastForward(due + 10);
        else await sleep(50);
      }
      await outboxEmpty();
      expect(await ofRun(conv)).toEqual([1, 2, 3, 4, 5, 6].map(mine));
      expect(await ofRun(other)).toEqual([theirs(1), theirs(2)]);
    }
  }, 300_000);
});

describe('permanent failures', () => {
  beforeEach(async () => {
    ({ page } = await openWithoutSocket(suite.open, serviceUrl));
    await login(page, people.ana.email);
  });

  it("hold the item with the service's text while later items go; retry delivers it, discard removes it", async () => {
    await refuseSends(403, 1, 'No puedes escribir en esta conversación');
    for (const text of ['uno', 'dos', 'tres']) await send(page, conv, text);
    await waitInPage(page, () => window.clientStore!.getState().pending.length === 1);
    expect(await outboxOf(page)).toEqual([
      { body: 'uno', status: 'failed', attempts: 1, error: 'No puedes escribir en esta conversación', nextAttemptAt: 0 },
    ]);
    expect(await bodiesAt(conv)).toEqual(['dos', 'tres']);

    await page.evaluate(() => window.clientStore!.retry(window.clientStore!.getState().pending[0].clientMessageId));
    await outboxEmpty();
    expect(await bodiesAt(conv)).toEqual(['dos', 'tres', 'uno']);

    await refuseSends(403, 1);
    await send(page, conv, 'cuatro');
    await waitInPage(page, () => window.clientStore!.getState().pending[0]?.status === 'failed');
    expect((await storedOutbox(page, ANA))?.map((i) => i.body)).toEqual(['cuatro']);
    await page.evaluate(() => window.clientStore!.discard(window.clientStore!.getState().pending[0].clientMessageId));
    expect(await storedOutbox(page, ANA)).toEqual([]);
    expect(await outboxOf(page)).toEqual([]);
  });
});

describe('before sign-in completes', () => {
  beforeEach(async () => {
    ({ page } = await openWithoutSocket(suite.open, serviceUrl));
    await login(page, people.ana.email);
  });

  it('joins a message queued on the cached page with the stored one, and delivers both', async () => {
    await refuseSends(503, 100);
    await send(page, conv, 'guardado');
    while ((await storedOutbox(page, ANA))?.[0]?.attempts !== 1) await sleep(20);
    await page.evaluate(() => window.clientStore!.persist());

    await gotoHarness(page, serviceUrl);
    await service.clearScripts();
    const { id: refresh } = await service.script({ path: '/api/v1/auth/refresh', hold: true });
    await page.evaluate(() => void window.clientStore!.start());
    await waitInPage(page, () => window.clientStore!.getState().status === 'ready');
    await send(page, conv, 'nuevo');
    expect((await outboxOf(page)).map((i) => i.body)).toEqual(['guardado', 'nuevo']);
    expect((await storedOutbox(page, ANA))?.map((i) => i.body)).toEqual(['guardado', 'nuevo']);
    // All of this while the refresh was still outstanding.
    await service.held(refresh);
    await service.release(refresh);

    await signedInReady(page);
    await outboxEmpty();
    // The new item waits behind the stored one of its conversation, even while that one waits for its retry time.
    expect(await bodiesAt(conv)).toEqual(['guardado', 'nuevo']);
  });
});

/** A deterministic random sequence (mulberry32), so a failing run can be repeated. */
function random(seed: number) {
  return () => {
    seed = (seed + 0x6d2b79f5) | 0;
    let t = Math.imul(seed ^ (seed >>> 15), 1 | seed);
    t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

describe('a run under faults', () => {
  beforeEach(async () => {
    ({ page } = await openWithoutSocket(suite.open, serviceUrl, { clock: true }));
  });

  it('stores 200 messages over 5 conversations exactly once each, in order, while a third of the sends fail', async () => {
    const extra = await messages.newConversation([ANA, people.bruno.id], 'Pruebas de envío');
    const targets = [convs.direct, convs.ops, convs.puerto, convs.opsThread, extra.id];
    await login(page, people.ana.email);
    const draw = random(20260929);
    const plan: SendFault[] = Array.from({ length: 600 }, () => {
      const r = draw();
      return r < 1 / 6 ? 'unavailable' : r < 1 / 4 ? 'hang' : r < 1 / 3 ? 'lost' : 'ok';
    });
    await messages.sendFaults(plan, 150);
    await pauseClock();
    const sent = Array.from({ length: 200 }, (_, i) => ({ conversationId: targets[i % 5], text: `fault-${String(i).padStart(3, '0')}` }));
    await page.evaluate(async (sent) => {
      for (const { conversationId, text } of sent) await window.clientStore!.send(conversationId, text);
    }, sent);

    const realStart = Date.now();
    const pageStart = await pageNow();
    // Some 10 s on an idle machine; a loaded one may take many times that.
    while (Date.now() - realStart < 150_000) {
      const { left, sending, due } = await page.evaluate(() => {
        const pending = window.clientStore!.getState().pending;
        return {
          left: pending.length,
          sending: pending.some((i) => i.status === 'sending'),
          // The next retry time; a pass runs at the latest then.
          due: Math.min(Infinity, ...pending.map((i) => i.nextAttemptAt).filter((at) => at > Date.now())) - Date.now(),
        };
      });
      if (left === 0) break;
      if (sending) await sleep(5);
      else await page.clock.runFor(Number.isFinite(due) ? Math.max(1, due) : 1);
    }
    const realMs = Date.now() - realStart;
    const pageMs = (await pageNow()) - pageStart;
    const posts = (await service.requests('/api/v1/conversations/')).filter((r) => r.method === 'POST').length;
    console.log(`fault run: 200 messages delivered in ${(realMs / 1000).toFixed(1)} s of real time, ${(pageMs / 1000).toFixed(1)} s on the page's clock, ${posts} posts`);

    expect(await outboxOf(page)).toEqual([]);
    for (const id of targets) {
      expect(await bodiesAt(id)).toEqual(sent.filter((s) => s.conversationId === id).map((s) => s.text));
    }
  }, 180_000);
});
