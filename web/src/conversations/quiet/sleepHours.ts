// Rest hours: the nightly window in its own time zone, as text, and the device's zone they follow.
import type { SleepHours } from '../../core/entities';
import { currentLocale, translate } from '../../frame/i18n';

const FALLBACK_ZONE = 'America/Bogota';
const DAY_MINUTES = 1440;

export function deviceTimeZone(): string {
  try {
    return Intl.DateTimeFormat().resolvedOptions().timeZone || FALLBACK_ZONE;
  } catch {
    return FALLBACK_ZONE;
  }
}

/** "HH:MM" as minutes after midnight; null for anything else. */
export function minutesOfDay(hhmm: string): number | null {
  const m = /^(\d{1,2}):(\d{2})$/.exec(hhmm.trim());
  return m ? Number(m[1]) * 60 + Number(m[2]) : null;
}

const zoneClocks = new Map<string, Intl.DateTimeFormat | null>();

/** Minutes after midnight of now in a zone; a zone the browser does not know reads as the device's clock. */
export function minutesInZone(tz: string | null | undefined, now = new Date()): number {
  const key = tz ?? '';
  let clock = zoneClocks.get(key);
  if (clock === undefined) {
    try {
      clock = tz ? new Intl.DateTimeFormat('en-US', { timeZone: tz, hour: 'numeric', minute: 'numeric', hourCycle: 'h23' }) : null;
    } catch {
      clock = null;
    }
    zoneClocks.set(key, clock);
  }
  if (!clock) return now.getHours() * 60 + now.getMinutes();
  let hour = 0;
  let minute = 0;
  for (const part of clock.formatToParts(now)) {
    if (part.type === 'hour') hour = Number(part.value) % 24;
    else if (part.type === 'minute') minute = Number(part.value);
  }
  return hour * 60 + minute;
}

/** Whether the window runs now; a window switched off, or one that starts where it ends, never does. */
export function isInSleepWindow(sleep: SleepHours | null | undefined, now = new Date()): boolean {
  if (!sleep || sleep.on === false) return false;
  const start = minutesOfDay(sleep.start);
  const end = minutesOfDay(sleep.end);
  if (start === null || end === null || start === end) return false;
  const current = minutesInZone(sleep.tz, now);
  return start < end ? current >= start && current < end : current >= start || current < end;
}

/** When the window ends, on the minute. */
export function sleepEndsAt(sleep: SleepHours, now = new Date()): Date {
  const end = minutesOfDay(sleep.end) ?? 0;
  const n = (end - minutesInZone(sleep.tz, now) + DAY_MINUTES) % DAY_MINUTES || DAY_MINUTES;
  const at = new Date(now.getTime() + n * 60_000);
  at.setSeconds(0, 0);
  return at;
}

/** "HH:MM" as today's local time in the current locale. */
export function formatClock(hhmm: string, locale = currentLocale()): string {
  const minutes = minutesOfDay(hhmm);
  if (minutes === null) return hhmm;
  const at = new Date();
  at.setHours(Math.floor(minutes / 60), minutes % 60, 0, 0);
  return new Intl.DateTimeFormat(locale, { hour: 'numeric', minute: '2-digit' }).format(at);
}

export function sleepSummaryText(sleep: SleepHours | null | undefined): string | null {
  if (!sleep) return null;
  return sleep.on ? translate('sleep.summary', { from: formatClock(sleep.start), to: formatClock(sleep.end) }) : translate('sleep.off');
}
