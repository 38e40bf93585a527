import { describe, expect, it } from 'vitest';
import { unreadAfter } from './unread';

describe('unreadAfter', () => {
  it.each([
    ['seen-ahead messages after the marker are not unread', [15, 16, 25], 20, 10, 0, 8],
    ['history start above the marker', [], 35, 10, 30, 5],
    ['a marker at the end', [], 20, 20, 0, 0],
    ['never below zero', [], 5, 9, 0, 0],
  ])('%s', (_label, seen, last, marker, from, expected) => {
    expect(unreadAfter(new Set(seen), last, marker, from)).toBe(expected);
  });
});
