import { useSyncExternalStore } from 'react';

const listeners = new Set<() => void>();
let minute = Math.floor(Date.now() / 60_000);
let timer: ReturnType<typeof setInterval> | null = null;

function subscribe(listener: () => void): () => void {
  listeners.add(listener);
  if (timer === null) {
    minute = Math.floor(Date.now() / 60_000);
    // One interval for the whole page, and none while nobody listens.
    timer = setInterval(() => {
      minute = Math.floor(Date.now() / 60_000);
      for (const l of [...listeners]) l();
    }, 60_000);
  }
  return () => {
    listeners.delete(listener);
    if (listeners.size === 0 && timer !== null) {
      clearInterval(timer);
      timer = null;
    }
  };
}

const current = () => minute;

/** Re-renders its user once a minute; gives the current minute since the epoch. */
export function useMinuteClock(): number {
  return useSyncExternalStore(subscribe, current, current);
}

/** What `read` gives, looked at once a minute; its user re-renders only when that changes (the local day, say). */
export function useMinuteValue<T>(read: () => T): T {
  return useSyncExternalStore(subscribe, read, read);
}
