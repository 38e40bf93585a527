import { useEffect, useState } from 'react';

/**
 * A module fetched the first time `needed` holds, and kept from then on; null until it has arrived.
 * What it draws is drawn once it is there, so nothing waits behind a Suspense boundary for it.
 */
export function useModuleWhen<M>(load: () => Promise<M>, needed: boolean): M | null {
  const [loaded, setLoaded] = useState<M | null>(null);
  useEffect(() => {
    if (!needed || loaded !== null) return;
    let live = true;
    // A chunk that fails to arrive leaves the extras away; the next time they are needed asks again.
    load().then(
      (module) => {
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
