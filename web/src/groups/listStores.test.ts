import { afterEach, describe, expect, it, vi } from 'vitest';

// Each case reads the stores as a fresh page would, once, from what the storage holds.
async function freshStores(stored: Record<string, string>) {
  localStorage.clear();
  for (const [key, value] of Object.entries(stored)) localStorage.setItem(key, value);
  vi.resetModules();
  return import('./listStores');
}

afterEach(() => {
  vi.restoreAllMocks();
  localStorage.clear();
});

describe('the list stores', () => {
  it.each([
    ['unreadable JSON', { 'brondix:folded': '{nope', 'brondix:issuesOpen': '"a"', 'tolmur:groupsView': 'x' }, [], [], 'list'],
    ['nothing stored', {}, [], [], 'list'],
    ['stored choices', { 'brondix:folded': '["sec:relations", 3]', 'brondix:issuesOpen': '["g1"]', 'tolmur:groupsView': 'tree' }, ['sec:relations'], ['g1'], 'tree'],
  ])('read %s', async (_, stored, folded, open, view) => {
    const stores = await freshStores(stored);
    expect([...stores.foldedStore.get()]).toEqual(folded);
    expect([...stores.openTaskListsStore.get()]).toEqual(open);
    expect(stores.groupsViewStore.get()).toBe(view);
  });

  it('writes the whole set on each change, tells subscribers, and keeps going when storage refuses', async () => {
    const stores = await freshStores({});
    const heard = vi.fn();
    stores.foldedStore.subscribe(heard);
    stores.foldedStore.toggle('org:a');
    stores.foldedStore.toggle('org:b');
    stores.foldedStore.toggle('org:a');
    expect(localStorage.getItem('brondix:folded')).toBe('["org:b"]');
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new Error('quota');
    });
    stores.foldedStore.toggle('org:c');
    expect([...stores.foldedStore.get()]).toEqual(['org:b', 'org:c']);
    expect(heard).toHaveBeenCalledTimes(4);
  });
});
