import { useSyncExternalStore } from 'react';

const WIDE = '(min-width: 861px)';

function subscribe(listener: () => void): () => void {
  const query = matchMedia(WIDE);
  query.addEventListener('change', listener);
  return () => query.removeEventListener('change', listener);
}

const isWide = () => matchMedia(WIDE).matches;

/** Whether the window is wider than the 860 px breakpoint. */
export function useWideWindow(): boolean {
  return useSyncExternalStore(subscribe, isWide, isWide);
}
