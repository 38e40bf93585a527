// What I write myself never counts as unread to me, even in a chat where earlier messages wait for me:
// a forward sent through the outbox, and a meeting created from the agenda with its cards in the chat.
import { beforeEach, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { convs, messageControls } from './support/conversations';
import { control } from './frame-support';
import { harnessSuite, login, people } from './support/session';
import { waitOnline } from './support/socket';
import { workerServiceUrl } from './support/workerService';

const serviceUrl = workerServiceUrl();
const messages = messageControls(serviceUrl);
const suite = harnessSuite(serviceUrl);
const conv = convs.ops;
let ana: Page;

const meta = () =>
  ana.evaluate((id) => {
    const c = window.clientStore!.getState().data!.conversations.find((x) => x.id === id)!;
    return { lastMessageSeq: c.lastMessageSeq ?? 0, unread: c.unread ?? 0 };
  }, conv);

beforeEach(async () => {
  ({ page: ana } = await suite.open());
  await messages.write(conv, people.bruno.id, 2);
  await login(ana, people.ana.email);
  await waitOnline(ana);
});

describe('my own messages in a chat with unread ones', () => {
  it.each<[string, number, () => Promise<unknown>]>([
    [
      'a forward',
      1,
      () =>
        ana.evaluate(
          ({ id, from }) =>
            window.clientStore!.send(id, 'Sí, va por Honda.', null, { source: 'brondix', author: 'Bruno Salazar', sentAt: '2026-09-29T14:00:00.000Z', fromConversationId: from, messageId: null }),
          { id: conv, from: convs.direct },
        ),
    ],
    [
      'a meeting shared in the chat',
      2,
      async () => {
        await control('/__test/meetings/connection', { email: people.ana.email, provider: 'zoom' });
        return ana.evaluate(
          (id) =>
            window.clientStore!.createMeeting({ provider: 'zoom', conversationId: id, idempotencyKey: 'reunion-1', title: 'Ruta', startsAt: null, durationMin: 30, timezone: 'America/Bogota', share: true }),
          conv,
        );
      },
    ],
  ])('%s leaves the unread count as it was', async (_, added, write) => {
    const before = await meta();
    expect(before.unread).toBeGreaterThan(0);
    await write();
    await expect.poll(meta).toEqual({ lastMessageSeq: before.lastMessageSeq + added, unread: before.unread });
  });
});
