import { useEffect, useState } from 'react';

// Kept for the page's life by loader, so a part mounted again (a row scrolled back into view, a chat
// opened again) draws at once instead of showing its placeholder for a frame.
const arrived = new WeakMap<() => Promise<unknown>, unknown>();

/**
 * A module fetched the first time `needed` holds, and kept from then on; null until it has arrived.
 * What it draws is drawn once it is there, so nothing waits behind a Suspense boundary for it.
 * `load` must be one function for the module (declared once at module level), as it keys what arrived.
 */
export function useModuleWhen<M>(load: () => Promise<M>, needed: boolean): M | null {
  const [loaded, setLoaded] = useState<M | null>(() => (arrived.get(load) as M | undefined) ?? null);
  useEffect(() => {
    if (!needed || loaded !== null) return;
    let live = true;
    // A chunk that fails to arrive leaves the extras away; the next time they are needed asks again.
    load().then(
      (module) => {
        arrived.set(load, module);
        if (live) setLoaded(module);
      },
      () => undefined,
    );
    return () => {
      live = false;
    };
  }, [load, needed, loaded]);
  return loaded;
}
