import { describe, expect, it } from 'vitest';
import { rangeIn, windowParts } from './useWindowedList';
import { rowOffsets } from './windowedRows';

describe('the parts a windowed list draws', () => {
  // 100 rows of 50 px and a gap of 10: each row takes 60 px of the list.
  const keys = Array.from({ length: 100 }, (_, i) => `k${i}`);
  const offsets = rowOffsets(keys, new Map(), () => 60);

  it('draws the rows of the view and its overscan, with a space for the rows before and after', () => {
    const range = rangeIn(offsets, { top: 3000, height: 600 }, 300);
    expect(range).toEqual({ start: 45, end: 66 });
    expect(windowParts(100, offsets, range, [], 10)).toEqual([
      { kind: 'space', key: 'space-before', height: 45 * 60 - 10 },
      { kind: 'rows', start: 45, end: 66 },
      { kind: 'space', key: 'space-after', height: 34 * 60 - 10 },
    ]);
  });

  it('draws nothing of a list far from the view, which is one space as tall as its rows', () => {
    expect(rangeIn(offsets, { top: -5000, height: 600 }, 300)).toEqual({ start: 0, end: 0 });
    expect(rangeIn(offsets, { top: 7000, height: 600 }, 300)).toEqual({ start: 0, end: 0 });
    expect(windowParts(100, offsets, { start: 0, end: 0 }, [], 10)).toEqual([{ kind: 'space', key: 'space-before', height: 100 * 60 - 10 }]);
    expect(windowParts(0, rowOffsets([], new Map(), () => 60), { start: 0, end: 0 }, [], 10)).toEqual([]);
  });

  it('keeps a focused row outside the range drawn in its place, and ignores one no longer listed', () => {
    expect(windowParts(100, offsets, { start: 0, end: 10 }, [80, 10, 200, -1], 10)).toEqual([
      { kind: 'rows', start: 0, end: 10 },
      { kind: 'rows', start: 10, end: 11 },
      { kind: 'space', key: 'space-11', height: 69 * 60 - 10 },
      { kind: 'rows', start: 80, end: 81 },
      { kind: 'space', key: 'space-after', height: 19 * 60 - 10 },
    ]);
  });
});
