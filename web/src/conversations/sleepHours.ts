// Rest hours as text, and the device's own time zone they follow.
import type { SleepHours } from '../core/entities';
import { currentLocale, translate } from '../frame/i18n';

const FALLBACK_ZONE = 'America/Bogota';

export function deviceTimeZone(): string {
  try {
    return Intl.DateTimeFormat().resolvedOptions().timeZone || FALLBACK_ZONE;
  } catch {
    return FALLBACK_ZONE;
  }
}

/** "HH:MM" as today's local time in the current locale. */
export function formatClock(hhmm: string, locale = currentLocale()): string {
  const m = /^(\d{1,2}):(\d{2})$/.exec(hhmm.trim());
  if (!m) return hhmm;
  const at = new Date();
  at.setHours(Number(m[1]), Number(m[2]), 0, 0);
  return new Intl.DateTimeFormat(locale, { hour: 'numeric', minute: '2-digit' }).format(at);
}

export function sleepSummaryText(sleep: SleepHours | null | undefined): string | null {
  if (!sleep) return null;
  return sleep.on ? translate('sleep.summary', { from: formatClock(sleep.start), to: formatClock(sleep.end) }) : translate('sleep.off');
}
