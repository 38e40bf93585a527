// Messages over the live channel, with Ana and Bruno in their direct conversation, each in a
// browser context of their own: delivery, what the other window shows, typing, and the
// acknowledgement that does not come or refuses.
import { beforeEach, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { double } from './support/double';
import { gotoHarness } from './support/harness';
import { harnessSuite, idleLoadsDone, login, people, waitInPage } from './support/session';
import { convs, messageControls } from './support/conversations';
import { captureNotices, noticesOf, outboxDrained, socketControls, waitOnline, windowBodies } from './support/socket';
import { workerServiceUrl } from './support/workerService';
import { stopClockSoon } from './support/clock';

const serviceUrl = workerServiceUrl();
const service = double(serviceUrl);
const socket = socketControls(serviceUrl);
const suite = harnessSuite(serviceUrl);
const conv = convs.direct;
const messages = messageControls(serviceUrl);
const postPath = `/api/v1/conversations/${conv}/messages`;

let ana: Page;
let bruno: Page;

/** Ana's page runs on Playwright's clock from its first script, so that every timer of the page obeys it. */
async function signedIn(email: string, clock = false): Promise<Page> {
  const { page } = await suite.open();
  if (clock) {
    await page.clock.install();
    await gotoHarness(page, serviceUrl);
  }
  await login(page, email);
  await waitOnline(page);
  return page;
}

const send = (page: Page, text: string) => page.evaluate(({ id, text }) => window.clientStore!.send(id, text), { id: conv, text });
const posts = async () => (await service.requests(postPath)).filter((r) => r.method === 'POST');
const anaOutbox = () =>
  ana.evaluate(() => window.clientStore!.getState().pending.map(({ status, attempts, error, nextAttemptAt }) => ({ status, attempts, error, nextAttemptAt })));

beforeEach(async () => {
  ana = await signedIn(people.ana.email, true);
  bruno = await signedIn(people.bruno.email);
  await idleLoadsDone(service.requests);
});

describe('a message over the socket', () => {
  it("reaches the other person's open window, list and notices, and sends no REST post", async () => {
    await bruno.evaluate((id) => window.clientStore!.openConversation(id), conv);
    await captureNotices(bruno);
    const before = await bruno.evaluate(() => window.clientStore!.getState().data!.conversations);
    const newest = before.reduce((a, b) => ((b.lastMessageAt ?? '') > (a.lastMessageAt ?? '') ? b : a));
    expect(newest.id).not.toBe(conv);

    await send(ana, 'Ya salió el camión.');
    await outboxDrained(ana);
    await waitInPage(bruno, () => window.clientStore!.getState().conversations['0d000000-0000-4000-8000-000000000001'].messages.length === 4);

    expect(await windowBodies(bruno, conv)).toEqual(['¿Salió el camión de las 6?', 'Sí, va por Honda.', 'Perfecto, aviso en bodega.', 'Ya salió el camión.']);
    const top = await bruno.evaluate(() => window.clientStore!.getState().data!.conversations[0]);
    expect(top).toMatchObject({ id: conv, lastMessagePreview: 'Ya salió el camión.', unread: (before.find((c) => c.id === conv)!.unread ?? 0) + 1 });
    expect(await noticesOf(bruno)).toEqual([
      expect.objectContaining({ kind: 'message', conversationId: conv, mentioned: false, muted: false, message: expect.objectContaining({ body: 'Ya salió el camión.' }) }),
    ]);
    expect(await posts()).toEqual([]);
    expect(await service.requests('/api/v1/')).not.toContainEqual(expect.objectContaining({ method: 'POST', url: postPath }));
  });

  it("shows the writer's typing to the other person for about 4 s", async () => {
    await ana.evaluate((id) => window.clientStore!.typing(id), conv);
    const seen = await waitInPage(bruno, () => {
      const entry = window.clientStore!.getState().typing['0d000000-0000-4000-8000-000000000001']?.[0];
      return entry ? { userId: entry.userId, left: entry.until - Date.now() } : null;
    }).then((found) => found!);
    expect(seen.userId).toBe(people.ana.id);
    expect(seen.left).toBeGreaterThan(3500);
    expect(seen.left).toBeLessThanOrEqual(4000);
    expect(await ana.evaluate(() => window.clientStore!.getState().typing)).toEqual({});
  });
});

describe('the acknowledgement', () => {
  it('withheld: after 8 s the same message goes by REST once, and is stored once', async () => {
    const storedBefore = (await messages.stored(conv)).length;
    await socket.ack('withhold');
    // The page's clock stands still from the send on, so a slow machine cannot carry the page past the
    // 8 s before the test looks; it moves in small steps while the message travels.
    await stopClockSoon(ana, 1);
    const pageNow = () => ana.evaluate(() => Date.now());
    const sentAt = await pageNow();
    const sent = send(ana, 'Mensaje sin respuesta');
    await expect
      .poll(async () => {
        await ana.clock.runFor(20);
        return (await messages.stored(conv)).length;
      })
      .toBe(storedBefore + 1);
    await sent;
    expect(await pageNow()).toBeLessThan(sentAt + 7700);
    await ana.clock.runFor(sentAt + 7700 - (await pageNow()));
    expect(await posts()).toEqual([]);
    await ana.clock.runFor(400);
    await expect.poll(async () => (await posts()).length).toBe(1);
    await outboxDrained(ana);

    const stored = await messages.stored(conv);
    expect(stored).toHaveLength(storedBefore + 1);
    expect((await posts())[0].body).toMatchObject({ clientMessageId: stored[stored.length - 1].clientMessageId, body: 'Mensaje sin respuesta' });
  });

  it('refused with "view_once": the item fails and no REST post follows', async () => {
    await socket.ack('error', { code: 'view_once', message: 'Ya no se puede ver' });
    await send(ana, 'Solo una vez');
    await waitInPage(ana, () => window.clientStore!.getState().pending[0]?.status === 'failed');
    expect(await anaOutbox()).toEqual([{ status: 'failed', attempts: 1, error: 'Ya no se puede ver', nextAttemptAt: 0 }]);
    expect(await posts()).toEqual([]);
  });

  it('refused with a code it does not know: a transient failure, tried again over the socket', async () => {
    await socket.ack('error', { code: 'overloaded' });
    const storedBefore = (await messages.stored(conv)).length;
    await send(ana, 'Otra vez');
    const outbox = await waitInPage(ana, () => {
      const item = window.clientStore!.getState().pending[0];
      return item?.attempts === 1 ? { status: item.status, wait: item.nextAttemptAt - Date.now() } : null;
    }).then((found) => found!);
    expect(outbox.status).toBe('pending');
    expect(outbox.wait).toBeGreaterThan(0);
    expect(outbox.wait).toBeLessThanOrEqual(1500);
    await outboxDrained(ana);
    expect(await messages.stored(conv)).toHaveLength(storedBefore + 1);
    expect(await posts()).toEqual([]);
  });
});
