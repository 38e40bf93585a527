// A store signed in against the fake service, for unit tests of the socket channel and its events.
// The test file mocks "socket.io-client" with `sockets` below (see socket.test.ts).
import type { Bootstrap, Conversation } from '../entities';
import { MemoryKvStore } from '../kv';
import type { StoreNotice } from '../notices';
import { ClientStore } from '../store/clientStore';
import { loadSocketLibrary } from '../store/socket';
import { fakeService, tokens } from './fakeService';
import type { FakeSocket } from './fakeSocket';

export const ME = 'u-ana';
export const DEVICE_ID = 'dev1-abc-xyz-000';

export function conversation(id: string, fields: Partial<Conversation> = {}): Conversation {
  return {
    id,
    kind: 'group',
    lastMessageSeq: 10,
    lastReadSeq: 10,
    unread: 0,
    readRevision: 1,
    lastEventSeq: 10,
    lastMessageAt: '2026-09-29T10:00:00.000Z',
    ...fields,
  };
}

export function bootstrap(fields: Partial<Bootstrap> = {}): Bootstrap {
  return {
    me: { id: ME, name: 'Ana', dndUntil: null },
    people: [{ id: 'u-bruno', name: 'Bruno' }],
    conversations: [conversation('c1'), conversation('c2', { lastMessageAt: '2026-09-29T09:00:00.000Z' })],
    waInbox: [],
    ...fields,
  };
}

/**
 * Signs a fresh store in. `routes` add to or replace the fake service's answers; the last socket the
 * store made is `socket()`.
 */
export async function signedInStore(
  sockets: FakeSocket[],
  options: { boot?: Bootstrap; routes?: Parameters<typeof fakeService>[0] } = {},
) {
  // Loaded ahead, so the channel opens within the sign-in as it does once the page has it.
  await loadSocketLibrary();
  const notices: StoreNotice[] = [];
  const storage = new MemoryKvStore();
  await storage.set('device:id', DEVICE_ID);
  const boot = options.boot ?? bootstrap();
  const service = fakeService({
    'POST /auth/login': () => ({ body: tokens('tok-1') }),
    'GET /bootstrap': () => ({ body: boot }),
    'GET /reminders': () => ({ body: { reminders: [] } }),
    'GET /scheduled': () => ({ body: { scheduled: [] } }),
    'GET /issues': () => ({ body: { issues: [] } }),
    'GET /issues/inbox': () => ({ body: { items: [] } }),
    ...options.routes,
  });
  const store = new ClientStore({
    onNotice: (notice) => notices.push(notice),
    baseUrl: 'http://service.test',
    platform: 'web',
    deviceName: 'Browser',
    storage,
  });
  await store.login('ana@andes.test', 'clave');
  const socket = () => {
    const last = sockets[sockets.length - 1];
    if (!last) throw new Error('the store made no socket');
    return last;
  };
  return { store, service, notices, storage, socket };
}

/** Lets pending promise callbacks run (also under fake timers). */
export async function settle(rounds = 20): Promise<void> {
  for (let i = 0; i < rounds; i++) await Promise.resolve();
}
