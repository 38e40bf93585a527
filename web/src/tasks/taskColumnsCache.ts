// The groups' task columns as this page has fetched them: one fetch per group for the page's life, never
// two at once, kept per signed-in user (another sign-in starts empty). Every fetch or save that lands
// bumps a version, which subscribed components read to render again.
import { useEffect, useMemo, useSyncExternalStore } from 'react';
import { clientStore } from '../core/store/clientStore';
import { mergeColumns, readColumns, type TaskColumn } from './taskFields';

export interface TaskColumnsEntry {
  columns: TaskColumn[];
  canEdit: boolean;
}

const entries = new Map<string, TaskColumnsEntry>();
const inFlight = new Map<string, Promise<void>>();
const listeners = new Set<() => void>();
let version = 0;
let identity = '';

/** Empties the cache when the session identity moved since it was filled. */
function currentEntries(): Map<string, TaskColumnsEntry> {
  const now = clientStore.getSessionIdentity();
  if (now !== identity) {
    identity = now;
    entries.clear();
    inFlight.clear();
  }
  return entries;
}

function bump(): void {
  version += 1;
  for (const listener of listeners) listener();
}

/** Stores an answer of the service for a group, unless the user changed since it was asked for. */
export function putTaskColumns(conversationId: string, answer: { columns: unknown[]; canEdit: boolean }, askedAs: string): void {
  if (askedAs !== clientStore.getSessionIdentity()) return;
  currentEntries().set(conversationId, { columns: readColumns(answer.columns), canEdit: answer.canEdit === true });
  bump();
}

function fetchColumns(conversationId: string): void {
  const held = currentEntries();
  if (held.has(conversationId) || inFlight.has(conversationId)) return;
  const askedAs = identity;
  const run: Promise<void> = clientStore
    .taskColumns(conversationId)
    .then(
      (answer) => putTaskColumns(conversationId, answer, askedAs),
      () => putTaskColumns(conversationId, { columns: [], canEdit: false }, askedAs),
    )
    .finally(() => {
      if (inFlight.get(conversationId) === run) inFlight.delete(conversationId);
    });
  inFlight.set(conversationId, run);
}

export function taskColumnsEntry(conversationId: string): TaskColumnsEntry | undefined {
  return currentEntries().get(conversationId);
}

function subscribe(listener: () => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

/** The cache's version; components that read the cache render again when it moves. */
export function useTaskColumnsVersion(): number {
  return useSyncExternalStore(subscribe, () => version, () => version);
}

/** The columns of the given groups merged in their order, fetching the groups not held yet. */
export function useMergedTaskColumns(conversationIds: readonly (string | null | undefined)[]): TaskColumn[] {
  const seen = useTaskColumnsVersion();
  const ids = [...new Set(conversationIds.filter((id): id is string => !!id))];
  const key = ids.join('\n');
  useEffect(() => {
    for (const id of key ? key.split('\n') : []) fetchColumns(id);
  }, [key]);
  return useMemo(
    () => mergeColumns((key ? key.split('\n') : []).map((id) => taskColumnsEntry(id)?.columns ?? [])),
    // The version stands for the cache's content.
    [key, seen],
  );
}
