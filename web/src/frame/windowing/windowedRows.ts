// The arithmetic of a list that renders only the rows near the view: offsets from measured heights
// (estimates until measured) and the range of rows a scroll position needs.
import { sharedPrefix } from '../../core/helpers';

export interface RowRange {
  start: number;
  /** One past the last row rendered. */
  end: number;
}

/** offsets[i] is the top of row i; offsets[n] the total height. */
export function rowOffsets(keys: readonly string[], heights: ReadonlyMap<string, number>, estimate: (index: number) => number): Float64Array {
  const offsets = new Float64Array(keys.length + 1);
  fillOffsets(offsets, 0, (i) => heights.get(keys[i]) ?? estimate(i));
  return offsets;
}

/** Fills the offsets after `from` from the heights of the rows. */
function fillOffsets(offsets: Float64Array, from: number, heightOf: (index: number) => number): void {
  for (let i = from; i < offsets.length - 1; i++) offsets[i + 1] = offsets[i] + heightOf(i);
}

/** The first row whose bottom lies below the position. */
export function rowAt(offsets: Float64Array, position: number): number {
  let low = 0;
  let high = offsets.length - 2;
  if (high < 0) return 0;
  while (low < high) {
    const mid = (low + high) >> 1;
    if (offsets[mid + 1] <= position) low = mid + 1;
    else high = mid;
  }
  return low;
}

/** The rows that intersect the view widened by the overscan on both sides. */
export function rangeFor(offsets: Float64Array, top: number, height: number, overscan: number): RowRange {
  const count = offsets.length - 1;
  if (count <= 0) return { start: 0, end: 0 };
  const start = rowAt(offsets, Math.max(0, top - overscan));
  const end = Math.min(count, rowAt(offsets, top + height + overscan) + 1);
  return { start, end };
}

/** A range that also holds the row at `index` with `around` rows on each side. */
export function rangeAround(count: number, index: number, around: number): RowRange {
  return { start: Math.max(0, index - around), end: Math.min(count, index + around + 1) };
}

/** A range remembered with the key of its first row. */
export interface KeyedRange extends RowRange {
  firstKey: string | null;
  /** It held the last row when it was set. */
  toEnd?: boolean;
}

/** Where a row is, by its key; `near` says where it is expected (a map needs no hint). */
export interface RowKeyIndex {
  get(key: string, near?: number): number | undefined;
}

/** The index of the key, looked for outward from `near`: rows on screen move by a few places when rows come in or leave. */
export function nearestKey(items: readonly { key: string }[], key: string, near: number): number | undefined {
  const from = Math.min(Math.max(0, near), items.length - 1);
  for (let step = 0; from - step >= 0 || from + step < items.length; step++) {
    if (items[from + step]?.key === key) return from + step;
    if (step > 0 && items[from - step]?.key === key) return from - step;
  }
  return undefined;
}

/** Measured heights by row key, noting the keys measured anew since the offsets last took them. */
export class MeasuredHeights {
  private readonly heights = new Map<string, number>();
  private changed = new Set<string>();

  get(key: string): number | undefined {
    return this.heights.get(key);
  }

  set(key: string, height: number): this {
    this.heights.set(key, height);
    this.changed.add(key);
    return this;
  }

  /** The keys measured anew since the last call. */
  takeChanged(): ReadonlySet<string> {
    const changed = this.changed;
    this.changed = new Set();
    return changed;
  }
}

/** Offsets with the rows they were computed for. */
export interface RowOffsets {
  items: readonly { key: string }[];
  offsets: Float64Array;
}

/** The first row, before `from`, whose height was measured anew since the last look; it takes them. */
function firstChanged(heights: MeasuredHeights, keyIndex: RowKeyIndex, near: number, from: number): number {
  for (const key of heights.takeChanged()) {
    const at = keyIndex.get(key, near);
    if (at !== undefined && at < from) from = at;
  }
  return from;
}

/**
 * The offsets of `rowOffsets`, taken over from an earlier computation up to the first row that is
 * another object or was measured anew: rows that come at the end of a long list, or a row that grows
 * near it, cost only the rows after them.
 */
export function nextOffsets(
  previous: RowOffsets | null,
  items: readonly { key: string }[],
  heights: MeasuredHeights,
  estimate: (index: number) => number,
  keyIndex: RowKeyIndex,
  near: number,
): RowOffsets {
  const from = firstChanged(heights, keyIndex, near, previous ? sharedPrefix(previous.items, items) : 0);
  const offsets = new Float64Array(items.length + 1);
  if (previous && from > 0) offsets.set(previous.offsets.subarray(0, from + 1));
  fillOffsets(offsets, from, (i) => heights.get(items[i].key) ?? estimate(i));
  return { items, offsets };
}

/**
 * Takes the heights measured anew into the offsets in place, from the first row they changed: rows
 * measured where they are drawn move neither spacer, so the list need not render again for them, and
 * whoever holds the offsets reads the new ones.
 */
export function refreshOffsets(built: RowOffsets, heights: MeasuredHeights, estimate: (index: number) => number, keyIndex: RowKeyIndex, near: number): void {
  const from = firstChanged(heights, keyIndex, near, built.items.length);
  fillOffsets(built.offsets, from, (i) => heights.get(built.items[i].key) ?? estimate(i));
}

/** Rows that come after a range holding the last row, up to this many, are drawn with it at once. */
const FOLLOWED_ROWS = 8;

/**
 * The range over changed rows: it keeps to its first row when rows came in or left before it, and one
 * that held the last row takes in the few rows that came after it, which would otherwise be drawn only
 * once the list measured where it stands: a second pass of the whole view for each arriving message.
 */
export function keepToFirstRow(range: KeyedRange, keyIndex: RowKeyIndex, count: number): RowRange {
  const at = range.firstKey === null ? undefined : keyIndex.get(range.firstKey, range.start);
  const start = Math.min(at ?? range.start, count);
  const end = Math.min(count, start + (range.end - range.start));
  return { start, end: range.toEnd && count - end <= FOLLOWED_ROWS ? count : end };
}
