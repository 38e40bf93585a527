import { currentLocale, translate } from '../i18n';

function sameDay(a: Date, b: Date): boolean {
  return a.getFullYear() === b.getFullYear() && a.getMonth() === b.getMonth() && a.getDate() === b.getDate();
}

/** A list's short time: the hour today, else day and month. */
export function formatListTime(iso: string | null | undefined, now = new Date()): string {
  if (!iso) return '';
  const at = new Date(iso);
  if (Number.isNaN(at.getTime())) return '';
  if (sameDay(at, now)) {
    return new Intl.DateTimeFormat(currentLocale(), { hour: '2-digit', minute: '2-digit' }).format(at);
  }
  return new Intl.DateTimeFormat(currentLocale(), { day: 'numeric', month: 'short' }).format(at);
}

/** The day separators of a conversation: today, yesterday, else the long date. */
export function formatDayLabel(iso: string, now = new Date()): string {
  const at = new Date(iso);
  if (sameDay(at, now)) return translate('day.today');
  const yesterday = new Date(now.getFullYear(), now.getMonth(), now.getDate() - 1);
  if (sameDay(at, yesterday)) return translate('day.yesterday');
  return new Intl.DateTimeFormat(currentLocale(), { weekday: 'long', day: 'numeric', month: 'long' }).format(at);
}
