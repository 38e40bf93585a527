// Live traffic: how many `message.created` events per second the store applies across 500 loaded
// conversations of 100 messages each, with one subscribed screen per conversation. Each event goes
// the whole way a socket event goes: notice check, list entry and re-sort, window, outbox check, and
// every subscriber's selection compared by identity. The figure is `hz` (events per second).
import { bench, describe } from 'vitest';
import type { Bootstrap, Conversation, Message } from '../web/src/core/entities';
import type { ConversationEvent } from '../web/src/core/events';
import { MemoryKvStore } from '../web/src/core/kv';
import { ClientStore } from '../web/src/core/store/clientStore';

const CONVERSATIONS = 500;
const MESSAGES = 100;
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

function loadedStore() {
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
    lastMessageAt: at(i),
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
          messages: Array.from({ length: MESSAGES }, (_, k) => message(id, k + 1, i)),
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
  return { store, ids };
}

describe(`message.created across ${CONVERSATIONS} loaded conversations of ${MESSAGES} messages, one subscriber each`, () => {
  const { store, ids } = loadedStore();
  const next = new Map(ids.map((id) => [id, MESSAGES + 1]));
  let turn = 0;
  let clock = CONVERSATIONS;
  bench('one event', () => {
    const id = ids[turn++ % ids.length];
    const seq = next.get(id)!;
    next.set(id, seq + 1);
    const event: ConversationEvent = { type: 'message.created', conversationId: id, eventSeq: seq, message: message(id, seq, clock++) };
    store.onConversationEvent(event);
  });
});
