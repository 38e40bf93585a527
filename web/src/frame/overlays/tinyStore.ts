import { useSyncExternalStore } from 'react';

/** A current value with synchronous change notification; each overlay mechanism keeps one. */
export interface TinyStore<T> {
  get(): T;
  set(value: T): void;
  subscribe(listener: () => void): () => void;
}

export function tinyStore<T>(initial: T): TinyStore<T> {
  let value = initial;
  const listeners = new Set<() => void>();
  return {
    get: () => value,
    set(next) {
      value = next;
      for (const listener of [...listeners]) listener();
    },
    subscribe(listener) {
      listeners.add(listener);
      return () => {
        listeners.delete(listener);
      };
    },
  };
}

export function useTinyStore<T>(store: TinyStore<T>): T {
  return useSyncExternalStore(store.subscribe, store.get, store.get);
}
