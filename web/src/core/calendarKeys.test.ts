import { describe, expect, it } from 'vitest';
import { localDateKey, localMinuteKey, localTimeKey, twoDigits } from './calendarKeys';

describe('calendar keys', () => {
  it.each([
    [0, '00'],
    [7, '07'],
    [12, '12'],
    [125, '125'],
    ['5', '05'],
  ])('twoDigits(%j) is %j', (n, text) => {
    expect(twoDigits(n)).toBe(text);
  });

  it.each([
    [new Date(2026, 11, 16, 23, 30), '2026-12-16', '23:30'],
    [new Date(2026, 0, 2, 0, 5), '2026-01-02', '00:05'],
    [new Date(2027, 1, 28, 9, 0), '2027-02-28', '09:00'],
  ])('%s is on the local calendar', (date, day, time) => {
    expect(localDateKey(date)).toBe(day);
    expect(localTimeKey(date)).toBe(time);
    expect(localMinuteKey(date)).toBe(`${day}T${time}`);
  });

  it('takes today when no day is given', () => {
    expect(localDateKey()).toBe(localDateKey(new Date()));
  });
});
