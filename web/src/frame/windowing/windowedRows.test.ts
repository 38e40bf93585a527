import { describe, expect, it } from 'vitest';
import { keepToFirstRow, MeasuredHeights, nextOffsets, rangeFor, refreshOffsets, rowAt, rowOffsets } from './windowedRows';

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

describe('offsets carried over', () => {
  const rows = Array.from({ length: 2000 }, (_, i) => ({ key: `k${i}` }));
  const index = (items: { key: string }[]) => ({ get: (key: string) => { const at = items.findIndex((i) => i.key === key); return at < 0 ? undefined : at; } });
  const whole = (items: { key: string }[], heights: MeasuredHeights) => rowOffsets(items.map((i) => i.key), new Map(items.map((i) => [i.key, heights.get(i.key) ?? 40])), () => 40);

  it('match a whole computation after rows came at the end and rows were measured anew', () => {
    const heights = new MeasuredHeights().set('k5', 90);
    const first = nextOffsets(null, rows, heights, () => 40, index(rows), 0);
    expect(first.offsets).toEqual(whole(rows, heights));
    const more = [...rows, { key: 'k2000' }, { key: 'k2001' }];
    heights.set('k1500', 12).set('k2001', 70);
    const next = nextOffsets(first, more, heights, () => 40, index(more), 1500);
    expect(next.offsets).toEqual(whole(more, heights));
    heights.set('k3', 200);
    expect(nextOffsets(next, more, heights, () => 40, index(more), 0).offsets).toEqual(whole(more, heights));
  });

  it('take heights measured anew in place, so an earlier holder of the offsets reads them', () => {
    const heights = new MeasuredHeights();
    const built = nextOffsets(null, rows, heights, () => 40, index(rows), 0);
    const held = built.offsets;
    heights.set('k1990', 90).set('k1995', 10);
    refreshOffsets(built, heights, () => 40, index(rows), 1990);
    expect(held).toEqual(whole(rows, heights));
    // Taken once: the next offsets start from them and need not take them again.
    refreshOffsets(built, heights, () => 40, index(rows), 1990);
    expect(held).toEqual(whole(rows, heights));
    expect(nextOffsets(built, rows, heights, () => 40, index(rows), 1990).offsets).toEqual(whole(rows, heights));
  });
});

describe('keepToFirstRow', () => {
  const index = (keys: string[]) => new Map(keys.map((k, i) => [k, i]));
  it.each([
    ['rows prepended', { start: 0, end: 3, firstKey: 'a' }, ['x', 'y', 'a', 'b', 'c'], { start: 2, end: 5 }],
    ['rows unchanged', { start: 1, end: 3, firstKey: 'b' }, ['a', 'b', 'c'], { start: 1, end: 3 }],
    ['first row gone', { start: 1, end: 3, firstKey: 'q' }, ['a', 'b'], { start: 1, end: 2 }],
    ['a row after a range that held the last', { start: 1, end: 3, firstKey: 'b', toEnd: true }, ['a', 'b', 'c', 'd'], { start: 1, end: 4 }],
    ['rows before and after a range that held the last', { start: 0, end: 2, firstKey: 'a', toEnd: true }, ['x', 'a', 'b', 'c'], { start: 1, end: 4 }],
    ['a row after a range short of the last', { start: 0, end: 2, firstKey: 'a' }, ['a', 'b', 'c', 'd'], { start: 0, end: 2 }],
    ['a page after a range that held the last', { start: 0, end: 2, firstKey: 'a', toEnd: true }, ['a', 'b', ...'cdefghijk'], { start: 0, end: 2 }],
  ])('%s', (_name, range, keys, expected) => expect(keepToFirstRow(range, index(keys), keys.length)).toEqual(expected));
});
