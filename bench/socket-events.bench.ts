// Live traffic: how many `message.created` events per second the store applies across 500 loaded
// conversations of 100 messages each, with one subscribed screen per conversation. Each event goes
// the whole way a socket event goes, from the channel's listener: notice check, list entry and its
// place in the order, window, outbox check, and every subscriber's selection compared by identity.
// `hz` counts runs of the bench; the events-per-second figure of each case is printed after it.
import { afterAll, bench, describe } from 'vitest';
import type { Bootstrap, Conversation, Message } from '../web/src/core/entities';
import type { ConversationEvent } from '../web/src/core/events';
import { MemoryKvStore } from '../web/src/core/kv';
import { ClientStore } from '../web/src/core/store/clientStore';
import { loadSocketLibrary } from '../web/src/core/store/socket';
import type { FakeSocket } from '../web/src/core/testing/fakeSocket';

const CONVERSATIONS = 500;
const MESSAGES = 100;
const BURST = 200;
const ME = 'u-me';
const at = (n: number) => new Date(Date.UTC(2026, 8, 29, 0, 0, 0) + n * 1000).toISOString();

function message(conversationId: string, seq: number, time: number): Message {
  return {
    id: `${conversationId}-m${seq}`,
    conversationId,
    seq,
    kind: 'text',
    authorId: seq % 3 ? 'u-other' : ME,
    body: `Mensaje ${seq} de ${conversationId}, con algo de texto y un enlace https://tolmur.test/${seq}`,
    createdAt: at(time),
  };
}

async function connectedStore() {
  await loadSocketLibrary();
  const store = new ClientStore({
    onNotice: () => {},
    baseUrl: 'http://service.test',
    platform: 'web',
    deviceName: 'Bench',
    storage: new MemoryKvStore(),
  });
  const ids = Array.from({ length: CONVERSATIONS }, (_, i) => `c${i}`);
  const conversations: Conversation[] = ids.map((id, i) => ({
    id,
    kind: 'group',
    lastMessageSeq: MESSAGES,
    lastReadSeq: MESSAGES,
    lastEventSeq: MESSAGES,
    lastMessageAt: at(CONVERSATIONS - i),
    unread: 0,
    linkCount: 0,
  }));
  const data: Bootstrap = { me: { id: ME, name: 'Bench', dndUntil: null }, conversations, waInbox: [] };
  store.set({
    status: 'ready',
    data,
    conversations: Object.fromEntries(
      ids.map((id, i) => [
        id,
        {
          messages: Array.from({ length: MESSAGES }, (_, k) => message(id, k + 1, CONVERSATIONS - i)),
          lastEventSeq: MESSAGES,
          hasMore: true,
          loaded: true,
          loading: false,
        },
      ]),
    ),
  });
  // One screen per conversation, selecting its window as useClientStore does.
  const selected = new Array<unknown>(CONVERSATIONS);
  ids.forEach((id, i) => {
    store.subscribe(() => {
      const next = store.getState().conversations[id];
      if (next !== selected[i]) selected[i] = next;
    });
  });
  // The test setup gives every store a socket that reaches no network; the bench plays the service.
  (store as unknown as { connect(): void }).connect();
  const socket = (store as unknown as { socket: FakeSocket }).socket;

  const next = new Map(ids.map((id) => [id, MESSAGES + 1]));
  let turn = 0;
  let clock = CONVERSATIONS;
  /** The next new message of the next conversation in turn. */
  const event = (id = ids[turn++ % ids.length]): ConversationEvent => {
    const seq = next.get(id)!;
    next.set(id, seq + 1);
    return { type: 'message.created', conversationId: id, eventSeq: seq, message: message(id, seq, clock++) };
  };
  return { store, socket, ids, event };
}

/** Events applied and the time they took, per case, printed when the cases have run. */
const figures = new Map<string, { events: number; ms: number }>();
async function timed(name: string, events: number, run: () => Promise<void>) {
  const started = performance.now();
  await run();
  const figure = figures.get(name) ?? { events: 0, ms: 0 };
  figure.events += events;
  figure.ms += performance.now() - started;
  figures.set(name, figure);
}
afterAll(() => {
  for (const [name, { events, ms }] of figures) {
    console.log(`${name}: ${Math.round((events / ms) * 1000).toLocaleString('en')} events/s`);
  }
});

/** The end of the task the events came in. */
const taskEnd = () => new Promise<void>((done) => setTimeout(done, 0));

describe(`message.created across ${CONVERSATIONS} loaded conversations of ${MESSAGES} messages, one subscriber each`, async () => {
  const single = await connectedStore();
  bench('one event in its own task', async () => {
    await timed('one event in its own task', 1, async () => {
      single.socket.serverEmit('conv.event', single.event());
      await Promise.resolve();
    });
  });

  const burst = await connectedStore();
  bench(`${BURST} events of 200 conversations in one task`, async () => {
    await timed(`${BURST} events of 200 conversations in one task`, BURST, async () => {
      for (let i = 0; i < BURST; i++) burst.socket.serverEmit('conv.event', burst.event());
      await Promise.resolve();
    });
    await taskEnd();
  });

  // A catch-up page of 200 events of one conversation, answered at once, then the empty page that ends it.
  const page = await connectedStore();
  let caughtUp = 0;
  let full = true;
  Object.assign(page.store, {
    request: async (path: string) => {
      const url = new URL(path, 'http://service.test');
      const id = url.pathname.split('/')[2];
      const after = Number(url.searchParams.get('after'));
      const events: ConversationEvent[] = full
        ? Array.from({ length: BURST }, (_, k) => ({ type: 'message.created', conversationId: id, eventSeq: after + k + 1, message: message(id, after + k + 1, k) }))
        : [];
      full = !full;
      return { events, resetRequired: false };
    },
  });
  bench(`a catch-up page of ${BURST} events`, async () => {
    const id = page.ids[caughtUp++ % page.ids.length];
    await timed(`a catch-up page of ${BURST} events`, BURST, () => page.store.catchUp(id));
  });
});
