import { describe, expect, it } from 'vitest';
import { rangeFor, rowAt, rowOffsets } from './windowedRows';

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
