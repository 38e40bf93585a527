import { useCallback, useEffect, useRef } from 'react';
import { clientStore } from '../../core/store/clientStore';

/** Taken before an await: tells afterwards whether the result may still be shown. */
export interface SessionGuard {
  /** True while the session that took the guard is still the signed-in one and `end` was not called. */
  (): boolean;
  /** The caller went away (an effect's cleanup, a closed dialog): the guard fails from now on. */
  end(): void;
}

/**
 * A result that comes back after a sign-out, a sign-in as someone else or after its screen went away
 * belongs to nobody on the page any more, so the screen drops it.
 */
export function sessionGuard(): SessionGuard {
  const identity = clientStore.getSessionIdentity();
  let live = true;
  const guard = () => live && clientStore.getSessionIdentity() === identity;
  return Object.assign(guard, {
    end: () => {
      live = false;
    },
  });
}

/**
 * For a component's handlers: each call takes a guard before a request, and that guard also fails
 * once the component has left the screen.
 */
export function useSessionGuard(): () => () => boolean {
  const mounted = useRef(false);
  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);
  return useCallback(() => {
    const sameSession = sessionGuard();
    return () => mounted.current && sameSession();
  }, []);
}
