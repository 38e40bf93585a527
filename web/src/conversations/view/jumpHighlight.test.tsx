import { act, useLayoutEffect } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { HIGHLIGHT_MS, useJumpHighlight, type JumpHighlight } from './jumpHighlight';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

const SEQ = 40;

/** A list that holds the jump's row or not, as a windowed list does while it scrolls. */
function List({ rowIn, expose }: { rowIn: boolean; expose: (h: JumpHighlight) => void }) {
  const highlight = useJumpHighlight((seq) => document.querySelector(`.msg.is-highlight[data-seq="${seq}"]`) !== null);
  expose(highlight);
  return rowIn ? <p className={highlight.seq === SEQ ? 'msg is-highlight' : 'msg'} data-seq={SEQ} /> : null;
}

/** Renders that follow the list's in the same task: the clock moves on, and nothing is painted meanwhile. */
function BusyAfter({ ms, rowIn }: { ms: number; rowIn: boolean }) {
  useLayoutEffect(() => {
    if (rowIn && ms > 0) vi.advanceTimersByTime(ms);
  }, [rowIn, ms]);
  return null;
}

type Step = { at: number; jump: true } | { at: number; rowIn: boolean; busy?: number };

let root: Root;
let host: HTMLElement;
beforeEach(() => {
  vi.useFakeTimers();
  host = document.createElement('div');
  document.body.append(host);
  root = createRoot(host);
});
afterEach(() => {
  act(() => root.unmount());
  host.remove();
  vi.useRealTimers();
});

/** Plays the steps, then tells whether the highlight still shows 1 ms before `end` and at `end`, and how many times it came on. */
async function play(steps: Step[], end: number) {
  let highlight: JumpHighlight | null = null;
  let rowIn = false;
  let busy = 0;
  let shown = 0;
  const expose = (h: JumpHighlight) => {
    if (h.seq !== null && highlight?.seq == null) shown += 1;
    highlight = h;
  };
  const render = () =>
    root.render(
      <>
        <List rowIn={rowIn} expose={expose} />
        <BusyAfter ms={busy} rowIn={rowIn} />
      </>,
    );
  const t0 = Date.now();
  const until = (at: number) => act(async () => vi.advanceTimersByTime(Math.max(0, t0 + at - Date.now())));
  const lit = () => highlight?.seq === SEQ;
  await act(async () => render());
  for (const step of steps) {
    await until(step.at);
    if ('jump' in step) await act(async () => highlight!.show(SEQ));
    else {
      rowIn = step.rowIn;
      busy = step.busy ?? 0;
      await act(async () => render());
    }
  }
  await until(end - 1);
  const before = lit();
  await until(end);
  return { before, at: lit(), shown };
}

describe('a jump’s highlight', () => {
  it.each([
    { name: 'its row is in the page at the jump', steps: [{ at: 0, rowIn: true }, { at: 0, jump: true }], endedAt: HIGHLIGHT_MS },
    { name: 'its row comes in 700 ms after the jump, once the list has scrolled there', steps: [{ at: 0, jump: true }, { at: 700, rowIn: true }], endedAt: 700 + HIGHLIGHT_MS },
    { name: 'the task that puts its row in renders on for 300 ms', steps: [{ at: 0, jump: true }, { at: 0, rowIn: true, busy: 300 }], endedAt: 300 + HIGHLIGHT_MS },
    { name: 'the list takes its row out and puts it back', steps: [{ at: 0, rowIn: true }, { at: 0, jump: true }, { at: 1000, rowIn: false }, { at: 2000, rowIn: true }], endedAt: HIGHLIGHT_MS },
    { name: 'a second jump to it comes while it shows', steps: [{ at: 0, rowIn: true }, { at: 0, jump: true }, { at: 2000, jump: true }], endedAt: 2000 + HIGHLIGHT_MS },
  ] as { name: string; steps: Step[]; endedAt: number }[])('is shown once and ends at $endedAt ms when $name', async ({ steps, endedAt }) => {
    expect(await play(steps, endedAt)).toEqual({ before: true, at: false, shown: 1 });
  });
});
