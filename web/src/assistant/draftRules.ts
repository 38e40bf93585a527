// The rules of qx's meeting and mail drafts that need no screen: address lists, the proposed week,
import { localDateKey } from '../core/calendarKeys';
// the free-time search range and the confirmation question.

const DAY_MS = 86_400_000;
/** The longest free-time search: 31 days. */
export const LONGEST_SEARCH_MS = 31 * DAY_MS;
/** More guests than this are refused before booking. */
export const MOST_GUESTS = 20;
const USUAL_DURATIONS = [15, 30, 45, 60, 90, 120];

/** One "@" with something before it, a dotted domain after it, and no white space anywhere. */
export function isEmailAddress(text: string): boolean {
  return /^[^\s@]+@[^\s@]+\.[^\s@]+$/.test(text);
}

/**
 * The addresses of a typed list, split on commas, semicolons and white space, in the order typed and
 * without repeats; `foldCase` makes two spellings of one address one.
 */
export function splitAddresses(text: string, foldCase: boolean): string[] {
  const seen = new Set<string>();
  for (const part of text.split(/[,;\s]+/)) {
    const address = foldCase ? part.trim().toLowerCase() : part.trim();
    if (address) seen.add(address);
  }
  return [...seen];
}


/** The week proposed for a meeting: from the next Monday after today (a Monday gives the next one) to its Friday. */
export function proposedWeek(today: Date): { from: string; to: string } {
  const ahead = ((8 - today.getDay()) % 7) || 7;
  const monday = new Date(today.getFullYear(), today.getMonth(), today.getDate() + ahead);
  const friday = new Date(monday.getFullYear(), monday.getMonth(), monday.getDate() + 4);
  return { from: localDateKey(monday), to: localDateKey(friday) };
}

/** The durations offered: the usual ones and the current one, in ascending order. */
export function durationChoices(current: number): number[] {
  return [...new Set([...USUAL_DURATIONS, current])].sort((a, b) => a - b);
}

export type SearchRange = { from: string; to: string } | { error: 'hours' | 'range' };

/**
 * The free-time search's bounds: the from day at 00:00:00 and the to day at 23:59:59, local time.
 * Refused when the hours are not in order, a day does not parse, the end is not after the start, or
 * the range is longer than 31 days.
 */
export function searchRange(fromDay: string, toDay: string, startHour: number, endHour: number): SearchRange {
  if (endHour <= startHour) return { error: 'hours' };
  const from = new Date(`${fromDay}T00:00:00`);
  const to = new Date(`${toDay}T23:59:59`);
  const start = from.getTime();
  const end = to.getTime();
  if (!Number.isFinite(start) || !Number.isFinite(end) || end <= start || end - start > LONGEST_SEARCH_MS) return { error: 'range' };
  return { from: from.toISOString(), to: to.toISOString() };
}

/** A link as the meeting draft lists it: without its scheme and the two slashes, at most 40 characters. */
export function linkLabel(url: string): string {
  return url.replace(/^[a-z][a-z0-9+.-]*:\/\//i, '').slice(0, 40);
}

/** The browser zone, else UTC. */
export function browserZone(): string {
  try {
    return Intl.DateTimeFormat().resolvedOptions().timeZone || 'UTC';
  } catch {
    return 'UTC';
  }
}

/** What must be mended before a mail goes, or null: a missing part first, then the bad addresses. */
export function mailProblem(to: string[], cc: string[], subject: string, body: string): { missing: true } | { bad: string[] } | null {
  if (to.length === 0 || !subject.trim() || !body.trim()) return { missing: true };
  const bad = [...to, ...cc].filter((address) => !isEmailAddress(address));
  return bad.length > 0 ? { bad } : null;
}

/** The question the browser asks before a mail goes, in the language shown. */
export function sendQuestion(english: boolean, from: string | undefined, to: string[], cc: string[]): string {
  if (english) return `Send this email from ${from || 'your mailbox'} to ${to.join(', ')}${cc.length ? ` (cc: ${cc.join(', ')})` : ''}?`;
  return `¿Enviar este correo desde ${from || 'tu correo'} a ${to.join(', ')}${cc.length ? ` (copia: ${cc.join(', ')})` : ''}?`;
}
