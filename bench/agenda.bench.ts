// The calendar's layout of a whole view: a week of 300 meetings, 40 of them overlapping on one day,
// through every day's segments, the hour window and the side-by-side columns (target 16 ms per
// layout, that is hz of at least 62.5); and the 42 cells of a month holding the same meetings.
// Paint in chromium: bench/agenda.mjs.
import { bench, describe } from 'vitest';
import type { CalendarEvent } from '../web/src/core/entities';
import { eventSegmentsOfDay, hourWindow, layoutDayColumn, viewRange } from '../web/src/calls/agenda/agendaLayout';

const MONDAY = new Date(2026, 11, 14);

function weekOfMeetings(): CalendarEvent[] {
  const events: CalendarEvent[] = [];
  const at = (day: number, minute: number) => new Date(2026, 11, 14 + day, 0, minute).toISOString();
  // 40 on Wednesday, all within 09:00 to 12:00, so they overlap in one cluster.
  for (let i = 0; i < 40; i++) events.push({ id: `w${i}`, conversationId: `c${i % 6}`, title: `Reunión ${i}`, startsAt: at(2, 540 + (i % 12) * 15), endsAt: at(2, 600 + (i % 12) * 15) });
  // 260 spread over the week, a quarter of an hour to an hour and a half each.
  for (let i = 0; i < 260; i++) {
    const day = i % 7;
    const start = 420 + ((i * 37) % 780);
    events.push({ id: `s${i}`, conversationId: `c${i % 6}`, title: `Seguimiento ${i}`, startsAt: at(day, start), endsAt: at(day, start + 15 + ((i * 11) % 75)) });
  }
  return events;
}

const events = weekOfMeetings();

describe('agenda layout', () => {
  bench('week of 300 meetings (40 overlapping on one day)', () => {
    const { days } = viewRange('week', MONDAY);
    const hours = hourWindow(days, events);
    for (const day of days) layoutDayColumn(events, day, hours.start);
  });

  bench('month of 42 cells', () => {
    const { days } = viewRange('month', MONDAY);
    for (const day of days) eventSegmentsOfDay(events, day);
  });
});
