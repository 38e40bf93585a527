// The highlight a jump puts on its message: shown once per jump, for a fixed time counted from when
// its row is in the page.
import { useCallback, useEffect, useLayoutEffect, useRef, useState } from 'react';

export const HIGHLIGHT_MS = 2800;

export interface JumpHighlight {
  /** The message highlighted now, if any. */
  seq: number | null;
  /** Highlights the message anew, for the full time, even when it is highlighted already. */
  show(seq: number): void;
}

/**
 * `inPage` tells whether the message's row is in the page. A jump far up the history draws its row a
 * few renders after the jump, once the list has scrolled there, and a windowed list may take it out
 * and put it back later: the time starts with the first of those, and only once for each jump.
 */
export function useJumpHighlight(inPage: (seq: number) => boolean, duration = HIGHLIGHT_MS): JumpHighlight {
  // A new object per jump, so that a second jump to the same message starts its time again.
  const [jump, setJump] = useState<{ seq: number } | null>(null);
  const timed = useRef<{ seq: number } | null>(null);
  const timer = useRef<ReturnType<typeof setTimeout>>(undefined);

  useLayoutEffect(() => {
    if (!jump || timed.current === jump || !inPage(jump.seq)) return;
    timed.current = jump;
    // The renders that follow this one in the same task (rows measured, the range moved) can take a
    // long while on a busy machine, and nothing is painted before they end: the time starts after them.
    queueMicrotask(() => {
      if (timed.current !== jump) return;
      clearTimeout(timer.current);
      timer.current = setTimeout(() => setJump((now) => (now === jump ? null : now)), duration);
    });
  });

  useEffect(
    () => () => {
      timed.current = null;
      clearTimeout(timer.current);
    },
    [],
  );

  const show = useCallback((seq: number) => setJump({ seq }), []);
  return { seq: jump?.seq ?? null, show };
}
