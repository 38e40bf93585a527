import { describe, expect, it } from 'vitest';
import { isMeetingLink } from '../meetingLink';
import { groupColorIndex, isAllDaySpan, isWebAddress, zonedDateTime, zonedParts, zoneOffsetMs } from './eventRules';

describe('conversation colours', () => {
  it.each([
    ['a', 7],
    ['ab', 5],
    ['conv-ops', 9],
    // Long enough to wrap past 2^32 many times: the fold is unsigned 32-bit.
    ['c-1f3b9a52-7d7e-4e21-9b0b-2d8c6c1e0f11', 1],
    // One code point, two UTF-16 units (its code point alone would give 2).
    ['😀', 9],
  ])('%s takes colour %i', (id, index) => {
    expect(groupColorIndex(id)).toBe(index);
  });
});

describe('the all-day rule, in local time', () => {
  const at = (day: number, hour: number, minute: number) => new Date(2025, 4, day, hour, minute).toISOString();
  it.each([
    ['00:00 to 23:59', at(10, 0, 0), at(10, 23, 59), true],
    ['00:00 to the next 00:00', at(10, 0, 0), at(11, 0, 0), true],
    ['two whole days', at(10, 0, 0), at(12, 0, 0), true],
    ['00:00 to 23:58', at(10, 0, 0), at(10, 23, 58), false],
    ['00:30 to the next 00:30', at(10, 0, 30), at(11, 0, 30), false],
    ['00:00 to 00:00 of the same day', at(10, 0, 0), at(10, 0, 0), false],
  ])('%s', (_name, start, end, allDay) => {
    expect(isAllDaySpan(start, end)).toBe(allDay);
  });
});

describe('wall clocks in a zone', () => {
  it.each([
    ['2025-06-01', '10:00', 'Europe/Madrid', '2025-06-01T08:00:00.000Z'],
    ['2025-01-15', '23:30', 'America/Bogota', '2025-01-16T04:30:00.000Z'],
    // Inside the spring jump (02:00 -> 03:00): one valid instant, 03:30 local.
    ['2025-03-30', '02:30', 'Europe/Madrid', '2025-03-30T01:30:00.000Z'],
    ['2025-03-30', '03:30', 'Europe/Madrid', '2025-03-30T01:30:00.000Z'],
    // Just before it, within the offset's width: a single pass would put it an hour early.
    ['2025-03-30', '01:59', 'Europe/Madrid', '2025-03-30T00:59:00.000Z'],
    ['2025-11-02', '12:00', 'America/New_York', '2025-11-02T17:00:00.000Z'],
  ])('%s %s in %s', (date, time, zone, iso) => {
    expect(zonedDateTime(date, time, zone).toISOString()).toBe(iso);
  });

  it('reads an instant back as the zone shows it, and knows the offset', () => {
    expect(zonedParts('Europe/Madrid', '2025-03-30T01:30:00.000Z')).toEqual({ date: '2025-03-30', time: '03:30' });
    expect(zonedParts('America/Bogota', '2025-01-16T04:30:00.000Z')).toEqual({ date: '2025-01-15', time: '23:30' });
    expect(zoneOffsetMs('Europe/Madrid', Date.parse('2025-07-01T12:00:00.500Z'))).toBe(7_200_000);
  });
});

describe('locations', () => {
  it.each([
    ['https://meet.google.com/abc-defg-hij', true, true],
    ['https://teams.microsoft.com/l/meetup-join/19%3a', true, true],
    ['https://teams.live.com/meet/9344', true, true],
    ['https://us02web.zoom.us/j/123', true, true],
    ['https://zoom.us/j/123', true, true],
    ['  HTTPS://meet.google.com/x ', true, true],
    ['http://meet.google.com/abc', true, false],
    ['https://meet.google.com.evil.test/abc', true, false],
    ['https://notzoom.us.evil.test/j/1', true, false],
    ['https://example.com/room', true, false],
    ['meet.google.com/x', false, false],
    ['Sala 3', false, false],
  ])('%s: web address %s, meeting link %s', (text, web, meeting) => {
    expect(isWebAddress(text)).toBe(web);
    expect(isMeetingLink(text)).toBe(meeting);
  });
});
