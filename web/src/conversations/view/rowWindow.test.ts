import { describe, expect, it } from 'vitest';
import type { ListItem } from './messageList';
import { endRange } from './rowWindow';

// Day rows are counted at 34 px before they are measured.
const days = (n: number): ListItem[] => Array.from({ length: n }, (_, i) => ({ type: 'day', key: `d${i}`, at: `2026-01-${i}` }));

describe('the rows a list opening at its end draws first', () => {
  it.each([
    // [rows, window height, first row drawn]: the rows' estimates cover the window and 600 px more.
    [200, 800, 200 - Math.ceil(1400 / 34)],
    [200, 400, 200 - Math.ceil(1000 / 34)],
    [30, 800, 0],
    [0, 800, 0],
  ])('of %i rows in a window %i px high, from row %i to the last', (count, height, start) => {
    window.innerHeight = height;
    const items = days(count);
    expect(endRange(items, 'large')).toEqual({ start, end: count, firstKey: items[start]?.key ?? null, toEnd: true });
  });
});
