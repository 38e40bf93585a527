/**
 * Whether anything on the page may move now. Motion is there to tell the user something new, and
 * nobody is told anything by a window that is hidden, sits behind another one, or belongs to a user
 * who asked for less motion; in a web view without a GPU every frame of it repaints the whole window.
 * Every moving thing asks this rule: style sheets through the root's `data-motion` mark
 * (`watchMotion`), components through `useMotion`.
 */
const REDUCED = '(prefers-reduced-motion: reduce)';
const listeners = new Set<() => void>();
/** 0 while motion is not allowed; while it is, a number that is new each time it becomes allowed. */
let stretch = 0;
let stretches = 0;
let reduced: MediaQueryList | null = null;

function allowedNow(): boolean {
  const lessMotion = reduced ?? (typeof matchMedia === 'function' ? matchMedia(REDUCED) : null);
  return !document.hidden && document.hasFocus() && !lessMotion?.matches;
}

function update(): void {
  const allowed = allowedNow();
  if (allowed === stretch > 0) return;
  stretch = allowed ? ++stretches : 0;
  for (const listener of [...listeners]) listener();
}

function listen(on: boolean): void {
  const method = on ? 'addEventListener' : 'removeEventListener';
  window[method]('focus', update);
  window[method]('blur', update);
  document[method]('visibilitychange', update);
  reduced?.[method]('change', update);
}

/** Calls `listener` whenever motion becomes allowed or stops being allowed. */
export function subscribeMotion(listener: () => void): () => void {
  if (listeners.size === 0) {
    reduced = typeof matchMedia === 'function' ? matchMedia(REDUCED) : null;
    listen(true);
    stretch = allowedNow() ? ++stretches : 0;
  }
  listeners.add(listener);
  return () => {
    listeners.delete(listener);
    if (listeners.size > 0) return;
    listen(false);
    reduced = null;
  };
}

/** The current stretch of allowed motion: 0 when nothing may move. */
export function motionStretch(): number {
  if (listeners.size === 0) return allowedNow() ? stretches + 1 : 0;
  return stretch;
}

export function motionAllowed(): boolean {
  return motionStretch() > 0;
}

/**
 * Keeps the root marked `data-motion` while motion is allowed: the style sheets start every animation
 * that repeats only under that mark. Answers a function that removes the listeners and the mark.
 */
export function watchMotion(root: HTMLElement = document.documentElement): () => void {
  const mark = () => root.toggleAttribute('data-motion', motionAllowed());
  const stop = subscribeMotion(mark);
  mark();
  return () => {
    stop();
    root.removeAttribute('data-motion');
  };
}
