// Catching up to the first unread message at opening: older pages are loaded until it is found, the
// filter moves to its topic, and the divider goes above it. When it cannot be found, nothing is read.
import { useEffect, type Dispatch, type RefObject, type SetStateAction } from 'react';
import type { Message } from '../../core/entities';
import { clientStore } from '../../core/store/clientStore';
import type { ConversationState } from '../../core/store/state';
import type { PendingScroll } from './jumps';
import { firstUnreadTarget } from './readPosition';

type Setter<T> = Dispatch<SetStateAction<T>>;

interface CatchUpOptions {
  id: string;
  /** Where the reading stood at opening, with the unread count then; null when nothing was unread. */
  entry: { readFrom: number; unread: number } | null;
  window_: ConversationState;
  messages: readonly Message[];
  topicsReady: boolean;
  activeIds: ReadonlySet<string>;
  catching: boolean;
  setCatching: Setter<boolean>;
  catchingRef: RefObject<boolean>;
  fetchingOlder: boolean;
  setFetchingOlder: Setter<boolean>;
  unreadFailed: boolean;
  setUnreadFailed: Setter<boolean>;
  setFilter: Setter<string | null>;
  setDividerSeq: Setter<number | null>;
  followRef: RefObject<boolean>;
  pendingScrollRef: RefObject<PendingScroll>;
}

/** Runs the catch-up; returns the way to try it again after it failed. */
export function useCatchUp(o: CatchUpOptions): () => void {
  const { id, entry, window_, messages, catching, fetchingOlder, unreadFailed, activeIds, topicsReady } = o;
  useEffect(() => {
    if (!catching || !entry || !window_.loaded || window_.loading || fetchingOlder || unreadFailed || !topicsReady) return;
    const target = firstUnreadTarget(messages, entry.readFrom, entry.unread, window_.hasMore);
    if (target === 'older') {
      o.setFetchingOlder(true);
      clientStore.loadOlder(id).then((more) => {
        o.setFetchingOlder(false);
        if (!more) o.setUnreadFailed(true);
      });
      return;
    }
    if (target === null) {
      o.setUnreadFailed(true);
      return;
    }
    o.catchingRef.current = false;
    o.setCatching(false);
    if (target.topicId && activeIds.has(target.topicId)) o.setFilter(target.topicId);
    o.setDividerSeq(target.seq);
    o.pendingScrollRef.current = { kind: 'divider' };
  }, [catching, entry, window_.loaded, window_.loading, window_.hasMore, messages, fetchingOlder, unreadFailed, topicsReady, activeIds, id]);

  return () => {
    o.setCatching(true);
    o.catchingRef.current = true;
    o.followRef.current = false;
    o.setUnreadFailed(false);
    clientStore.openConversation(id, true).catch(() => o.setUnreadFailed(true));
  };
}
