import { act, useState } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { show, type Shown } from '../testing/render';
import { MOTION_BURST_MS, usePointedAt } from './useMotion';
import { MovingMark } from './MovingMark';

let shown: Shown | null = null;
let focused = true;

beforeEach(() => {
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
  focused = true;
  vi.spyOn(document, 'hasFocus').mockImplementation(() => focused);
});

afterEach(() => {
  shown?.unmount();
  shown = null;
  vi.useRealTimers();
  vi.restoreAllMocks();
  vi.unstubAllGlobals();
});

const src = () => shown!.$('img')!.getAttribute('src');
const wait = (ms: number) => act(async () => void vi.advanceTimersByTime(ms));

async function setFocus(on: boolean) {
  focused = on;
  await act(async () => void window.dispatchEvent(new Event(on ? 'focus' : 'blur')));
}

/** The bubble's case: a mark that also moves while pointed at. */
function Pointed({ cue }: { cue: string }) {
  const pointer = usePointedAt();
  return (
    <button type="button" onPointerEnter={pointer.onPointerEnter} onPointerLeave={pointer.onPointerLeave}>
      <MovingMark mark="/qx-mark" cue={cue} active={pointer.pointed} alt="" />
    </button>
  );
}

describe('a moving mark', () => {
  it('turns for a burst after it appears, then shows its still file', async () => {
    shown = await show('/', <MovingMark mark="/tolmur-logo" alt="tolmur" width={220} height={96} />);
    expect(src()).toBe('/tolmur-logo-animado.svg');
    expect(shown.$('img')!.getAttribute('width')).toBe('220');
    await wait(MOTION_BURST_MS - 1);
    expect(src()).toBe('/tolmur-logo-animado.svg');
    await wait(1);
    expect(src()).toBe('/tolmur-logo.svg');
  });

  it('stands still while the window is away, and bursts again when it comes back', async () => {
    shown = await show('/', <MovingMark mark="/qx-mark" alt="" />);
    await setFocus(false);
    expect(src()).toBe('/qx-mark.svg');
    await wait(MOTION_BURST_MS * 3);
    await setFocus(true);
    expect(src()).toBe('/qx-mark-animado.svg');
    await wait(MOTION_BURST_MS);
    expect(src()).toBe('/qx-mark.svg');
  });

  it('moves all along while active, but not while the window is away', async () => {
    shown = await show('/', <MovingMark mark="/qx-mark" active alt="" />);
    await wait(MOTION_BURST_MS * 5);
    expect(src()).toBe('/qx-mark-animado.svg');
    await setFocus(false);
    expect(src()).toBe('/qx-mark.svg');
  });

  it('moves while pointed at and when its cue changes', async () => {
    function Host() {
      const [cue, setCue] = useState('a');
      return (
        <>
          <Pointed cue={cue} />
          <a onClick={() => setCue('b')}>again</a>
        </>
      );
    }
    shown = await show('/', <Host />);
    await wait(MOTION_BURST_MS);
    expect(src()).toBe('/qx-mark.svg');
    const button = shown.$('button')!;
    await act(async () => void button.dispatchEvent(new PointerEvent('pointerover', { bubbles: true })));
    expect(src()).toBe('/qx-mark-animado.svg');
    await wait(MOTION_BURST_MS * 2);
    expect(src()).toBe('/qx-mark-animado.svg');
    await act(async () => void button.dispatchEvent(new PointerEvent('pointerout', { bubbles: true })));
    expect(src()).toBe('/qx-mark.svg');
    await shown.press(shown.$('a'));
    expect(src()).toBe('/qx-mark-animado.svg');
    await wait(MOTION_BURST_MS);
    expect(src()).toBe('/qx-mark.svg');
  });

  it('never moves when the user asks for reduced motion', async () => {
    vi.stubGlobal('matchMedia', (query: string) => ({ matches: query.includes('reduced-motion'), addEventListener() {}, removeEventListener() {} }));
    shown = await show('/', <MovingMark mark="/qx-mark" active alt="" />);
    expect(src()).toBe('/qx-mark.svg');
  });
});
