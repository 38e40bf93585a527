import type { ImgHTMLAttributes } from 'react';
import { withBase } from '../router';
import { useMotion } from './useMotion';

export interface MovingMarkProps extends Omit<ImgHTMLAttributes<HTMLImageElement>, 'src'> {
  /** The mark's still file without ".svg"; its animated file adds "-animado". */
  mark: '/qx-mark' | '/tolmur-logo';
  /** What makes it move again when it changes (see `useMotion`). */
  cue?: unknown;
  /** Moves all along while this holds: pointed at, pressed, working. */
  active?: boolean;
}

/**
 * A mark whose animated file turns forever: it shows that file only while it may move (`useMotion`)
 * and its still file the rest of the time, since an animated image repaints on every frame it shows.
 */
export function MovingMark({ mark, cue = null, active = false, ...img }: MovingMarkProps) {
  const moving = useMotion(cue, active);
  return <img {...img} src={withBase(`${mark}${moving ? '-animado' : ''}.svg`)} />;
}
