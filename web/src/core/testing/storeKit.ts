// A whole client store for unit tests, signed in with a given bootstrap without a sign-in round trip.
import type { Bootstrap, Conversation, Message } from '../entities';
import { MemoryKvStore } from '../kv';
import type { StoreNotice } from '../notices';
import { ClientStore } from '../store/clientStore';
import { tokens } from './fakeService';

export const ME = 'u-ana';
export const OTHER = 'u-bruno';

export function conversation(id: string, fields: Partial<Conversation> = {}): Conversation {
  return { id, kind: 'group', lastMessageSeq: 10, lastReadSeq: 10, unread: 0, readRevision: 1, lastEventSeq: 10, historyFromSeq: 0, ...fields };
}

export function message(conversationId: string, seq: number, fields: Partial<Message> = {}): Message {
  return { id: `${conversationId}-m${seq}`, conversationId, seq, kind: 'text', authorId: OTHER, body: `m${seq}`, createdAt: `2026-09-29T12:00:${String(seq % 60).padStart(2, '0')}.000Z`, ...fields };
}

export function bootstrap(conversations: Conversation[], fields: Partial<Bootstrap> = {}): Bootstrap {
  return { me: { id: ME, name: 'Ana' }, people: [{ id: OTHER, name: 'Bruno' }], conversations, waInbox: [], ...fields };
}

const made: ClientStore[] = [];

/** Ends every store made here, so that no retry or read timer outlives its test. */
export async function endStores(): Promise<void> {
  await Promise.all(made.splice(0).map((store) => store.handleSignedOut()));
}

export async function signedInStore(data: Bootstrap) {
  const storage = new MemoryKvStore();
  const notices: StoreNotice[] = [];
  const store = new ClientStore({
    onNotice: (n) => notices.push(n),
    baseUrl: 'http://service.test',
    platform: 'web',
    deviceName: 'Browser',
    storage,
  });
  made.push(store);
  await store.applyAuth(tokens('tok'));
  store.set({ status: 'ready', data });
  return { store, storage, notices };
}

export const metaOf = (store: ClientStore, id: string) => store.getState().data!.conversations.find((c) => c.id === id)!;
