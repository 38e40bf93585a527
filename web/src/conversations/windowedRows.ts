// The arithmetic of a list that renders only the rows near the view: offsets from measured heights
// (estimates until measured) and the range of rows a scroll position needs.

export interface RowRange {
  start: number;
  /** One past the last row rendered. */
  end: number;
}

/** offsets[i] is the top of row i; offsets[n] the total height. */
export function rowOffsets(keys: readonly string[], heights: ReadonlyMap<string, number>, estimate: (index: number) => number): Float64Array {
  const offsets = new Float64Array(keys.length + 1);
  for (let i = 0; i < keys.length; i++) offsets[i + 1] = offsets[i] + (heights.get(keys[i]) ?? estimate(i));
  return offsets;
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
}

/** The range over changed rows: it keeps to its first row when rows came in or left before it. */
export function keepToFirstRow(range: KeyedRange, keyIndex: ReadonlyMap<string, number>, count: number): RowRange {
  const at = range.firstKey === null ? undefined : keyIndex.get(range.firstKey);
  const start = Math.min(at ?? range.start, count);
  return { start, end: Math.min(count, start + (range.end - range.start)) };
}
