// Quiet time: do-not-disturb, silent availability or sleep hours. Notices that interrupt (new messages,
// task-inbox items, ringing calls) are held back while it lasts.
import type { Bootstrap } from './entities';
import { twoDigits } from '../core/calendarKeys';

/** A time that does not parse counts as past. */
function isFuture(time: string | null | undefined, now: number): boolean {
  if (!time) return false;
  const at = Date.parse(time);
  return Number.isFinite(at) && at > now;
}

/** "HH:MM" of the instant in the zone, or null when the zone is not valid. */
function clockIn(zone: string, now: number): string | null {
  try {
    const parts = new Intl.DateTimeFormat('en-GB', { timeZone: zone, hour: '2-digit', minute: '2-digit', hourCycle: 'h23' })
      .formatToParts(new Date(now));
    const hour = parts.find((p) => p.type === 'hour')?.value;
    const minute = parts.find((p) => p.type === 'minute')?.value;
    return hour && minute ? `${twoDigits(hour)}:${twoDigits(minute)}` : null;
  } catch {
    return null;
  }
}

export function isQuietTime(state: { data: Bootstrap | null }, now = Date.now()): boolean {
  const me = state.data?.me;
  if (!me) return false;
  if (isFuture(me.dndUntil, now)) return true;
  const availability = me.availability;
  if (availability?.silent && (!availability.until || isFuture(availability.until, now))) return true;
  const sleep = me.sleep;
  if (!sleep?.on) return false;
  const clock = clockIn(sleep.tz, now);
  if (clock === null) return false;
  const { start, end } = sleep;
  if (start < end) return start <= clock && clock < end;
  if (start > end) return clock >= start || clock < end;
  return false;
}
