import { currentLocale, translate } from '../i18n';

function sameDay(a: Date, b: Date): boolean {
  return a.getFullYear() === b.getFullYear() && a.getMonth() === b.getMonth() && a.getDate() === b.getDate();
}

// Lists format thousands of times at each change; a formatter is costly to make and cheap to reuse.
const listFormats = new Map<string, Intl.DateTimeFormat>();

function listFormat(locale: string, today: boolean): Intl.DateTimeFormat {
  const key = `${locale} ${today}`;
  let format = listFormats.get(key);
  if (!format) {
    format = new Intl.DateTimeFormat(locale, today ? { hour: '2-digit', minute: '2-digit' } : { day: 'numeric', month: 'short' });
    listFormats.set(key, format);
  }
  return format;
}

/** A list's short time: the hour today, else day and month. */
export function formatListTime(iso: string | null | undefined, now = new Date()): string {
  if (!iso) return '';
  const at = new Date(iso);
  if (Number.isNaN(at.getTime())) return '';
  return listFormat(currentLocale(), sameDay(at, now)).format(at);
}

/** Day and month, short, in the user's language. */
export function formatShortDate(at: Date): string {
  return listFormat(currentLocale(), false).format(at);
}

/** The day separators of a conversation: today, yesterday, else the long date. */
export function formatDayLabel(iso: string, now = new Date()): string {
  const at = new Date(iso);
  if (sameDay(at, now)) return translate('day.today');
  const yesterday = new Date(now.getFullYear(), now.getMonth(), now.getDate() - 1);
  if (sameDay(at, yesterday)) return translate('day.yesterday');
  return dayFormat(currentLocale()).format(at);
}

// The view draws a separator per day on screen at each render: one formatter per language serves them.
const dayFormats = new Map<string, Intl.DateTimeFormat>();

function dayFormat(locale: string): Intl.DateTimeFormat {
  let format = dayFormats.get(locale);
  if (!format) {
    format = new Intl.DateTimeFormat(locale, { weekday: 'long', day: 'numeric', month: 'long' });
    dayFormats.set(locale, format);
  }
  return format;
}
