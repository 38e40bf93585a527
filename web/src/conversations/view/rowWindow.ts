// The window of rows the message list renders: offsets from measured heights (estimates until a row
// is measured), the range of rows in view plus an overscan, and the observers that measure rows as
// their size changes.
import { useCallback, useEffect, useMemo, useRef, useState, type RefObject } from 'react';
import { flushSync } from 'react-dom';
import type { LinkPreviewMode } from '../../core/store/messageRequests';
import type { ListItem } from './messageList';
import { estimate, layoutHeight } from './rowSizes';
import { keepToFirstRow, MeasuredHeights, nextOffsets, rangeFor, refreshOffsets, type KeyedRange, type RowKeyIndex, type RowOffsets, type RowRange } from '../../frame/windowing';

const OVERSCAN_PX = 600;

interface RowWindowOptions {
  items: ListItem[];
  keyIndex: RowKeyIndex;
  linkMode: LinkPreviewMode;
  listRef: RefObject<HTMLDivElement | null>;
  rowsRef: RefObject<HTMLDivElement | null>;
  /** After the observers took a change of size. */
  onResized: () => void;
  /** The list opens at its last row: the first render draws the rows there. */
  opensAtEnd: boolean;
  /** The text size the rows are drawn at. */
  zoom: number;
}

/**
 * The rows a list opening at its end shows, by their estimates over at most a window's height and the
 * overscan: drawn at once, where a first render of no rows would cost the whole view a second pass.
 */
export function endRange(items: ListItem[], linkMode: LinkPreviewMode): KeyedRange {
  let start = items.length;
  for (let height = 0; start > 0 && height < window.innerHeight + OVERSCAN_PX; ) height += estimate(items[--start], linkMode);
  return { start, end: items.length, firstKey: items[start]?.key ?? null, toEnd: true };
}

export function useRowWindow({ items, keyIndex, linkMode, listRef, rowsRef, onResized, opensAtEnd, zoom }: RowWindowOptions) {
  const [measured, setMeasured] = useState(0);
  const [keyedRange, setKeyedRange] = useState<KeyedRange>(() => (opensAtEnd ? endRange(items, linkMode) : { start: 0, end: 0, firstKey: null }));
  const heightsRef = useRef(new MeasuredHeights());
  // `measured` moves whenever a row's measured height changes.
  const offsetsBuilt = useRef<RowOffsets | null>(null);
  const offsets = useMemo(
    () => (offsetsBuilt.current = nextOffsets(offsetsBuilt.current, items, heightsRef.current, (i) => estimate(items[i], linkMode), keyIndex, keyedRange.start)).offsets,
    [items, measured],
  );
  const range = keepToFirstRow(keyedRange, keyIndex, items.length);
  const latest = useRef({ range, items, offsets, keyIndex, linkMode, zoom });
  latest.current = { range, items, offsets, keyIndex, linkMode, zoom };
  const resized = useRef(onResized);
  resized.current = onResized;

  /** Moves the window of rendered rows; nothing when it holds those rows already. */
  const setRange = useCallback((next: RowRange) => {
    const L = latest.current;
    if (next.start !== L.range.start || next.end !== L.range.end) setKeyedRange({ ...next, firstKey: L.items[next.start]?.key ?? null, toEnd: next.end === L.items.length });
  }, []);

  const rowsTop = useCallback(() => rowsRef.current?.offsetTop ?? 0, []);

  const computeRange = useCallback((): RowRange => {
    const list = listRef.current;
    if (!list) return { start: 0, end: 0 };
    return rangeFor(latest.current.offsets, list.scrollTop - rowsTop(), list.clientHeight, OVERSCAN_PX);
  }, []);

  /** Takes the heights of the rows in the page (`all`) or of those drawn for the first time; true when one differs from what the offsets hold. */
  const measureRows = useCallback((all: boolean): boolean => {
    let changed = false;
    for (const child of rowsRef.current?.children ?? []) {
      const key = (child as HTMLElement).dataset.key;
      const known = key === undefined ? undefined : heightsRef.current.get(key);
      if (!key || (known !== undefined && !all)) continue;
      const height = layoutHeight(child);
      if (known === height) continue;
      heightsRef.current.set(key, height);
      changed = true;
    }
    return changed;
  }, []);

  const settledOffsets = useRef<Float64Array | null>(null);
  const settledZoom = useRef(zoom);
  /**
   * Rows drawn for the first time are measured before the range is chosen: a tall row still counted at
   * its estimate would move the range, whose new rows would move it back, without end. Their heights go
   * into the offsets in place: a drawn row moves neither spacer, so the page would not change for a
   * second pass of the view, and every arriving message would cost one. Rows measured before are
   * watched by the observer below, but for a change of text size, which rewraps every drawn row at
   * once: they are measured with it, as the observer would come only after the scroll events that
   * the user's own wheel turn lets take the list off its bottom. With no new row, the same offsets and
   * the list not scrolled here (`moved`), the range stands, and the page is not laid out to choose it
   * again.
   */
  const settle = useCallback((moved: boolean) => {
    const rescaled = latest.current.zoom !== settledZoom.current;
    settledZoom.current = latest.current.zoom;
    const measured = measureRows(rescaled);
    if (measured && offsetsBuilt.current) {
      const L = latest.current;
      refreshOffsets(offsetsBuilt.current, heightsRef.current, (i) => estimate(L.items[i], L.linkMode), L.keyIndex, L.range.start);
    }
    const { offsets } = latest.current;
    if (!moved && !measured && settledOffsets.current === offsets) return;
    settledOffsets.current = offsets;
    setRange(computeRange());
  }, []);

  // Row heights and the list's own size: measured as they change.
  useEffect(() => {
    const list = listRef.current;
    const rows = rowsRef.current;
    if (!list || !rows) return;
    const sizes = new ResizeObserver((entries) => {
      let changed = false;
      for (const e of entries) {
        const key = (e.target as HTMLElement).dataset.key;
        if (!key) continue;
        const height = e.borderBoxSize?.[0]?.blockSize ?? layoutHeight(e.target);
        if (heightsRef.current.get(key) !== height) {
          heightsRef.current.set(key, height);
          changed = true;
        }
      }
      if (changed) flushSync(() => setMeasured((n) => n + 1));
      else flushSync(() => setRange(computeRange()));
      resized.current();
    });
    sizes.observe(list);
    for (const child of rows.children) sizes.observe(child);
    const children = new MutationObserver((records) => {
      for (const r of records) {
        r.addedNodes.forEach((n) => n instanceof Element && sizes.observe(n));
        r.removedNodes.forEach((n) => n instanceof Element && sizes.unobserve(n));
      }
    });
    children.observe(rows, { childList: true });
    return () => {
      sizes.disconnect();
      children.disconnect();
    };
  }, [computeRange, setRange]);

  return { offsets, range, setRange, computeRange, rowsTop, settle };
}
