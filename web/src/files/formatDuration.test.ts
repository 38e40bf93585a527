import { describe, expect, it } from 'vitest';
import { formatDuration } from './formatDuration';

describe('formatDuration', () => {
  it.each([
    [null, ''],
    [undefined, ''],
    [-1, ''],
    [Number.NaN, ''],
    [0, '0:00'],
    [1499, '0:01'],
    [59_500, '1:00'],
    [605_000, '10:05'],
    [3_599_499, '59:59'],
    [3_600_000, '1:00:00'],
    [3_725_000, '1:02:05'],
  ])('%s ms reads "%s"', (ms, text) => {
    expect(formatDuration(ms)).toBe(text);
  });
});
