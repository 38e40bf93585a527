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
  /** The first row drawn. */
  rangeStart: number;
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
  /** Measures the rows drawn and moves the window of rows; `moved` when the list was scrolled here. */
  settle: (moved: boolean) => void;
}

export function useListPlacement({ id, items, rangeStart, keyIndex, offsets, messages, listRef, pendingScrollRef, followRef, catchingRef, onDividerShown, scrollToBottom, rowsTop, settle }: PlacementOptions): void {
  const sizeRef = useRef({ rows: 0, height: 0 });
  const prependRef = useRef({ firstSeq: Number.MAX_SAFE_INTEGER, height: 0 });
  useLayoutEffect(() => {
    const list = listRef.current;
    if (!list) return;
    const want = pendingScrollRef.current;
    let moved = want !== null;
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
      moved = true;
    }
    // At the very top the browser anchors nothing: a page prepended there is stepped over by hand. The
    // list's height is read only while its first rows are drawn or a page came (0: not known): reading
    // it lays the page out, which a message arriving at the bottom would pay for twice.
    const firstSeq = messages[0]?.seq ?? 0;
    const last = prependRef.current;
    if (rangeStart === 0 || firstSeq < last.firstSeq) {
      const height = list.scrollHeight;
      if (firstSeq < last.firstSeq && last.height > 0 && height > last.height && list.scrollTop < 40 && !want) {
        list.scrollTop += height - last.height;
        moved = true;
      }
      prependRef.current = { firstSeq, height };
    } else prependRef.current = { firstSeq, height: 0 };
    sizeRef.current = { rows: items.length, height: offsets[items.length] };
    settle(moved);
    // Rows measured just now change the offsets as a second pass would have: a list that follows keeps
    // to its bottom at once, before a scroll event could take it off for the user's own move.
    if (!want && follows()) scrollToBottom();
    sizeRef.current = { rows: items.length, height: offsets[items.length] };
  });
}
