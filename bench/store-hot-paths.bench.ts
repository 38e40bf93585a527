// The client store's hot paths: every change notifies every subscribed screen, every incoming message
// goes through upsertBySeq, and every 5 s of activity persists up to 30 conversations of 50 messages.
import { bench, describe } from 'vitest';
import type { Bootstrap, Message } from '../web/src/core/entities';
import { upsertBySeq } from '../web/src/core/helpers';
import { MemoryKvStore, openKvStore } from '../web/src/core/kv';
import { LayerStore } from '../web/src/core/testing/layerStore';

const at = (n: number) => new Date(Date.UTC(2026, 8, 29, 12, 0, n)).toISOString();

function message(seq: number, conversationId = 'c0'): Message {
  return {
    id: `${conversationId}-m${seq}`,
    conversationId,
    seq,
    authorId: seq % 2 ? 'u1' : 'u2',
    body: `Mensaje número ${seq} con algo de texto para que pese como uno real.`,
    createdAt: at(seq),
    reactions: seq % 5 ? [] : [{ emoji: '\u{1F44D}', userIds: ['u1', 'u2'] }],
  };
}

function bootstrap(conversations: number): Bootstrap {
  return {
    me: { id: 'u1', name: 'Ana' },
    conversations: Array.from({ length: conversations }, (_, i) => ({
      id: `c${i}`, kind: 'group' as const, lastMessageAt: at(1000 - i), lastEventSeq: 100,
    })),
    waInbox: [],
  };
}

describe('set with many subscribers', () => {
  for (const subscribers of [10, 200, 1000]) {
    const store = new LayerStore();
    const selected: unknown[] = new Array(subscribers);
    for (let i = 0; i < subscribers; i++) {
      // What useClientStore does per screen: select a field and compare it by identity.
      store.subscribe(() => {
        const next = i % 2 ? store.getState().waRevision : store.getState().conversations;
        if (next !== selected[i]) selected[i] = next;
      });
    }
    bench(`set, ${subscribers} subscribers`, () => {
      store.set({ waRevision: store.getState().waRevision + 1 });
    });
  }
});

describe('upsertBySeq into a 5,000-message window', () => {
  const window = Array.from({ length: 5000 }, (_, i) => message(i + 1));
  let next = 5001;
  bench('append a new last message', () => {
    upsertBySeq(window, message(next++));
  });
  bench('replace an edited message in the middle', () => {
    upsertBySeq(window, { ...window[2500], body: 'editado' });
  });
  bench('insert an older message (sort)', () => {
    upsertBySeq(window, { ...message(2500), id: 'late', seq: 2500.5 });
  });
});

describe('persist 30 conversations of 50 messages', () => {
  const prepared = (storage: ReturnType<typeof openKvStore>) => {
    const store = new LayerStore({ storage });
    store.set({ status: 'ready', data: bootstrap(31) });
    return store;
  };
  const dirtyAll = (store: LayerStore) => {
    for (let c = 0; c < 30; c++) {
      store.setConv(`c${c}`, {
        loaded: true,
        hasMore: true,
        lastEventSeq: 100,
        messages: Array.from({ length: 50 }, (_, i) => message(i + 1, `c${c}`)),
      });
    }
  };
  const memory = prepared(new MemoryKvStore());
  bench('memory kv', async () => {
    dirtyAll(memory);
    await memory.persist();
  });
  const indexedDb = prepared(openKvStore());
  bench('IndexedDB kv (fake-indexeddb, structured clone)', async () => {
    dirtyAll(indexedDb);
    await indexedDb.persist();
  });
});
