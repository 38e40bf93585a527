// Opening a conversation's history for a view: a few patient attempts while the service restarts,
// one load at a time, and nothing reported once the session that asked for it has gone.

export type HistoryStatus =
  | { state: 'loading' }
  | { state: 'ready' }
  | { state: 'retrying'; error: unknown }
  | { state: 'failed'; error?: unknown };

export interface HistoryLoaderOptions {
  /** The session identity now; a change ends the loader. */
  identity: () => string;
  subscribe: (listener: () => void) => () => void;
  change: (status: HistoryStatus) => void;
  open: (signal: AbortSignal) => Promise<void>;
  loaded: () => boolean;
}

export interface HistoryLoader {
  start(): Promise<void>;
  dispose(): void;
}

/** Waits before each attempt; six attempts in all. */
export const HISTORY_WAITS_MS = [0, 1000, 2000, 4000, 8000, 15000] as const;

function field(error: unknown, name: string): unknown {
  return typeof error === 'object' && error !== null ? (error as Record<string, unknown>)[name] : undefined;
}

/** A failure the service may not repeat in a moment: no network, a 5xx, or a code "http_5xx". */
export function isTransientError(error: unknown): boolean {
  if (error instanceof TypeError) return true;
  const status = field(error, 'status');
  if (typeof status === 'number' && status >= 500) return true;
  const code = field(error, 'code');
  return typeof code === 'string' && /^http_5\d\d$/.test(code);
}

const notLoaded = () => Object.assign(new Error('history_not_loaded'), { code: 'history_not_loaded' });

export function historyLoader({ identity, subscribe, change, open, loaded }: HistoryLoaderOptions): HistoryLoader {
  const owner = identity();
  const abort = new AbortController();
  let disposed = false;
  let running: Promise<void> | null = null;
  const wakers = new Set<() => void>();

  const live = () => !disposed && identity() === owner;
  const dispose = () => {
    if (disposed) return;
    disposed = true;
    abort.abort();
    unsubscribe();
    for (const wake of wakers) wake();
    wakers.clear();
  };
  const unsubscribe = subscribe(() => {
    if (identity() !== owner) dispose();
  });

  const wait = (ms: number) =>
    ms === 0
      ? Promise.resolve()
      : new Promise<void>((resolve) => {
          const wake = () => {
            clearTimeout(timer);
            wakers.delete(wake);
            resolve();
          };
          const timer = setTimeout(wake, ms);
          wakers.add(wake);
        });

  const run = async () => {
    if (!live()) return;
    change({ state: 'loading' });
    for (const ms of HISTORY_WAITS_MS) {
      await wait(ms);
      if (!live()) return;
      let error: unknown;
      try {
        await open(abort.signal);
        if (!live()) return;
        if (loaded()) {
          change({ state: 'ready' });
          return;
        }
        error = notLoaded();
      } catch (failure) {
        if (!live()) return;
        error = failure;
      }
      if (!isTransientError(error) && field(error, 'code') !== 'history_not_loaded') {
        change({ state: 'failed', error });
        return;
      }
      change({ state: 'retrying', error });
    }
    if (live()) change({ state: 'failed' });
  };

  return {
    start() {
      running ??= run().finally(() => {
        running = null;
      });
      return running;
    },
    dispose,
  };
}
