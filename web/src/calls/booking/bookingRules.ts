// The booking page editor's pure rules: slugs from titles, the hours an existing page opens with, and
// the hours the service is sent.
import type { BookingPageBody } from '../../core/store/callRequests';
import { currentLocale } from '../../frame/i18n';

/** What the editor needs of a page it edits. */
export type EditedPage = BookingPageBody & { id: string };

const SLUG_MAX = 40;
export const SLUG_PATTERN = /^[a-z0-9][a-z0-9-]{1,38}[a-z0-9]$/;

/** Lower case without accents; every other run of characters one "-", none at the ends; 40 at most. */
export function slugFromTitle(title: string): string {
  return title
    .toLowerCase()
    .normalize('NFD')
    .replace(/[\u0300-\u036f]/g, '')
    .replace(/[^a-z0-9]+/g, '-')
    .replace(/^-+|-+$/g, '')
    .slice(0, SLUG_MAX);
}

/** Monday first, as the editor shows the days; values are the service's weekday keys (0 is Sunday). */
export const WEEK_ORDER = [1, 2, 3, 4, 5, 6, 0] as const;

export function weekdayName(day: number): string {
  // 7 January 2024 was a Sunday.
  return new Intl.DateTimeFormat(currentLocale(), { weekday: 'short', timeZone: 'UTC' }).format(Date.UTC(2024, 0, 7 + day));
}

/** The first weekday (Sunday first) with ranges gives the hours: its first start and its last end. */
export function initialSchedule(hours: BookingPageBody['hours'] | undefined): { days: number[]; start: string; end: string } {
  if (!hours) return { days: [1, 2, 3, 4, 5], start: '09:00', end: '17:00' };
  const days = [0, 1, 2, 3, 4, 5, 6].filter((d) => (hours[String(d)] ?? []).length > 0);
  const first = days.length > 0 ? hours[String(days[0])]! : null;
  return { days, start: first ? first[0]![0] : '09:00', end: first ? first[first.length - 1]![1] : '17:00' };
}

export function hoursOf(days: readonly number[], start: string, end: string): BookingPageBody['hours'] {
  return Object.fromEntries([...days].sort((a, b) => a - b).map((d) => [String(d), [[start, end]] as [string, string][]]));
}
