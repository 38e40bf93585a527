import { afterEach, describe, expect, it, vi } from 'vitest';
import { watchWindowIdle } from './windowIdle';

const root = document.documentElement;
let stop: (() => void) | null = null;

function setWindow({ hidden, focused }: { hidden: boolean; focused: boolean }) {
  vi.spyOn(document, 'hidden', 'get').mockReturnValue(hidden);
  vi.spyOn(document, 'hasFocus').mockReturnValue(focused);
}

afterEach(() => {
  stop?.();
  stop = null;
  vi.restoreAllMocks();
});

describe('watchWindowIdle', () => {
  it.each([
    { hidden: false, focused: true, idle: false },
    { hidden: false, focused: false, idle: true },
    { hidden: true, focused: true, idle: true },
  ])('marks the root idle=$idle for hidden=$hidden focused=$focused at start', ({ hidden, focused, idle }) => {
    setWindow({ hidden, focused });
    stop = watchWindowIdle(root);
    expect(root.hasAttribute('data-window-idle')).toBe(idle);
  });

  it('follows blur, focus and visibility changes, and forgets the mark when stopped', () => {
    setWindow({ hidden: false, focused: true });
    stop = watchWindowIdle(root);
    setWindow({ hidden: false, focused: false });
    window.dispatchEvent(new Event('blur'));
    expect(root.hasAttribute('data-window-idle')).toBe(true);
    setWindow({ hidden: false, focused: true });
    window.dispatchEvent(new Event('focus'));
    expect(root.hasAttribute('data-window-idle')).toBe(false);
    setWindow({ hidden: true, focused: true });
    document.dispatchEvent(new Event('visibilitychange'));
    expect(root.hasAttribute('data-window-idle')).toBe(true);
    stop();
    stop = null;
    expect(root.hasAttribute('data-window-idle')).toBe(false);
  });
});
