import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { LayerStore } from '../testing/layerStore';
import type { Bootstrap } from '../entities';

const bootstrap = (id = 'u1'): Bootstrap => ({ me: { id, name: 'Ana' }, conversations: [], waInbox: [] });

describe('store state and notification', () => {
  beforeEach(() => {
    vi.useFakeTimers();
  });
  afterEach(() => {
    vi.useRealTimers();
  });

  it('notifies every listener once per set, in registration order, even for an empty patch', () => {
    const store = new LayerStore();
    const calls: string[] = [];
    store.subscribe(() => calls.push('a'));
    const off = store.subscribe(() => calls.push('b'));
    store.set({});
    expect(calls).toEqual(['a', 'b']);
    off();
    store.set({});
    expect(calls).toEqual(['a', 'b', 'a']);
  });

  // What each listener hears during two sets, when listeners change their registrations while notified.
  it.each<[string, (store: LayerStore, calls: string[]) => void, string[]]>([
    ['the same function twice is called twice; one unsubscribe ends one registration', (store, calls) => {
      const a = () => calls.push('a');
      const off = store.subscribe(a);
      store.subscribe(a);
      store.subscribe(() => calls.push('b'));
      store.set({});
      off();
      off();
    }, ['a', 'a', 'b', 'a', 'b']],
    ['a listener ended by an earlier one is not called, in that notification or after', (store, calls) => {
      let offB = () => {};
      store.subscribe(() => {
        calls.push('a');
        offB();
      });
      offB = store.subscribe(() => calls.push('b'));
      store.set({});
    }, ['a', 'a']],
    ['a listener subscribed while notified hears from the next change on', (store, calls) => {
      let added = false;
      store.subscribe(() => {
        calls.push('a');
        if (!added) store.subscribe(() => calls.push('new'));
        added = true;
      });
      store.subscribe(() => calls.push('b'));
      store.set({});
    }, ['a', 'b', 'a', 'b', 'new']],
    ['a change made by a listener notifies everyone again before the rest hear of the first', (store, calls) => {
      store.subscribe(() => {
        calls.push(`a${store.getState().waRevision}`);
        if (store.getState().waRevision === 1) store.set({ waRevision: 2 });
      });
      store.subscribe(() => calls.push(`b${store.getState().waRevision}`));
      store.set({ waRevision: 1 });
    }, ['a1', 'a2', 'b2', 'b2', 'a2', 'b2']],
  ])('%s', (_name, arrange, expected) => {
    const store = new LayerStore();
    const calls: string[] = [];
    arrange(store, calls);
    store.set({});
    expect(calls).toEqual(expected);
  });

  it('replaces the record and keeps the identity of fields the patch does not name', () => {
    const store = new LayerStore();
    const before = store.getState();
    store.set({ waRevision: 1 });
    const after = store.getState();
    expect(after).not.toBe(before);
    expect(before.waRevision).toBe(0);
    expect(after.conversations).toBe(before.conversations);
    expect(after.pending).toBe(before.pending);
  });

  it('creates a missing conversation state from the default before applying the patch', () => {
    const store = new LayerStore();
    store.setConv('c1', { loading: true });
    expect(store.getState().conversations.c1).toEqual({
      messages: [], lastEventSeq: 0, hasMore: true, loaded: false, loading: true,
    });
  });

  it('schedules a persist only when a loaded conversation gets messages or an event number', () => {
    const store = new LayerStore();
    store.signInWith(bootstrap());
    vi.runAllTimers();
    store.setConv('c1', { loaded: true, loading: false });
    expect(store.pendingPersist).toBe(false);
    store.setConv('c1', { loading: true });
    expect(store.pendingPersist).toBe(false);
    store.setConv('c1', { messages: [] });
    expect(store.pendingPersist).toBe(true);
    expect(store.dirtyConversationIds).toEqual(['c1']);
    store.setConv('c2', { messages: [] });
    expect(store.dirtyConversationIds).toEqual(['c1']);
  });

  it('names the session generation and the user in the session identity', () => {
    const store = new LayerStore();
    expect(store.getSessionIdentity()).toBe('0:');
    store.changeSession();
    store.set({ status: 'ready', data: bootstrap('u7') });
    expect(store.getSessionIdentity()).toBe('1:u7');
  });
});
