import { useSyncExternalStore } from 'react';
import type { ClientState } from './state';

interface Subscribable {
  subscribe(listener: () => void): () => void;
  getState(): ClientState;
}

/**
 * A screen's view of the store: re-renders when the selected value changes by identity. A selector
 * returns a field, a value derived without building a new record, or a plain value.
 */
export function makeUseClientStore(store: Subscribable) {
  const subscribe = (listener: () => void) => store.subscribe(listener);
  return function useClientStore<T>(selector: (state: ClientState) => T): T {
    const snapshot = () => selector(store.getState());
    return useSyncExternalStore(subscribe, snapshot, snapshot);
  };
}
