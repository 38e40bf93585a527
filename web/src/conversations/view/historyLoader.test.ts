import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ApiError } from '../../core/apiError';
import { historyLoader, isTransientError, type HistoryStatus } from './historyLoader';

describe('isTransientError', () => {
  it.each([
    [new TypeError('Failed to fetch'), true],
    [new ApiError(503, 'internal', 'x'), true],
    [{ code: 'http_502' }, true],
    [new ApiError(403, 'forbidden', 'x'), false],
    [{ code: 'http_404' }, false],
    ['boom', false],
  ])('%s', (error, expected) => expect(isTransientError(error)).toBe(expected));
});

describe('historyLoader', () => {
  let identity = 's1';
  let listeners: (() => void)[] = [];
  let statuses: HistoryStatus['state'][] = [];
  let isLoaded = false;
  beforeEach(() => {
    vi.useFakeTimers();
    identity = 's1';
    listeners = [];
    statuses = [];
    isLoaded = false;
  });
  afterEach(() => vi.useRealTimers());

  const make = (open: (signal: AbortSignal) => Promise<void>) =>
    historyLoader({
      identity: () => identity,
      subscribe: (l) => {
        listeners.push(l);
        return () => (listeners = listeners.filter((x) => x !== l));
      },
      change: (s) => statuses.push(s.state),
      open,
      loaded: () => isLoaded,
    });

  it('retries transient failures after 0, 1000 and 2000 ms, then is ready', async () => {
    const open = vi.fn(async () => {
      if (open.mock.calls.length < 3) throw new ApiError(503, 'internal', 'down');
      isLoaded = true;
    });
    const loader = make(open);
    const done = loader.start();
    expect(loader.start()).toBe(done);
    await vi.advanceTimersByTimeAsync(999);
    expect(open).toHaveBeenCalledTimes(1);
    await vi.advanceTimersByTimeAsync(1 + 2000);
    await done;
    expect(open).toHaveBeenCalledTimes(3);
    expect(statuses).toEqual(['loading', 'retrying', 'retrying', 'ready']);
  });

  it('fails at once on a refusal', async () => {
    const loader = make(async () => {
      throw new ApiError(403, 'forbidden', 'no');
    });
    await loader.start();
    expect(statuses).toEqual(['loading', 'failed']);
  });

  it('fails without an error after six transient failures in 30 s, counting a load that left nothing', async () => {
    const changes: HistoryStatus[] = [];
    const loader = historyLoader({ identity: () => 's1', subscribe: () => () => {}, change: (s) => changes.push(s), open: async () => {}, loaded: () => false });
    const done = loader.start();
    await vi.advanceTimersByTimeAsync(29999);
    expect(changes.at(-1)?.state).toBe('retrying');
    await vi.advanceTimersByTimeAsync(1);
    await done;
    expect(changes.filter((s) => s.state === 'retrying')).toHaveLength(6);
    expect(changes.at(-1)).toEqual({ state: 'failed' });
  });

  it('ends silently, aborting the open, when the session identity changes', async () => {
    let signal: AbortSignal | undefined;
    const loader = make((s) => {
      signal = s;
      return new Promise((_resolve, reject) => s.addEventListener('abort', () => reject(new TypeError('aborted'))));
    });
    const done = loader.start();
    await vi.advanceTimersByTimeAsync(0);
    identity = 's2';
    for (const l of listeners) l();
    await done;
    expect(signal?.aborted).toBe(true);
    expect(statuses).toEqual(['loading']);
    expect(listeners).toEqual([]);
  });
});
