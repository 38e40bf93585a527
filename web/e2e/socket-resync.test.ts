// Catching up after a gap, with Ana and Bruno in their direct conversation: Bruno's channel is cut
// while Ana writes, a live event skips a number, and events come for a conversation Bruno's page
// does not know yet.
import { beforeEach, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { double } from './support/double';
import { gotoHarness } from './support/harness';
import { harnessSuite, idleLoadsDone, login, people, sleep, waitInPage } from './support/session';
import { convs, messageControls } from './support/conversations';
import { outboxDrained, socketControls, waitOnline, windowBodies } from './support/socket';
import { workerServiceUrl } from './support/workerService';

const serviceUrl = workerServiceUrl();
const service = double(serviceUrl);
const socket = socketControls(serviceUrl);
const suite = harnessSuite(serviceUrl);
const conv = convs.direct;
const messages = messageControls(serviceUrl);

let ana: Page;
let bruno: Page;

beforeEach(async () => {
  ({ page: ana } = await suite.open());
  ({ page: bruno } = await suite.open());
  // Bruno's page runs on Playwright's clock from its first script: the age of its last bootstrap load decides the resync.
  await bruno.clock.install();
  await gotoHarness(bruno, serviceUrl);
  await login(ana, people.ana.email);
  await login(bruno, people.bruno.email);
  await waitOnline(ana);
  await waitOnline(bruno);
  await bruno.evaluate((id) => window.clientStore!.openConversation(id), conv);
  await idleLoadsDone(service.requests);
});

/** The bearer the page's requests carry, to tell its requests from the other page's in the log. */
const bearerOf = (page: Page) => page.evaluate(() => `Bearer ${(window.clientStore as unknown as { accessToken: string }).accessToken}`);

const windowSeq = (page: Page) =>
  page.evaluate((id) => window.clientStore!.getState().conversations[id].lastEventSeq, conv);

describe('a channel cut while the other person writes', () => {
  it('fetches the events after its last one on ready, with a fresh bootstrap, and holds the messages in order', async () => {
    const from = await windowSeq(bruno);
    await socket.drop(people.bruno.id, true);
    await waitInPage(bruno, () => window.clientStore!.getState().connection === 'offline');
    for (const text of ['uno', 'dos', 'tres']) {
      await ana.evaluate(({ id, text }) => window.clientStore!.send(id, text), { id: conv, text });
    }
    await outboxDrained(ana);
    await bruno.clock.fastForward(5100);
    await service.clearRequests();

    await socket.release(people.bruno.id);
    await waitOnline(bruno);
    await waitInPage(bruno, () => window.clientStore!.getState().conversations['0d000000-0000-4000-8000-000000000001'].messages.length === 6);

    expect((await windowBodies(bruno, conv)).slice(-3)).toEqual(['uno', 'dos', 'tres']);
    expect(await windowSeq(bruno)).toBe(from + 3);
    const bearer = await bearerOf(bruno);
    const urls = (await service.requests('/api/v1/')).filter((r) => r.headers.authorization === bearer).map((r) => `${r.method} ${r.url}`);
    expect(urls).toContain('GET /api/v1/bootstrap');
    expect(urls).toContain(`GET /api/v1/conversations/${conv}/events?after=${from}&limit=200`);
  });

  it('without a fresh bootstrap within 5 s of the last load, does not ask for one', async () => {
    await service.clearRequests();
    await socket.drop(people.bruno.id);
    await waitOnline(bruno);
    await sleep(300);
    expect((await service.requests('/api/v1/bootstrap')).length).toBe(0);
  });
});

describe('a channel the service closes', () => {
  it('connects again with a fresh token, and live events reach the page again without a reload', async () => {
    const before = await bearerOf(bruno);
    await service.clearRequests();
    await socket.close(people.bruno.id);
    await bruno.waitForFunction(
      (old) => window.clientStore!.getState().connection === 'online' && `Bearer ${(window.clientStore as unknown as { accessToken: string }).accessToken}` !== old,
      before,
      { timeout: 5000, polling: 50 },
    );
    expect((await service.requests('/api/v1/auth/refresh')).length).toBeGreaterThanOrEqual(1);
    const count = (await windowBodies(bruno, conv)).length;
    await messages.write(conv, people.ana.id, 1);
    await expect.poll(async () => (await windowBodies(bruno, conv)).length, { timeout: 5000 }).toBe(count + 1);
  });
});

describe('live events', () => {
  it('that skip a number start the same catch-up', async () => {
    const from = await windowSeq(bruno);
    await service.clearRequests();
    await socket.conversationEvent({
      type: 'message.created',
      conversationId: conv,
      eventSeq: from + 2,
      message: { id: 'skipped', conversationId: conv, seq: 99, kind: 'text', authorId: people.ana.id, body: 'salto', createdAt: new Date().toISOString() },
    });
    const brunos = async () => {
      const bearer = await bearerOf(bruno);
      return (await service.requests(`/api/v1/conversations/${conv}/events`)).filter((r) => r.headers.authorization === bearer).map((r) => r.url);
    };
    await expect.poll(brunos).toEqual([
      `/api/v1/conversations/${conv}/events?after=${from}&limit=200`,
    ]);
    expect(await windowBodies(bruno, conv)).not.toContain('salto');
  });

  it('of a conversation the page does not know make one bootstrap load, which brings it', async () => {
    const { id } = await messages.newConversation([people.ana.id, people.bruno.id]);
    await service.clearRequests();
    await messages.write(id, people.ana.id, 3);
    await waitInPage(bruno, () => window.clientStore!.getState().data!.conversations.length === 5);
    await sleep(400);
    const bearer = await bearerOf(bruno);
    expect((await service.requests('/api/v1/bootstrap')).filter((r) => r.headers.authorization === bearer)).toHaveLength(1);
    expect(await bruno.evaluate((cid) => window.clientStore!.getState().data!.conversations.some((c) => c.id === cid), id)).toBe(true);
  });
});
