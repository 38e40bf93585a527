// Jumps to a message of the open conversation: from the address at opening and on later moves, and
// from quotes, pins, links, search and mentions. The message shown is highlighted for a while.
import { useCallback, useEffect, useState, type Dispatch, type RefObject, type SetStateAction } from 'react';
import { clientStore } from '../../core/store/clientStore';
import { focusPane } from '../../frame/grid/paneGridStore';
import { errorText, translate } from '../../frame/i18n';
import { sessionGuard } from '../../frame/kit';
import { showToast } from '../../frame/overlays';
import { topicIdSet } from '../topics/topics';
import { useJumpHighlight } from './jumpHighlight';
import { topicToShow } from './messageList';

const noSeqs: ReadonlySet<number> = new Set();

/** A scroll the next layout owes: to the unread divider, or a message to the centre. */
export type PendingScroll = { kind: 'divider' } | { kind: 'centre'; seq: number } | null;

/** The seq a query asks to show, when above 0. */
export function jumpSeqOf(query: string): number | null {
  const m = Number(new URLSearchParams(query).get('m'));
  return Number.isInteger(m) && m > 0 ? m : null;
}

interface JumpsOptions {
  id: string;
  /** The jump the address asked for at opening. */
  openingSeq: number | null;
  loaded: boolean;
  identity: unknown;
  listRef: RefObject<HTMLDivElement | null>;
  followRef: RefObject<boolean>;
  pendingScrollRef: RefObject<PendingScroll>;
  setFilter: Dispatch<SetStateAction<string | null>>;
}

export function useJumps({ id, openingSeq, loaded, identity, listRef, followRef, pendingScrollRef, setFilter }: JumpsOptions) {
  const { seq: highlightSeq, show: showHighlight } = useJumpHighlight((seq) => listRef.current?.querySelector(`.msg.is-highlight[data-seq="${seq}"]`) != null);
  const [jumped, setJumped] = useState<ReadonlySet<number>>(noSeqs);

  /** Shows the message of that number; false when the answer came for another session and was dropped. */
  const jumpTo = useCallback(
    async (seq: number): Promise<boolean> => {
      followRef.current = false;
      const sameSession = sessionGuard();
      try {
        const [found, ids] = await Promise.all([clientStore.ensureMessage(id, seq), topicIdSet(id)]);
        if (!sameSession() || !listRef.current) return false;
        const m = clientStore.getState().conversations[id]?.messages.find((x) => x.seq === seq);
        if (!found || !m) {
          showToast(translate('chat.messageUnavailableTry'));
          return true;
        }
        followRef.current = false;
        pendingScrollRef.current = { kind: 'centre', seq };
        setFilter((f) => topicToShow(m, f, ids));
        setJumped((set) => (set.has(seq) ? set : new Set([...set, seq])));
        showHighlight(seq);
        return true;
      } catch (error) {
        if (!sameSession() || !listRef.current) return false;
        showToast(errorText(error));
        return true;
      }
    },
    [id, showHighlight],
  );

  // The jump the address asks for waits for the history: taken while the session is not yet confirmed,
  // or while a failed first load is being tried again, it would be dropped. One dropped for a session
  // that changed meanwhile is taken again.
  const [openingJump, setOpeningJump] = useState(openingSeq);
  useEffect(() => {
    if (openingJump === null || !loaded) return;
    setOpeningJump(null);
    void jumpTo(openingJump).then((settled) => {
      if (!settled) setOpeningJump((held) => held ?? openingJump);
    });
  }, [openingJump, loaded, identity, jumpTo]);

  // A move to this conversation's address with a message to show.
  useEffect(() => {
    const onMove = () => {
      if (location.pathname !== `/c/${id}`) return;
      const seq = jumpSeqOf(location.search);
      if (seq === null) return;
      focusPane(id);
      void jumpTo(seq);
    };
    window.addEventListener('tolmur:navigate', onMove);
    window.addEventListener('popstate', onMove);
    return () => {
      window.removeEventListener('tolmur:navigate', onMove);
      window.removeEventListener('popstate', onMove);
    };
  }, [id, jumpTo]);

  return { jumpTo, highlightSeq, jumped };
}
