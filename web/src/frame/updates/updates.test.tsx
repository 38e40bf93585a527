import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { scheduleChecks } from './schedule';
import { updatePlatform, versionNumber } from './versions';
import { buildId, webUpdateAvailable } from './UpdateBar';

describe('versionNumber', () => {
  it.each([
    ['0.3.20', 320],
    ['1.2.3-beta.1', 10203],
    ['10.0.1', 100001],
    ['0.3', 0],
    ['v0.3.20', 0],
    ['', 0],
  ])('%s is %i', (text, n) => expect(versionNumber(text)).toBe(n));

  it('names the platform "mac" for a Mac user agent, else "windows"', () => {
    expect(updatePlatform('Mozilla/5.0 (Macintosh; Intel Mac OS X 14_0)')).toBe('mac');
    expect(updatePlatform('Mozilla/5.0 (X11; Linux x86_64)')).toBe('windows');
  });
});

describe('the web check', () => {
  it.each<[string, () => Response, boolean]>([
    ['another build', () => Response.json({ build: '20270101000000-abcdef' }), true],
    ['the same build', () => Response.json({ build: buildId }), false],
    ['no build', () => Response.json({}), false],
    ['an error status', () => new Response('no', { status: 503 }), false],
  ])('%s', async (_, answer, expected) => {
    const fetchSpy = vi.spyOn(globalThis, 'fetch').mockResolvedValue(answer());
    expect(await webUpdateAvailable()).toBe(expected);
    const [url, init] = fetchSpy.mock.calls[0]!;
    expect(String(url)).toMatch(/^\/version\.json\?t=\d+$/);
    expect(init).toEqual({ cache: 'no-store' });
  });
});

describe('scheduling', () => {
  let hidden = false;
  beforeEach(() => {
    vi.useFakeTimers();
    hidden = false;
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (hidden ? 'hidden' : 'visible') });
  });
  afterEach(() => vi.useRealTimers());

  it('checks at once, every 5 minutes, on focus and visibility, never hidden or twice at a time', async () => {
    let runs = 0;
    let finish: () => void = () => undefined;
    const stop = scheduleChecks(() => {
      runs += 1;
      return new Promise<void>((resolve) => (finish = resolve));
    });
    expect(runs).toBe(1);
    window.dispatchEvent(new Event('focus'));
    expect(runs).toBe(1);
    await act(async () => finish());
    hidden = true;
    document.dispatchEvent(new Event('visibilitychange'));
    vi.advanceTimersByTime(300_000);
    expect(runs).toBe(1);
    hidden = false;
    document.dispatchEvent(new Event('visibilitychange'));
    expect(runs).toBe(2);
    await act(async () => finish());
    vi.advanceTimersByTime(300_000);
    expect(runs).toBe(3);
    await act(async () => finish());
    window.dispatchEvent(new Event('focus'));
    expect(runs).toBe(4);
    await act(async () => finish());
    stop();
    window.dispatchEvent(new Event('focus'));
    vi.advanceTimersByTime(600_000);
    expect(runs).toBe(4);
  });
});
