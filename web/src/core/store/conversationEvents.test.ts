import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Message } from '../entities';
import type { ConversationEvent } from '../events';
import type { FakeSocket } from '../testing/fakeSocket';
import { bootstrap, conversation, ME, settle, signedInStore } from '../testing/signedInStore';

const sockets = vi.hoisted(() => [] as FakeSocket[]);
vi.mock('socket.io-client', async () => (await import('../testing/fakeSocket')).fakeSocketModule(sockets));

const DAY = 86_400_000;

function message(seq: number, fields: Partial<Message> = {}): Message {
  return {
    id: `m${seq}`,
    conversationId: 'c1',
    seq,
    kind: 'text',
    authorId: 'u-bruno',
    body: `mensaje ${seq}`,
    createdAt: `2026-09-29T11:00:${String(seq).padStart(2, '0')}.000Z`,
    ...fields,
  };
}

const created = (seq: number, eventSeq: number, fields: Partial<Message> = {}, conversationId = 'c1'): ConversationEvent => ({
  type: 'message.created',
  conversationId,
  eventSeq,
  message: message(seq, { conversationId, ...fields }),
});

beforeEach(() => {
  sockets.length = 0;
});

afterEach(() => {
  vi.unstubAllGlobals();
  vi.useRealTimers();
});

async function withWindow(lastEventSeq = 10) {
  const signed = await signedInStore(sockets, {
    routes: { 'GET /conversations/c1/events': () => ({ body: { events: [] } }) },
  });
  signed.store.setConv('c1', { messages: [message(9), message(10)], lastEventSeq, loaded: true, hasMore: false });
  return signed;
}

describe('an event of a conversation this client does not know', () => {
  it('changes nothing and makes one bootstrap load for every such event within 250 ms', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    const { store, service } = await signedInStore(sockets);
    const before = store.getState();
    store.onConversationEvent(created(1, 1, {}, 'c-new'));
    store.onConversationEvent({ type: 'pins.changed', conversationId: 'c-new', eventSeq: 2, messageIds: ['m1'] });
    expect(store.getState()).toBe(before);
    await vi.advanceTimersByTimeAsync(249);
    store.onConversationEvent(created(3, 3, {}, 'c-new'));
    expect(service.to('GET', '/bootstrap')).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(1);
    expect(service.to('GET', '/bootstrap')).toHaveLength(2);
  });
});

describe('numbering of a loaded window', () => {
  it('applies the next event and ignores a repeat', async () => {
    const { store } = await withWindow();
    store.onConversationEvent(created(11, 11));
    store.onConversationEvent(created(11, 11, { body: 'repetido' }));
    expect(store.getState().conversations.c1).toMatchObject({ lastEventSeq: 11 });
    expect(store.getState().conversations.c1.messages.map((m) => m.body)).toEqual(['mensaje 9', 'mensaje 10', 'mensaje 11']);
  });

  it('leaves a gap to the catch-up, which asks for the events after the window', async () => {
    const { store, service } = await withWindow();
    store.onConversationEvent(created(12, 12));
    expect(store.getState().conversations.c1.messages.map((m) => m.seq)).toEqual([9, 10]);
    await vi.waitFor(() => expect(service.to('GET', '/conversations/c1/events?after=10&limit=200')).toHaveLength(1));
  });

  it.each<[string, ConversationEvent, (s: ReturnType<Awaited<ReturnType<typeof withWindow>>['store']['getState']>) => unknown, unknown]>([
    ['pins', { type: 'pins.changed', conversationId: 'c1', eventSeq: 4, messageIds: ['m9'] }, (s) => s.pins.c1, ['m9']],
    ['topics', { type: 'topics.changed', conversationId: 'c1', eventSeq: 4, topics: [{ id: 't1', conversationId: 'c1', name: 'Ruta' }] }, (s) => s.topics.c1?.map((t) => t.id), ['t1']],
    ['calendar', { type: 'calendar.updated', conversationId: 'c1', eventSeq: 4, event: { id: 'e1', conversationId: 'c1', title: 'Cargue', startsAt: 'a', endsAt: 'b' } }, (s) => s.events.e1?.title, 'Cargue'],
    ['call', { type: 'call.updated', conversationId: 'c1', eventSeq: 4, call: { id: 'k1', conversationId: 'c1', kind: 'audio' } }, (s) => s.calls.c1?.id, 'k1'],
    ['task', { type: 'issue.updated', conversationId: 'c1', eventSeq: 4, issue: { id: 'i1', title: 'Revisar', status: 'open', conversationId: 'c1' } }, (s) => [s.issues.i1?.id, s.data?.conversations[0].openIssues], ['i1', 1]],
  ])('applies the %s of an event already applied, leaving the messages alone', async (_name, event, read, expected) => {
    const { store } = await withWindow();
    const messages = store.getState().conversations.c1.messages;
    store.onConversationEvent(event);
    expect(read(store.getState())).toEqual(expected);
    expect(store.getState().conversations.c1).toMatchObject({ messages, lastEventSeq: 10 });
  });

  it("keeps this client's scheduled reply and web link of a mail over the event's", async () => {
    const { store } = await withWindow();
    store.putMail({ id: 'x1', provider: 'google', conversationId: 'c1', status: 'scheduled', scheduledReply: { at: 'lunes' }, webLink: 'https://mail/x1' });
    const email = { id: 'x1', provider: 'google' as const, conversationId: 'c1', scheduledReply: { at: 'otro' }, webLink: 'https://otro' };
    store.onConversationEvent({ type: 'mail.updated', conversationId: 'c1', eventSeq: 11, email: { ...email, status: 'scheduled' } });
    expect(store.getState().mails.x1).toMatchObject({ scheduledReply: { at: 'lunes' }, webLink: 'https://mail/x1' });
    store.onConversationEvent({ type: 'mail.updated', conversationId: 'c1', eventSeq: 12, email: { ...email, status: 'sent' } });
    expect(store.getState().mails.x1).toMatchObject({ scheduledReply: null, webLink: 'https://mail/x1' });
  });
});

