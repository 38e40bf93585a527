// Tucked-away panes: keys shown as chips in the dock above the grid instead of as cells.
import { useSyncExternalStore } from 'react';
import { readStored, stringList, writeStored } from '../kit/storage';

const KEY = 'tolmur:split-collapsed';
let collapsed: string[] = stringList(readStored(KEY)).slice(0, 12);
const listeners = new Set<() => void>();

function setCollapsed(next: readonly string[]): void {
  const list = [...new Set(next)];
  if (list.length === collapsed.length && list.every((key, i) => key === collapsed[i])) return;
  collapsed = list;
  writeStored(KEY, list);
  for (const listener of [...listeners]) listener();
}

export const collapsedPanes = (): string[] => collapsed;
export const collapsePane = (key: string) => setCollapsed([...collapsed, key]);
export const collapsePanes = (keys: readonly string[]) => setCollapsed([...collapsed, ...keys]);
export const restorePane = (key: string) => setCollapsed(collapsed.filter((k) => k !== key));
export const restoreAllPanes = () => setCollapsed([]);
export const pruneCollapsedPanes = (keys: readonly string[]) => setCollapsed(collapsed.filter((k) => keys.includes(k)));

function subscribe(listener: () => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

export function useCollapsedPanes(): string[] {
  return useSyncExternalStore(subscribe, collapsedPanes, collapsedPanes);
}
