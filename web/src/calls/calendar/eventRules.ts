// The calendar's pure rules: conversation colours, the all-day test, wall-clock arithmetic in a named
// zone through the browser's own zone data, and the date and time texts of events.
import type { CalendarEvent } from '../../core/entities';
import { currentLocale, translate } from '../../frame/i18n';
import { twoDigits } from '../../core/calendarKeys';

const COLOR_COUNT = 10;

/** The same on every device: the id's UTF-16 units folded as unsigned 32-bit (h × 31 + c). */
export function groupColorIndex(conversationId: string): number {
  let h = 0;
  for (let i = 0; i < conversationId.length; i++) h = (Math.imul(h, 31) + conversationId.charCodeAt(i)) >>> 0;
  return h % COLOR_COUNT;
}

/** Style variables, so that the colours follow the theme. */
export function eventColors(conversationId: string): { bg: string; fg: string } {
  const n = groupColorIndex(conversationId);
  return { bg: `var(--gc-${n}-bg)`, fg: `var(--gc-${n}-fg)` };
}

const ALL_DAY_MIN_MS = 86_340_000;

/** In the device's local time: from 00:00 for at least 23 h 59 min, ending at 23:59 or later, or at 00:00. */
export function isAllDaySpan(startsAt: string, endsAt: string): boolean {
  const start = new Date(startsAt);
  const end = new Date(endsAt);
  if (start.getHours() !== 0 || start.getMinutes() !== 0) return false;
  if (end.getTime() - start.getTime() < ALL_DAY_MIN_MS) return false;
  return (end.getHours() === 23 && end.getMinutes() >= 59) || (end.getHours() === 0 && end.getMinutes() === 0);
}

export const isAllDayEvent = (event: Pick<CalendarEvent, 'startsAt' | 'endsAt'>) => isAllDaySpan(event.startsAt, event.endsAt);

const FALLBACK_ZONE = 'America/Bogota';
let deviceZoneRead: string | null = null;

/** Read once: the browser's resolved zone. */
export function deviceZone(): string {
  deviceZoneRead ??= Intl.DateTimeFormat().resolvedOptions().timeZone || FALLBACK_ZONE;
  return deviceZoneRead;
}

const CHOICES = [
  'America/Bogota', 'America/Mexico_City', 'America/Lima', 'America/Santiago', 'America/Argentina/Buenos_Aires',
  'America/Sao_Paulo', 'America/New_York', 'America/Los_Angeles', 'Europe/Madrid', 'UTC',
];

export function timeZoneChoices(): { zone: string; label: string }[] {
  return [...new Set([deviceZone(), ...CHOICES])].map((zone) => ({ zone, label: zone.replace(/_/g, ' ') }));
}

const partFormats = new Map<string, Intl.DateTimeFormat>();

function zoneFormat(zone: string): Intl.DateTimeFormat {
  let format = partFormats.get(zone);
  if (!format) {
    format = new Intl.DateTimeFormat('en-US', {
      timeZone: zone, hourCycle: 'h23', year: 'numeric', month: '2-digit', day: '2-digit', hour: '2-digit', minute: '2-digit', second: '2-digit',
    });
    partFormats.set(zone, format);
  }
  return format;
}

function wallClock(zone: string, instant: number): Record<string, number> {
  const parts: Record<string, number> = {};
  for (const part of zoneFormat(zone).formatToParts(instant)) if (part.type !== 'literal') parts[part.type] = Number(part.value);
  return parts;
}

/** The zone's wall clock at the instant read as UTC, minus the instant. */
export function zoneOffsetMs(zone: string, instant: number): number {
  const p = wallClock(zone, instant);
  const asUtc = Date.UTC(p.year!, p.month! - 1, p.day!, p.hour!, p.minute!, p.second!);
  return asUtc - (instant - (((instant % 1000) + 1000) % 1000));
}

/**
 * The instant of a wall-clock date and time in a zone. The second pass takes the offset at the first
 * guess, so a time near a daylight-saving change lands on the right side of it.
 */
export function zonedDateTime(date: string, time: string, zone: string): Date {
  const wall = Date.parse(`${date}T${time}:00Z`);
  const guess = wall - zoneOffsetMs(zone, wall);
  return new Date(wall - zoneOffsetMs(zone, guess));
}

export function zonedParts(zone: string, instant: Date | string | number): { date: string; time: string } {
  const p = wallClock(zone, new Date(instant).getTime());
  return { date: `${p.year}-${twoDigits(p.month!)}-${twoDigits(p.day!)}`, time: `${twoDigits(p.hour!)}:${twoDigits(p.minute!)}` };
}

/** Hour and minute, two digits each, in the current locale; optionally in a given zone. */
export function eventTime(iso: string, zone?: string): string {
  return new Intl.DateTimeFormat(currentLocale(), { hour: '2-digit', minute: '2-digit', ...(zone ? { timeZone: zone } : {}) }).format(new Date(iso));
}

/** A list's label of the event: all day, else its start time. */
export function eventTimeLabel(event: Pick<CalendarEvent, 'startsAt' | 'endsAt'>): string {
  return isAllDayEvent(event) ? translate('cal.allDay') : eventTime(event.startsAt);
}

const upperFirst = (text: string) => text.charAt(0).toUpperCase() + text.slice(1);

/** Weekday, day and month written out. */
export function longDay(iso: string): string {
  return upperFirst(new Intl.DateTimeFormat(currentLocale(), { weekday: 'long', day: 'numeric', month: 'long' }).format(new Date(iso)));
}

export function shortDay(iso: string): string {
  return new Intl.DateTimeFormat(currentLocale(), { weekday: 'short', day: 'numeric', month: 'short' }).format(new Date(iso));
}

export function eventWhenText(event: Pick<CalendarEvent, 'startsAt' | 'endsAt'>): string {
  return `${longDay(event.startsAt)} · ${eventTime(event.startsAt)}–${eventTime(event.endsAt)}`;
}

/** A location the user can open: http or https, any case, after trimming. */
export function isWebAddress(location: string | null | undefined): boolean {
  return /^https?:\/\//i.test((location ?? '').trim());
}
