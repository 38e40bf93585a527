// When the open view looks again at what is read: when the numbers move or a newer message reaches
// the view (a catch-up can bring it after the list's numbers moved), on focus and on visibility
// changes. A mark-unread of the conversation holds the reading until the user's own move. A message
// that comes while the view reads its end is read by the store as it lands.
import { useEffect, type RefObject } from 'react';
import type { Conversation } from '../../core/entities';
import { clientStore } from '../../core/store/clientStore';
import { onMarkUnread } from './markUnread';
import type { ReadTracker } from './readTracking';

interface TriggerOptions {
  id: string;
  conversation: Conversation;
  loaded: boolean;
  /** The newest message the view holds: it can land after the numbers have moved. */
  lastLoadedSeq: number;
  catching: boolean;
  catchingRef: RefObject<boolean>;
  readTracker: ReadTracker;
  markVisibleRead: () => void;
  /** Whether the user sees a message come at the end now. */
  readsArrival: () => boolean;
}

export function useReadTriggers({ id, conversation, loaded, lastLoadedSeq, catching, catchingRef, readTracker, markVisibleRead, readsArrival }: TriggerOptions): void {
  useEffect(() => clientStore.readAtEnd(id, readsArrival), [id, readsArrival]);
  useEffect(
    () =>
      onMarkUnread((conversationId, marker) => {
        if (conversationId !== id) return;
        if (marker === null) readTracker.release();
        else readTracker.hold(marker);
      }),
    [id, readTracker],
  );
  const lastMessageSeq = conversation.lastMessageSeq ?? 0;
  useEffect(() => {
    if ((conversation.unread ?? 0) > 0 && loaded && !catching && document.visibilityState === 'visible') markVisibleRead();
  }, [lastMessageSeq, lastLoadedSeq, conversation.unread, loaded, catching, markVisibleRead]);
  useEffect(() => {
    const again = () => {
      if (document.visibilityState === 'visible' && !catchingRef.current) requestAnimationFrame(markVisibleRead);
    };
    window.addEventListener('focus', again);
    document.addEventListener('visibilitychange', again);
    return () => {
      window.removeEventListener('focus', again);
      document.removeEventListener('visibilitychange', again);
    };
  }, [markVisibleRead]);
}
