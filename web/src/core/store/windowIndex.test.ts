import { afterEach, describe, expect, it, vi } from 'vitest';
import type { Message } from '../entities';
import { upsertBySeq } from '../helpers';
import { bootstrap, conversation, endStores, message, signedInStore } from '../testing/storeKit';
import { WindowIndex } from './windowIndex';

afterEach(endStores);

const msg = (seq: number, extra: Partial<Message> = {}) => message('c1', seq, extra);
const window10 = () => Array.from({ length: 10 }, (_, i) => msg(i + 1));

type Step = ['upsert', Message] | ['replaced', (w: Message[]) => Message[]];

describe('WindowIndex', () => {
  // Every step's window must be the one the search along the window makes.
  it.each<[string, Step[]]>([
    ['appends, then edits what it appended', [['upsert', msg(11)], ['upsert', msg(12)], ['upsert', msg(11, { body: 'edited' })]]],
    ['sorts in an older message, then finds those after it', [['upsert', msg(12)], ['upsert', msg(11)], ['upsert', msg(12, { body: 'edited' })], ['upsert', msg(3, { body: 'edited' })]]],
    ['replaces a pending copy by the confirmed one of the same id', [['upsert', msg(11, { clientMessageId: 'q1', body: 'sent' })], ['upsert', msg(11, { clientMessageId: 'q1', body: 'confirmed' })], ['upsert', msg(12)]]],
    ['edits and deletes in place', [['upsert', msg(4, { body: 'edited' })], ['upsert', msg(7, { deletedAt: '2026-09-29T13:00:00.000Z', body: '' })], ['upsert', msg(11)]]],
    ['follows a window cut to its newest messages', [['upsert', msg(11)], ['replaced', (w) => w.slice(-4)], ['upsert', msg(9, { body: 'edited' })], ['upsert', msg(5)]]],
    ['follows a window reloaded with other copies', [['upsert', msg(11)], ['replaced', (w) => w.map((m) => ({ ...m }))], ['upsert', msg(11, { body: 'edited' })], ['upsert', msg(12)]]],
    ['follows a window that lost messages', [['replaced', (w) => w.filter((m) => m.seq % 2 === 0)], ['upsert', msg(6, { body: 'edited' })], ['upsert', msg(5)], ['upsert', msg(10, { body: 'edited' })]]],
    ['follows older messages paged in front', [['replaced', (w) => w.slice(5)], ['upsert', msg(7, { body: 'edited' })], ['replaced', (w) => [...window10().slice(0, 5), ...w]], ['upsert', msg(2, { body: 'edited' })], ['upsert', msg(7, { body: 'again' })]]],
  ])('%s as a search along the window does', (_name, steps) => {
    const index = new WindowIndex();
    let window: Message[] = window10();
    let expected: Message[] = window;
    for (const step of steps) {
      if (step[0] === 'replaced') {
        window = step[1](window);
        expected = window;
        continue;
      }
      expected = upsertBySeq(expected, step[1]);
      window = index.upsert('c1', window, step[1]);
      expect(window).toEqual(expected);
      expect(new Set(window.map((m) => m.id)).size).toBe(window.length);
    }
  });

  it('keeps the positions of each conversation apart', () => {
    const index = new WindowIndex();
    const a = index.upsert('a', [message('a', 1)], message('a', 2));
    const b = index.upsert('b', [message('b', 1)], message('b', 2));
    expect(index.upsert('a', a, message('a', 1, { body: 'edited' })).map((m) => m.body)).toEqual(['edited', 'm2']);
    expect(index.find('b', b, 'b-m2')).toBe(b[1]);
    expect(index.find('b', b, 'a-m2')).toBeUndefined();
  });

  it('finds a message of a window it did not make, and of one made after a clear', () => {
    const index = new WindowIndex();
    const window = window10();
    expect(index.find('c1', window, 'c1-m4')).toBe(window[3]);
    const appended = index.upsert('c1', window, msg(11));
    index.clear();
    expect(index.find('c1', appended, 'c1-m11')).toBe(appended[10]);
    expect(index.find('c1', window, 'c1-m11')).toBeUndefined();
  });
});

describe('the store through its window index', () => {
  it('lands live events, an edit and the outbox answer in order and once each after a reload of the window', async () => {
    const { store } = await signedInStore(bootstrap([conversation('c1')]));
    store.setConv('c1', { messages: window10(), lastEventSeq: 10, loaded: true });
    store.applyEvent({ type: 'message.created', conversationId: 'c1', eventSeq: 11, message: msg(12) });
    store.setConv('c1', { messages: store.getState().conversations.c1.messages.map((m) => ({ ...m })) });
    store.upsertLocal(msg(11, { clientMessageId: 'q1', authorId: 'u-ana' }));
    store.applyEvent({ type: 'message.created', conversationId: 'c1', eventSeq: 12, message: msg(11, { clientMessageId: 'q1', authorId: 'u-ana', body: 'confirmed' }) });
    store.applyEvent({ type: 'message.updated', conversationId: 'c1', eventSeq: 13, message: msg(12, { body: 'edited' }) });
    const messages = store.getState().conversations.c1.messages;
    expect(messages.map((m) => m.seq)).toEqual([1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12]);
    expect(messages.slice(-2).map((m) => m.body)).toEqual(['confirmed', 'edited']);
  });

  it('lets go of every window at sign-out and indexes the next session afresh', async () => {
    const clear = vi.spyOn(WindowIndex.prototype, 'clear');
    const { store } = await signedInStore(bootstrap([conversation('c1')]));
    store.setConv('c1', { messages: window10(), lastEventSeq: 10, loaded: true });
    store.applyEvent({ type: 'message.created', conversationId: 'c1', eventSeq: 11, message: msg(11) });
    const cleared = clear.mock.calls.length;
    await store.handleSignedOut();
    expect(clear.mock.calls.length).toBeGreaterThan(cleared);
    clear.mockRestore();
    store.set({ status: 'ready', data: bootstrap([conversation('c1')]) });
    store.setConv('c1', { messages: window10().slice(0, 5), lastEventSeq: 10, loaded: true });
    store.applyEvent({ type: 'message.updated', conversationId: 'c1', eventSeq: 11, message: msg(11, { body: 'edited' }) });
    expect(store.getState().conversations.c1.messages.map((m) => m.seq)).toEqual([1, 2, 3, 4, 5, 11]);
  });
});