describe('a message that comes at the end of an open view', () => {
  const entry = (store: Awaited<ReturnType<typeof withWindow>>['store']) => store.getState().data!.conversations.find((c) => c.id === 'c1');
  it.each<[string, boolean[], boolean, number, number]>([
    ['is read as it lands where a view sees it come', [true], false, 11, 0],
    ['stays unread where no view sees it', [false], false, 10, 1],
    ['is read where one of two views sees it', [false, true], false, 11, 0],
    ['stays unread once the view that saw it come has gone', [true], true, 10, 1],
  ])('%s', async (_name, sees, gone, lastReadSeq, unread) => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    const { store, service } = await withWindow();
    store.patchConversationMeta('c1', { lastMessageSeq: 10, lastReadSeq: 10, unread: 0 });
    const ends = sees.map((seen) => store.readAtEnd('c1', () => seen));
    if (gone) ends.forEach((end) => end());
    store.onConversationEvent(created(11, 11));
    expect(entry(store)).toMatchObject({ lastMessageSeq: 11, lastReadSeq, unread });
    await vi.advanceTimersByTimeAsync(400);
    expect(service.to('POST', '/conversations/c1/read').map((r) => r.body)).toEqual(lastReadSeq === 11 ? [{ seq: 11 }] : []);
  });
});

describe('a new message of a conversation without a loaded window', () => {
  it('moves its list entry to the top with preview, unread count and event number, and makes no window', async () => {
    const { store } = await signedInStore(sockets, {
      boot: bootstrap({ conversations: [conversation('c2'), conversation('c1', { lastMessageAt: '2026-09-29T09:00:00.000Z' })] }),
    });
    store.onConversationEvent(created(11, 14));
    const [top] = store.getState().data!.conversations;
    expect(top).toMatchObject({ id: 'c1', lastMessageSeq: 11, lastMessagePreview: 'mensaje 11', unread: 1, lastEventSeq: 14 });
    expect(store.getState().conversations.c1).toBeUndefined();
  });
});

describe('the new-message notice', () => {
  const mentionAll = { mentions: [{ userId: 'all', start: 0, length: 4 }] };
  it.each<[string, Record<string, unknown>, Partial<Message>, { muted: boolean; mentioned: boolean } | null]>([
    ['a plain message', {}, {}, { muted: false, mentioned: false }],
    ['a message that mentions the user', {}, { mentions: [{ userId: ME, start: 0, length: 3 }] }, { muted: false, mentioned: true }],
    ["the user's own message", {}, { authorId: ME }, null],
    ['a system message', {}, { kind: 'system' }, null],
    ['a mute of 30 days, mentioning "all"', { muteDays: 30 }, mentionAll, { muted: true, mentioned: true }],
    ['a mute of 30 days, without a mention', { muteDays: 30 }, {}, null],
    ['a mute of two years, mentioning "all"', { muteDays: 730 }, mentionAll, null],
    ['do-not-disturb', { dnd: true }, mentionAll, null],
  ])('%s', async (_name, setup, fields, expected) => {
    const mutedUntil = setup.muteDays ? new Date(Date.now() + (setup.muteDays as number) * DAY).toISOString() : null;
    const boot = bootstrap({ conversations: [conversation('c1', { mutedUntil })] });
    if (setup.dnd) boot.me = { ...boot.me, dndUntil: new Date(Date.now() + DAY).toISOString() };
    const { store, notices } = await signedInStore(sockets, { boot });
    store.onConversationEvent(created(11, 11, fields));
    expect(notices).toEqual(expected ? [{ kind: 'message', conversationId: 'c1', message: expect.objectContaining({ seq: 11 }), ...expected }] : []);
  });
});

