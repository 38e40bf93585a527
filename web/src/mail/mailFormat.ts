// Dates and sizes as the mail cards, the drawer and the pins write them, in the current locale.
import { currentLocale } from '../frame/i18n';

const sameDay = (a: Date, b: Date) => a.getFullYear() === b.getFullYear() && a.getMonth() === b.getMonth() && a.getDate() === b.getDate();

/** Today: the time; this year: day and short month; before: with the year. Nothing for no date. */
export function shortMailDate(iso: string | null | undefined, now = new Date()): string {
  if (!iso) return '';
  const date = new Date(iso);
  if (Number.isNaN(date.getTime())) return '';
  if (sameDay(date, now)) return date.toLocaleTimeString(currentLocale(), { hour: 'numeric', minute: '2-digit' });
  const options: Intl.DateTimeFormatOptions = { day: 'numeric', month: 'short' };
  if (date.getFullYear() !== now.getFullYear()) options.year = 'numeric';
  return date.toLocaleDateString(currentLocale(), options);
}

/** Short weekday, day, short month, hour and minute: when a scheduled reply goes. */
export function mailWhenText(iso: string): string {
  return new Date(iso).toLocaleString(currentLocale(), { weekday: 'short', day: 'numeric', month: 'short', hour: 'numeric', minute: '2-digit' });
}

/** One decimal and " MB" from 1 MiB, else whole kilobytes (at least 1). */
export function mailSizeText(bytes: number | undefined): string {
  const size = bytes ?? 0;
  if (size >= 1_048_576) return `${(size / 1_048_576).toFixed(1)} MB`;
  return `${Math.max(1, Math.round(size / 1024))} KB`;
}
