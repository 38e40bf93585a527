// Mute and do-not-disturb ends: an ISO time that is set and lies ahead.
import { useEffect, useState } from 'react';
import { useMinuteClock } from '../../frame/kit/minuteClock';

const FOREVER_MS = 31_622_400_000;

export function isUntilActive(time: string | null | undefined, now = Date.now()): boolean {
  if (!time) return false;
  const at = Date.parse(time);
  return Number.isFinite(at) && at > now;
}

/** More than 366 days ahead: the usual "for ever" is 9999-12-31. */
export function isUntilForever(time: string | null | undefined, now = Date.now()): boolean {
  if (!time) return false;
  const at = Date.parse(time);
  return Number.isFinite(at) && at - now > FOREVER_MS;
}

/** The value that keeps a mute or do-not-disturb on until the user ends it. */
export const untilForever = '9999-12-31T00:00:00Z';

/** The next calendar day at 08:00 local time. */
export function tomorrowAtEight(now = new Date()): Date {
  return new Date(now.getFullYear(), now.getMonth(), now.getDate() + 1, 8, 0, 0, 0);
}

function sameDay(a: Date, b: Date): boolean {
  return a.getFullYear() === b.getFullYear() && a.getMonth() === b.getMonth() && a.getDate() === b.getDate();
}

/** When an until value ends, for a hint or a status line; null for "for ever" and for no value. */
export function untilText(time: string | null | undefined, locale: string, now = new Date()): string | null {
  if (!time || isUntilForever(time, now.getTime())) return null;
  const end = new Date(time);
  if (!Number.isFinite(end.getTime())) return null;
  const options: Intl.DateTimeFormatOptions = sameDay(end, now)
    ? { hour: 'numeric', minute: '2-digit' }
    : { weekday: 'short', day: 'numeric', hour: 'numeric', minute: '2-digit' };
  // No-break spaces keep "8:00 a. m." on one line inside narrow menu hints.
  return new Intl.DateTimeFormat(locale, options).format(end).replace(/\s/g, '\u00a0');
}

// setTimeout runs a longer delay at once instead of late.
const LONGEST_TIMER = 2_147_483_647;

/** Re-renders once when an until value ends (a quarter second after, so the value reads as past). */
export function useRerenderAt(time: string | null | undefined): void {
  const [, setTick] = useState(0);
  useEffect(() => {
    const now = Date.now();
    if (!isUntilActive(time, now) || isUntilForever(time, now)) return;
    const delay = Date.parse(time ?? '') - now + 250;
    if (delay > LONGEST_TIMER) return;
    const timer = setTimeout(() => setTick((n) => n + 1), delay);
    return () => clearTimeout(timer);
  }, [time]);
}

/** Re-renders once a minute, with every other minute reader of the page. */
export function useMinuteTick(): number {
  return useMinuteClock();
}