describe('typing', () => {
  it('keeps one entry per user, current for 4 s after the latest signal; the user\'s own are ignored', async () => {
    vi.useFakeTimers({ toFake: ['Date'] });
    const { store } = await signedInStore(sockets);
    store.onTyping({ conversationId: 'c1', userId: 'u-bruno' });
    store.onTyping({ conversationId: 'c1', userId: 'u-carla' });
    vi.setSystemTime(Date.now() + 1000);
    store.onTyping({ conversationId: 'c1', userId: 'u-bruno' });
    store.onTyping({ conversationId: 'c1', userId: ME });
    const now = Date.now();
    expect(store.getState().typing.c1).toEqual([
      { userId: 'u-carla', until: now + 3000 },
      { userId: 'u-bruno', until: now + 4000 },
    ]);
  });
});

describe('events that arrive in one task', () => {
  const T = '2026-09-29T12:00:00.000Z';
  const boot = () =>
    bootstrap({
      conversations: [
        conversation('c1', { lastMessageAt: '2026-09-29T10:00:00.000Z' }),
        conversation('c2', { lastMessageAt: '2026-09-29T10:00:00.000Z' }),
        conversation('c3', { lastMessageAt: T }),
        conversation('c4', { lastMessageAt: '2026-09-29T08:00:00.000Z' }),
      ],
    });
  // Ties in time, an edit, a repeat, a gap, a window not loaded, a conversation not known, the
  // user's own confirmation, and account and typing events between them.
  const arriving: [string, unknown][] = [
    ['conv.event', created(11, 11, { createdAt: T }, 'c2')],
    ['typing', { conversationId: 'c1', userId: 'u-bruno' }],
    ['conv.event', created(11, 11, { createdAt: T, authorId: ME, clientMessageId: 'cm-1' }, 'c1')],
    ['conv.event', { type: 'message.updated', conversationId: 'c1', eventSeq: 12, message: message(11, { createdAt: T, body: 'editado' }) }],
    ['conv.event', created(11, 11, {}, 'c2')],
    ['account.event', { type: 'drive.updated' }],
    ['conv.event', { type: 'pins.changed', conversationId: 'c2', eventSeq: 12, messageIds: ['m11'] }],
    ['conv.event', created(11, 11, { createdAt: '2026-09-29T12:00:01.000Z' }, 'c4')],
    ['conv.event', created(15, 15, { createdAt: '2026-09-29T12:00:02.000Z' }, 'c2')],
    ['conv.event', created(1, 1, {}, 'c-unknown')],
    ['conv.event', created(12, 13, { createdAt: T }, 'c1')],
  ];

  async function prepared() {
    const signedIn = await signedInStore(sockets, {
      boot: boot(),
      routes: { 'GET /conversations/c2/events': () => ({ body: { events: [] } }) },
    });
    const { store } = signedIn;
    store.setConv('c1', { loaded: true, lastEventSeq: 10, messages: [message(10)] });
    store.setConv('c2', { loaded: true, lastEventSeq: 10, messages: [message(10, { conversationId: 'c2' })] });
    store.set({ pending: [{ clientMessageId: 'cm-1', conversationId: 'c1', body: 'mío', replyTo: null, forwarded: null, createdAt: T, attempts: 0, status: 'sending', nextAttemptAt: 0 }] });
    let notified = 0;
    store.subscribe(() => (notified += 1));
    return { ...signedIn, notified: () => notified };
  }

  const observed = ({ store, notices }: Awaited<ReturnType<typeof prepared>>) => {
    const { data, conversations, pending, pins, typing, driveRevision } = store.getState();
    return { data, conversations, pending, pins, typing, driveRevision, notices };
  };

  it('are applied as one change with one notification, with the results of applying them one by one', async () => {
    vi.useFakeTimers({ toFake: ['Date'], now: new Date('2026-09-29T12:30:00.000Z') });
    const oneByOne = await prepared();
    for (const [name, payload] of arriving) {
      if (name === 'conv.event') oneByOne.store.onConversationEvent(payload as ConversationEvent);
      else if (name === 'typing') oneByOne.store.onTyping(payload as { conversationId: string; userId: string });
      else oneByOne.store.onAccountEvent(payload as never);
    }
    await settle();

    const folded = await prepared();
    for (const [name, payload] of arriving) folded.socket().serverEmit(name, payload);
    expect(folded.notified()).toBe(0);
    await Promise.resolve();
    expect(folded.notified()).toBe(1);
    await settle();

    expect(observed(folded)).toEqual(observed(oneByOne));
    expect(oneByOne.notified()).toBeGreaterThan(10);
    expect(folded.store.getState().data!.conversations.map((c) => c.id)).toEqual(['c2', 'c4', 'c3', 'c1']);
  });

  it('that come before the channel drops are applied before it is offline', async () => {
    const { store, socket } = await prepared();
    socket().serverEmit('ready');
    socket().serverEmit('conv.event', created(11, 11, {}, 'c1'));
    socket().serverEmit('disconnect', 'transport close');
    expect(store.getState()).toMatchObject({ connection: 'offline', conversations: { c1: { lastEventSeq: 11 } } });
  });
});
