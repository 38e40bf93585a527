// Answers that arrive after the component left the screen, or after another sign-in, belong to nobody.
import { useCallback, useEffect, useRef } from 'react';
import { clientStore } from '../core/store/clientStore';

/** Takes the session before a request; the check it returns holds while the component is mounted in that session. */
export function useAnswerGuard(): () => () => boolean {
  const mounted = useRef(false);
  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);
  return useCallback(() => {
    const asked = clientStore.getSessionIdentity();
    return () => mounted.current && clientStore.getSessionIdentity() === asked;
  }, []);
}
