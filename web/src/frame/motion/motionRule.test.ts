import { afterEach, describe, expect, it, vi } from 'vitest';
import { motionAllowed, subscribeMotion, watchMotion } from './motionRule';

const root = document.documentElement;
let stop: (() => void) | null = null;
let reduced = false;
const mediaListeners = new Set<() => void>();

function setWindow({ hidden = false, focused = true, lessMotion = false }) {
  vi.spyOn(document, 'hidden', 'get').mockReturnValue(hidden);
  vi.spyOn(document, 'hasFocus').mockReturnValue(focused);
  reduced = lessMotion;
}

vi.stubGlobal('matchMedia', (query: string) => ({
  get matches() {
    return query.includes('reduced-motion') && reduced;
  },
  addEventListener: (_: string, listener: () => void) => mediaListeners.add(listener),
  removeEventListener: (_: string, listener: () => void) => mediaListeners.delete(listener),
}));

afterEach(() => {
  stop?.();
  stop = null;
  vi.restoreAllMocks();
});

describe('the motion rule', () => {
  it.each([
    { hidden: false, focused: true, lessMotion: false, allowed: true },
    { hidden: false, focused: false, lessMotion: false, allowed: false },
    { hidden: true, focused: true, lessMotion: false, allowed: false },
    { hidden: false, focused: true, lessMotion: true, allowed: false },
  ])('hidden=$hidden focused=$focused reduced=$lessMotion: allowed=$allowed, and the root marked so', ({ allowed, ...window }) => {
    setWindow(window);
    expect(motionAllowed()).toBe(allowed);
    stop = watchMotion(root);
    expect(root.hasAttribute('data-motion')).toBe(allowed);
  });

  it('follows blur, focus, visibility and the reduced-motion setting, tells listeners once per change, and leaves no mark when stopped', () => {
    setWindow({});
    stop = watchMotion(root);
    const heard = vi.fn();
    const unsubscribe = subscribeMotion(heard);
    setWindow({ focused: false });
    window.dispatchEvent(new Event('blur'));
    window.dispatchEvent(new Event('blur'));
    expect(root.hasAttribute('data-motion')).toBe(false);
    setWindow({});
    window.dispatchEvent(new Event('focus'));
    expect(root.hasAttribute('data-motion')).toBe(true);
    setWindow({ hidden: true });
    document.dispatchEvent(new Event('visibilitychange'));
    expect(root.hasAttribute('data-motion')).toBe(false);
    setWindow({ lessMotion: true });
    document.dispatchEvent(new Event('visibilitychange'));
    expect(root.hasAttribute('data-motion')).toBe(false);
    setWindow({});
    for (const listener of [...mediaListeners]) listener();
    expect(root.hasAttribute('data-motion')).toBe(true);
    expect(heard).toHaveBeenCalledTimes(4);
    unsubscribe();
    stop();
    stop = null;
    expect(root.hasAttribute('data-motion')).toBe(false);
    expect(mediaListeners.size).toBe(0);
  });
});
