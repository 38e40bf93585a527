import { afterEach, describe, expect, it, vi } from 'vitest';
import { confettiBurst, firstTimeOnly, sadEffect } from './effects';

const memory = () => {
  const held = new Map<string, string>();
  return { getItem: (k: string) => held.get(k) ?? null, setItem: (k: string, v: string) => void held.set(k, v), held };
};

afterEach(() => vi.unstubAllGlobals());

describe('one-time effects', () => {
  it('show once per profile: a second tab sharing the storage and a second look in this page are refused', async () => {
    const profile = memory();
    expect(firstTimeOnly(profile, 'notice-1')).toBe(true);
    expect(profile.held.get('brondix:fx:notice-1')).toBe('1');
    expect(firstTimeOnly(profile, 'notice-1')).toBe(false);
    // Another tab of the same profile: a fresh page that sees the stored mark.
    vi.resetModules();
    const otherTab = await import('./effects');
    expect(otherTab.firstTimeOnly(profile, 'notice-1')).toBe(false);
    expect(otherTab.firstTimeOnly(profile, 'notice-2')).toBe(true);
    const broken = { getItem: () => { throw new Error('denied'); }, setItem: () => { throw new Error('denied'); } };
    expect(firstTimeOnly(broken, 'notice-3')).toBe(true);
    expect(firstTimeOnly(broken, 'notice-3')).toBe(false);
  });

  it('show nothing with reduced motion, and clean up the sad face', () => {
    vi.useFakeTimers();
    vi.stubGlobal('matchMedia', (query: string) => ({ matches: query.includes('reduce') }));
    expect([confettiBurst(), sadEffect()]).toEqual([false, false]);
    vi.stubGlobal('matchMedia', () => ({ matches: false }));
    expect(sadEffect({ x: 10, y: 20 })).toBe(true);
    expect(document.querySelector('.fx-sad')?.textContent).toBe('😢');
    vi.advanceTimersByTime(1400);
    expect(document.querySelector('.fx-sad')).toBeNull();
    vi.useRealTimers();
  });
});
