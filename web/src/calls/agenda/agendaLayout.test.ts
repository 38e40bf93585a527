import { describe, expect, it } from 'vitest';
import type { CalendarEvent } from '../../core/entities';
import { eventSegmentsOfDay, hourWindow, layoutDayColumn, parseHidden, parseView, viewRange } from './agendaLayout';

const JAN5 = new Date(2026, 0, 5); // a Monday
const at = (day: number, hour: number, minute = 0) => new Date(2026, 0, day, hour, minute).toISOString();
const ev = (id: string, startsAt: string, endsAt: string): CalendarEvent => ({ id, conversationId: 'g1', title: id, startsAt, endsAt });

describe('layoutDayColumn', () => {
  const place = (events: CalendarEvent[]) =>
    layoutDayColumn(events, JAN5, 7).map((i) => ({ id: i.event.id, top: i.top, height: i.height, column: i.column, columns: i.columns, compact: i.compact }));

  it.each([
    {
      name: 'three meetings chained by overlap form one cluster of two columns',
      events: [ev('a', at(5, 9), at(5, 10)), ev('b', at(5, 9, 30), at(5, 10, 30)), ev('c', at(5, 10), at(5, 10, 15))],
      want: [
        { id: 'a', top: 96, height: 46, column: 0, columns: 2, compact: false },
        { id: 'b', top: 120, height: 46, column: 1, columns: 2, compact: false },
        { id: 'c', top: 144, height: 28, column: 0, columns: 2, compact: true },
      ],
    },
    {
      name: 'a five-minute meeting is drawn 28 px high and pushes one ten minutes later aside',
      events: [ev('a', at(5, 9), at(5, 9, 5)), ev('b', at(5, 9, 10), at(5, 10))],
      want: [
        { id: 'a', top: 96, height: 28, column: 0, columns: 2, compact: true },
        { id: 'b', top: 104, height: 38, column: 1, columns: 2, compact: true },
      ],
    },
    {
      name: 'a meeting starting where the last box ends opens a new cluster',
      events: [ev('a', at(5, 9), at(5, 10)), ev('b', at(5, 9), at(5, 9, 30)), ev('c', at(5, 10), at(5, 11))],
      want: [
        { id: 'a', top: 96, height: 46, column: 0, columns: 2, compact: false },
        { id: 'b', top: 96, height: 28, column: 1, columns: 2, compact: true },
        { id: 'c', top: 144, height: 46, column: 0, columns: 1, compact: false },
      ],
    },
  ])('$name', ({ events, want }) => {
    expect(place(events)).toEqual(want);
  });

  it('ends the first box of a cluster 2 px above the box that reuses its column', () => {
    const [a, , c] = layoutDayColumn([ev('a', at(5, 9), at(5, 10)), ev('b', at(5, 9, 30), at(5, 10, 30)), ev('c', at(5, 10), at(5, 10, 15))], JAN5, 7);
    expect(c!.top - (a!.top + a!.height)).toBe(2);
  });
});

describe('eventSegmentsOfDay and hourWindow', () => {
  const night = ev('n', at(5, 22), at(6, 2));

  it('shows a meeting across midnight on both days, each clipped to its day', () => {
    const [first] = eventSegmentsOfDay([night], JAN5);
    const [second] = eventSegmentsOfDay([night], new Date(2026, 0, 6));
    expect(first).toMatchObject({ startMinute: 1320, endMinute: 1440, continuesBefore: false, continuesAfter: true });
    expect(second).toMatchObject({ startMinute: 0, endMinute: 120, continuesBefore: true, continuesAfter: false });
    expect(eventSegmentsOfDay([night], new Date(2026, 0, 7))).toEqual([]);
  });

  it('drops events without a valid span and sorts by start, then longer first, then id', () => {
    const events = [ev('z', at(5, 9), at(5, 10)), ev('bad', 'nope', at(5, 10)), ev('back', at(5, 10), at(5, 9)), ev('y', at(5, 9), at(5, 10)), ev('long', at(5, 9), at(5, 12)), ev('early', at(5, 8), at(5, 8, 30))];
    expect(eventSegmentsOfDay(events, JAN5).map((s) => s.event.id)).toEqual(['early', 'long', 'y', 'z']);
  });

  it('widens the hour window over timed meetings only', () => {
    const week = viewRange('week', JAN5).days;
    expect(hourWindow(week, [])).toEqual({ start: 7, end: 21 });
    expect(hourWindow(week, [night])).toEqual({ start: 0, end: 24 });
    expect(hourWindow(week, [ev('late', at(7, 6, 30), at(7, 21, 10))])).toEqual({ start: 6, end: 22 });
    expect(hourWindow(week, [ev('allday', at(8, 0), at(9, 0))])).toEqual({ start: 7, end: 21 });
  });
});

describe('viewRange', () => {
  it.each([
    { view: 'day' as const, anchor: new Date(2026, 0, 7, 15), first: new Date(2026, 0, 7), count: 1 },
    { view: 'week' as const, anchor: new Date(2026, 0, 11, 23), first: JAN5, count: 7 },
    { view: 'month' as const, anchor: new Date(2026, 5, 20), first: new Date(2026, 5, 1), count: 42 }, // June 2026 begins on a Monday
    { view: 'month' as const, anchor: new Date(2026, 0, 20), first: new Date(2025, 11, 29), count: 42 },
  ])('$view of $anchor', ({ view, anchor, first, count }) => {
    const range = viewRange(view, anchor);
    expect(range.from).toEqual(first);
    expect(range.days).toHaveLength(count);
    expect(range.days[0]).toEqual(first);
    const after = new Date(range.days[count - 1]!);
    after.setDate(after.getDate() + 1);
    expect(range.to).toEqual(after);
  });

  it('reads stored values, falling back to the week and an empty hidden list', () => {
    expect([parseView('day'), parseView('month'), parseView('year'), parseView(null)]).toEqual(['day', 'month', 'week', 'week']);
    expect([parseHidden('["g1",2,"g2"]'), parseHidden('{"a":1}'), parseHidden('not json'), parseHidden(null)]).toEqual([['g1', 'g2'], [], [], []]);
  });
});
