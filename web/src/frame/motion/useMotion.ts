import { useCallback, useEffect, useState, useSyncExternalStore } from 'react';
import { motionStretch, subscribeMotion } from './motionRule';

/**
 * How long a thing moves after it appears, as the style sheets' bursts do (three turns of a 1.2 s
 * pulse): long enough to be seen, short enough that a screen left alone soon stops drawing.
 */
export const MOTION_BURST_MS = 3600;

/** Whether anything may move now (see motionRule.ts). */
export function useMotionAllowed(): boolean {
  return useSyncExternalStore(subscribeMotion, motionStretch, motionStretch) > 0;
}

/**
 * Whether a thing that could move forever moves now: for `MOTION_BURST_MS` after it appears, after each
 * change of `cue` and each time the window comes back to the user, and all along while `active` holds
 * (pointed at, pressed, working); never while motion is not allowed.
 */
export function useMotion(cue: unknown = null, active = false): boolean {
  const stretch = useSyncExternalStore(subscribeMotion, motionStretch, motionStretch);
  const [spent, setSpent] = useState<{ stretch: number; cue: unknown } | null>(null);
  const bursting = !(spent && spent.stretch === stretch && Object.is(spent.cue, cue));
  useEffect(() => {
    if (stretch === 0 || !bursting) return;
    const timer = setTimeout(() => setSpent({ stretch, cue }), MOTION_BURST_MS);
    return () => clearTimeout(timer);
  }, [stretch, cue, bursting]);
  return stretch > 0 && (bursting || active);
}

/** Whether the pointer is over an element (a touch counts while it presses), with the handlers that tell. */
export function usePointedAt() {
  const [pointed, setPointed] = useState(false);
  const onPointerEnter = useCallback(() => setPointed(true), []);
  const onPointerLeave = useCallback(() => setPointed(false), []);
  return { pointed, onPointerEnter, onPointerLeave };
}
