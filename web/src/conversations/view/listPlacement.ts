// Where the message list stands after every render: a pending jump or divider first, else the bottom
// followed when the rows changed. Rows measured or added above the view keep the rows on screen still
// through the browser's scroll anchoring, which, unlike setting scrollTop, does not cut short the
// user's own smooth scrolling.
import { useLayoutEffect, useRef, type RefObject } from 'react';
import type { Message } from '../../core/entities';
import type { PendingScroll } from './jumps';
import type { ListItem } from './messageList';
import { scrollIntoViewWithin } from './scrollWithin';
import type { RowKeyIndex } from '../../frame/windowing';

function itemSeq(item: ListItem): number | null {
  return item.type === 'msg' ? item.m.seq : null;
}

interface PlacementOptions {
  id: string;
  items: ListItem[];
  keyIndex: RowKeyIndex;
  offsets: ArrayLike<number>;
  messages: readonly Message[];
  listRef: RefObject<HTMLDivElement | null>;
  pendingScrollRef: RefObject<PendingScroll>;
  followRef: RefObject<boolean>;
  catchingRef: RefObject<boolean>;
  /** After the divider was scrolled into view. */
  onDividerShown: () => void;
  scrollToBottom: () => void;
  rowsTop: () => number;
  /** Measures the rows drawn and moves the window of rows. */
  settle: () => void;
}

export function useListPlacement({ id, items, keyIndex, offsets, messages, listRef, pendingScrollRef, followRef, catchingRef, onDividerShown, scrollToBottom, rowsTop, settle }: PlacementOptions): void {
  const sizeRef = useRef({ rows: 0, height: 0 });
  const prependRef = useRef({ firstSeq: Number.MAX_SAFE_INTEGER, height: 0 });
  useLayoutEffect(() => {
    const list = listRef.current;
    if (!list) return;
    const want = pendingScrollRef.current;
    const follows = () => followRef.current && !catchingRef.current && (items.length !== sizeRef.current.rows || offsets[items.length] !== sizeRef.current.height);
    if (want) {
      const key = want.kind === 'divider' ? 'new-line' : items.find((i) => itemSeq(i) === want.seq)?.key;
      const index = key === undefined ? undefined : keyIndex.get(key);
      const element = want.kind === 'divider' ? document.getElementById(`new-${id}`) : document.getElementById(`msg-${id}-${want.seq}`);
      if (element && list.contains(element)) {
        pendingScrollRef.current = null;
        scrollIntoViewWithin(list, element, 'vertical', want.kind === 'divider' ? 'start' : 'center');
        if (want.kind === 'divider') requestAnimationFrame(onDividerShown);
      } else if (index !== undefined) {
        const height = offsets[index + 1] - offsets[index];
        list.scrollTop = offsets[index] + rowsTop() - (want.kind === 'divider' ? 0 : (list.clientHeight - height) / 2);
      }
    } else if (follows()) {
      // Only rows that came, went or changed size move a list that follows: the user's own slow
      // scrolling near the bottom redraws rows too, and must not be pulled back.
      scrollToBottom();
    }
    // At the very top the browser anchors nothing: a page prepended there is stepped over by hand.
    const firstSeq = messages[0]?.seq ?? 0;
    const grownBy = list.scrollHeight - prependRef.current.height;
    if (firstSeq < prependRef.current.firstSeq && prependRef.current.height > 0 && grownBy > 0 && list.scrollTop < 40 && !want) list.scrollTop += grownBy;
    prependRef.current = { firstSeq, height: list.scrollHeight };
    sizeRef.current = { rows: items.length, height: offsets[items.length] };
    settle();
    // Rows drawn at a new size (a change of text size rewraps them all) are followed at once, before
    // a scroll event could take the list off its bottom for the user's.
    if (!want && follows()) scrollToBottom();
    sizeRef.current = { rows: items.length, height: offsets[items.length] };
  });
}
