// The open conversation's history: loaded by a loader per opening and session, loaded again when the
// network comes back while it could not, with the page marks that time its opening.
import { useCallback, useEffect, useLayoutEffect, useRef, useState } from 'react';
import { clientStore } from '../../core/store/clientStore';
import type { ConversationState } from '../../core/store/state';
import { historyLoader, type HistoryStatus } from './historyLoader';
import { markAgain } from './markOnce';

export function useConversationHistory(id: string, identity: unknown, window_: ConversationState) {
  const [status, setStatus] = useState<HistoryStatus>({ state: 'loading' });
  const [loaderRun, setLoaderRun] = useState(0);

  // The history, by a loader per opening and session.
  useEffect(() => {
    const loader = historyLoader({
      identity: () => clientStore.getSessionIdentity(),
      subscribe: (listener) => clientStore.subscribe(listener),
      change: setStatus,
      open: (signal) => clientStore.openConversation(id, false, signal),
      loaded: () => clientStore.getState().conversations[id]?.loaded ?? false,
    });
    void loader.start();
    return () => loader.dispose();
  }, [id, identity, loaderRun]);

  // The network back while the history could not load: one new load.
  const statusRef = useRef(status);
  statusRef.current = status;
  const restartIfStuck = useCallback(() => {
    const state = statusRef.current.state;
    if ((state === 'retrying' || state === 'failed') && !clientStore.getState().conversations[id]?.loaded) setLoaderRun((n) => n + 1);
  }, [id]);
  useEffect(() => {
    window.addEventListener('online', restartIfStuck);
    return () => window.removeEventListener('online', restartIfStuck);
  }, [restartIfStuck]);

  const painted = useRef(false);
  useEffect(() => markAgain(`tolmur:chat-open:${id}`), [id]);
  useEffect(() => {
    if (window_.loaded) markAgain(`tolmur:chat-shown:${id}`);
  }, [window_.loaded, id]);
  useLayoutEffect(() => {
    if (!painted.current && window_.messages.length > 0 && (window_.cached || window_.loaded)) {
      painted.current = true;
      markAgain(`tolmur:chat-painted:${id}`);
    }
  });

  return { status, retry: () => setLoaderRun((n) => n + 1) };
}
