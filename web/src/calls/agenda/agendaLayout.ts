// The calendar screen's pure rules: the days of a view, the part of each event that falls on a day,
// the hours the time grid shows, and side-by-side columns for meetings whose drawn boxes overlap.
import type { CalendarEvent } from '../../core/entities';
import { isAllDayEvent } from '../calendar/eventRules';
import { twoDigits } from '../../core/calendarKeys';

export type CalendarView = 'day' | 'week' | 'month';

export const HOUR_HEIGHT = 48;
export const DAY_COLUMN_WIDTH = 160;
export const HOUR_LABEL_WIDTH = 56;
const MIN_BOX = 28;
const COMPACT_BELOW = 44;
const DAY_MINUTES = 1440;
const MINUTE_MS = 60_000;

export interface DaySegment {
  event: CalendarEvent;
  startsAt: Date;
  endsAt: Date;
  startMinute: number;
  endMinute: number;
  continuesBefore: boolean;
  continuesAfter: boolean;
}

export interface LayoutItem extends DaySegment {
  top: number;
  height: number;
  compact: boolean;
  column: number;
  columns: number;
}

export function midnightOf(at: Date): Date {
  const day = new Date(at);
  day.setHours(0, 0, 0, 0);
  return day;
}

/** Calendar days, not 24-hour steps, so a daylight-saving change keeps every day on its midnight. */
export function addDays(day: Date, n: number): Date {
  const next = new Date(day);
  next.setDate(next.getDate() + n);
  return next;
}

const dayList = (first: Date, count: number) => Array.from({ length: count }, (_, i) => addDays(first, i));

/** Weeks begin on Monday; a month is always six weeks from the Monday on or before its first day. */
export function viewRange(view: CalendarView, anchor: Date): { from: Date; to: Date; days: Date[] } {
  const day = midnightOf(anchor);
  let first: Date;
  let count: number;
  if (view === 'day') {
    first = day;
    count = 1;
  } else if (view === 'week') {
    first = addDays(day, -((day.getDay() + 6) % 7));
    count = 7;
  } else {
    const firstOfMonth = new Date(day.getFullYear(), day.getMonth(), 1);
    first = addDays(firstOfMonth, -((firstOfMonth.getDay() + 6) % 7));
    count = 42;
  }
  const days = dayList(first, count);
  return { from: first, to: addDays(first, count), days };
}

/** Where the anchor goes with the toolbar's arrows. */
export function movedAnchor(view: CalendarView, anchor: Date, step: 1 | -1): Date {
  if (view === 'day') return addDays(anchor, step);
  if (view === 'week') return addDays(anchor, 7 * step);
  return new Date(anchor.getFullYear(), anchor.getMonth() + step, 1);
}

export function eventSegmentsOfDay(events: readonly CalendarEvent[], day: Date): DaySegment[] {
  const dayStart = midnightOf(day).getTime();
  const dayEnd = addDays(midnightOf(day), 1).getTime();
  const segments: DaySegment[] = [];
  for (const event of events) {
    const start = Date.parse(event.startsAt);
    const end = Date.parse(event.endsAt);
    if (!Number.isFinite(start) || !Number.isFinite(end) || end <= start || start >= dayEnd || end <= dayStart) continue;
    const clippedStart = Math.max(start, dayStart);
    const clippedEnd = Math.min(end, dayEnd);
    const startMinute = start < dayStart ? 0 : (clippedStart - dayStart) / MINUTE_MS;
    let endMinute = end > dayEnd ? DAY_MINUTES : (clippedEnd - dayStart) / MINUTE_MS;
    if (endMinute <= startMinute) endMinute = Math.min(DAY_MINUTES, startMinute + (clippedEnd - clippedStart) / MINUTE_MS);
    segments.push({
      event,
      startsAt: new Date(clippedStart),
      endsAt: new Date(clippedEnd),
      startMinute,
      endMinute,
      continuesBefore: start < dayStart,
      continuesAfter: end > dayEnd,
    });
  }
  return segments.sort(
    (a, b) => a.startMinute - b.startMinute || b.endMinute - a.endMinute || (a.event.id < b.event.id ? -1 : a.event.id > b.event.id ? 1 : 0),
  );
}

export const timedEvents = (events: readonly CalendarEvent[]) => events.filter((e) => !isAllDayEvent(e));

/** 07:00 to 21:00, widened to hold every timed meeting of the shown days. */
export function hourWindow(days: readonly Date[], events: readonly CalendarEvent[]): { start: number; end: number } {
  let start = 7;
  let end = 21;
  const timed = timedEvents(events);
  for (const day of days) {
    for (const segment of eventSegmentsOfDay(timed, day)) {
      start = Math.min(start, Math.floor(segment.startMinute / 60));
      end = Math.max(end, Math.min(24, Math.ceil(segment.endMinute / 60)));
    }
  }
  return { start, end };
}

/**
 * Boxes of one day. Overlap is judged on the drawn boxes, after the minimum height, so short meetings
 * that touch on screen still go side by side.
 */
export function layoutDayColumn(events: readonly CalendarEvent[], day: Date, startHour: number, hourHeight = HOUR_HEIGHT): LayoutItem[] {
  const items: LayoutItem[] = eventSegmentsOfDay(events, day).map((segment) => {
    const height = Math.max(MIN_BOX, ((segment.endMinute - segment.startMinute) * hourHeight) / 60 - 2);
    const top = ((segment.startMinute - startHour * 60) * hourHeight) / 60;
    return { ...segment, top, height, compact: height < COMPACT_BELOW, column: 0, columns: 1 };
  });
  let cluster: LayoutItem[] = [];
  let columnBottoms: number[] = [];
  let clusterBottom = -Infinity;
  const close = () => {
    for (const item of cluster) item.columns = columnBottoms.length;
    cluster = [];
    columnBottoms = [];
  };
  for (const item of items) {
    if (cluster.length > 0 && item.top >= clusterBottom) close();
    if (cluster.length === 0) clusterBottom = -Infinity;
    const bottom = item.top + item.height;
    let column = columnBottoms.findIndex((b) => b <= item.top);
    if (column === -1) column = columnBottoms.push(bottom) - 1;
    else columnBottoms[column] = bottom;
    item.column = column;
    cluster.push(item);
    clusterBottom = Math.max(clusterBottom, bottom);
  }
  close();
  return items;
}

/** Two-digit 24-hour time of a minute of the day; the day's end is "24:00". */
export function minuteText(minute: number): string {
  const whole = Math.floor(minute);
  return `${twoDigits(Math.floor(whole / 60))}:${twoDigits(whole % 60)}`;
}

export const VIEW_KEY = 'tolmur:calView';
export const HIDDEN_KEY = 'tolmur.agenda.hidden';

export function parseView(stored: string | null): CalendarView {
  return stored === 'day' || stored === 'month' ? stored : 'week';
}

export function parseHidden(stored: string | null): string[] {
  try {
    const value: unknown = JSON.parse(stored ?? '[]');
    return Array.isArray(value) ? value.filter((id): id is string => typeof id === 'string') : [];
  } catch {
    return [];
  }
}
