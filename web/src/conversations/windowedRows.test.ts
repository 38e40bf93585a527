import { describe, expect, it } from 'vitest';
import { keepToFirstRow, rangeFor, rowAt, rowOffsets } from './windowedRows';

describe('windowed rows', () => {
  const keys = Array.from({ length: 10000 }, (_, i) => `k${i}`);
  const heights = new Map([['k0', 100], ['k2', 10]]);
  const offsets = rowOffsets(keys, heights, () => 50);

  it('adds measured heights and estimates', () => {
    expect([offsets[0], offsets[1], offsets[2], offsets[3], offsets[10000]]).toEqual([0, 100, 150, 160, 100 + 50 + 10 + 9997 * 50]);
  });

  it.each([
    [0, 0],
    [99.5, 0],
    [100, 1],
    [155, 2],
    [1e9, 9999],
  ])('rowAt(%d) = %d', (position, row) => expect(rowAt(offsets, position)).toBe(row));

  it('keeps a few dozen rows of ten thousand for a view with overscan', () => {
    const range = rangeFor(offsets, 250_000, 800, 600);
    expect(range.end - range.start).toBeLessThanOrEqual(200);
    expect(offsets[range.start]).toBeLessThanOrEqual(250_000 - 600);
    expect(offsets[range.end]).toBeGreaterThanOrEqual(250_000 + 800 + 600);
    expect(rangeFor(rowOffsets([], heights, () => 50), 0, 800, 600)).toEqual({ start: 0, end: 0 });
  });
});

describe('keepToFirstRow', () => {
  const index = (keys: string[]) => new Map(keys.map((k, i) => [k, i]));
  it.each([
    ['rows prepended', { start: 0, end: 3, firstKey: 'a' }, ['x', 'y', 'a', 'b', 'c'], { start: 2, end: 5 }],
    ['rows unchanged', { start: 1, end: 3, firstKey: 'b' }, ['a', 'b', 'c'], { start: 1, end: 3 }],
    ['first row gone', { start: 1, end: 3, firstKey: 'q' }, ['a', 'b'], { start: 1, end: 2 }],
  ])('%s', (_name, range, keys, expected) => expect(keepToFirstRow(range, index(keys), keys.length)).toEqual(expected));
});
