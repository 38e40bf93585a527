import { useMemo, useRef } from 'react';
import type { Issue } from '../core/entities';
import { sharedPrefix } from '../core/helpers';

/**
 * The columns of a board, each kept as the list of an earlier render while it holds the same tasks in
 * the same order, so a memoized column draws nothing again when a change happened elsewhere.
 */
export function useKeptColumns<K>(columns: ReadonlyMap<K, readonly Issue[]>): ReadonlyMap<K, readonly Issue[]> {
  const held = useRef<ReadonlyMap<K, readonly Issue[]>>(new Map());
  return useMemo(() => {
    const kept = new Map<K, readonly Issue[]>();
    for (const [key, now] of columns) {
      const before = held.current.get(key);
      kept.set(key, before && before.length === now.length && sharedPrefix(before, now) === now.length ? before : now);
    }
    held.current = kept;
    return kept;
  }, [columns]);
}
