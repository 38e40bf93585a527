// What the lists remember on this device: folded heads, open task lists and the groups view. Every list
// on the page subscribes to the same holders, so folding in one re-renders them all.
import { useSyncExternalStore } from 'react';
import { readKey, writeKey } from '../frame/kit';

interface Holder<T> {
  get: () => T;
  set: (next: T) => void;
  subscribe: (listener: () => void) => () => void;
}

function holder<T>(key: string, read: (raw: string | null) => T, write: (value: T) => string): Holder<T> {
  let value: T | undefined;
  const listeners = new Set<() => void>();
  const get = () => {
    if (value === undefined) value = read(readKey(key));
    return value;
  };
  return {
    get,
    set(next) {
      value = next;
      writeKey(key, write(next));
      for (const l of [...listeners]) l();
    },
    subscribe(listener) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
  };
}

const EMPTY: ReadonlySet<string> = new Set();

function readSet(raw: string | null): ReadonlySet<string> {
  if (!raw) return EMPTY;
  try {
    const list: unknown = JSON.parse(raw);
    return Array.isArray(list) ? new Set(list.filter((v): v is string => typeof v === 'string')) : EMPTY;
  } catch {
    return EMPTY;
  }
}

export interface StringSetStore extends Holder<ReadonlySet<string>> {
  toggle: (key: string) => void;
}

export function stringSetStore(key: string): StringSetStore {
  const h = holder(key, readSet, (set) => JSON.stringify([...set]));
  return {
    ...h,
    toggle(item) {
      const next = new Set(h.get());
      if (!next.delete(item)) next.add(item);
      h.set(next);
    },
  };
}

export const foldedStore = stringSetStore('brondix:folded');
export const openTaskListsStore = stringSetStore('brondix:issuesOpen');

export type GroupsView = 'tree' | 'list';
export const groupsViewStore = holder<GroupsView>('tolmur:groupsView', (raw) => (raw === 'tree' ? 'tree' : 'list'), (v) => v);

export const useFolded = () => useSyncExternalStore(foldedStore.subscribe, foldedStore.get, foldedStore.get);
export const useOpenTaskLists = () => useSyncExternalStore(openTaskListsStore.subscribe, openTaskListsStore.get, openTaskListsStore.get);
export const useGroupsView = () => useSyncExternalStore(groupsViewStore.subscribe, groupsViewStore.get, groupsViewStore.get);
