// The moments offered for sending later and for reminders, and how they read.
import { currentLocale, translate } from '../i18n';

const HOUR = 3_600_000;
const FIVE_MINUTES = 300_000;
const DAY = 86_400_000;

/** Today's local date plus `days`, at hour:minute. */
export function dayAt(days: number, hour: number, minute = 0, now = new Date()): Date {
  return new Date(now.getFullYear(), now.getMonth(), now.getDate() + days, hour, minute, 0, 0);
}

const midnight = (d: Date) => new Date(d.getFullYear(), d.getMonth(), d.getDate()).getTime();

export function formatSendTime(iso: string, now = new Date()): string {
  const at = new Date(iso);
  const locale = currentLocale();
  const time = at.toLocaleTimeString(locale, { hour: 'numeric', minute: '2-digit' });
  const d = Math.round((midnight(at) - midnight(now)) / DAY);
  if (d === 0) return translate('sched.todayAt', { time });
  if (d === 1) return translate('sched.tomorrowAt', { time });
  const day = at.toLocaleDateString(locale, { weekday: 'short', day: 'numeric', month: 'short' });
  return translate('sched.dayAt', { day, time });
}

export interface SendPreset {
  label: string;
  at: Date;
}

export function schedulePresets(now = new Date()): SendPreset[] {
  const presets: SendPreset[] = [{ label: translate('sched.inHour'), at: new Date(Math.ceil((now.getTime() + HOUR) / FIVE_MINUTES) * FIVE_MINUTES) }];
  if (now.getHours() < 16) presets.push({ label: translate('sched.thisAfternoon'), at: dayAt(0, 18, 0, now) });
  presets.push({ label: translate('sched.tomorrowMorning'), at: dayAt(1, 8, 0, now) });
  const ahead = (1 - now.getDay() + 7) % 7 || 7;
  // On Sunday that Monday is tomorrow morning again.
  if (ahead > 1) presets.push({ label: translate('sched.monday'), at: dayAt(ahead, 8, 0, now) });
  return presets;
}

export interface WhenPreset {
  key: '20m' | '1h' | '3h' | 'tomorrow' | 'monday';
  label: string;
  date: Date;
}

export function whenPresets(now = new Date()): WhenPreset[] {
  const t = now.getTime();
  const monday = (8 - now.getDay()) % 7 || 7;
  const list: [WhenPreset['key'], Date][] = [
    ['20m', new Date(t + 1_200_000)],
    ['1h', new Date(t + HOUR)],
    ['3h', new Date(t + 3 * HOUR)],
    ['tomorrow', dayAt(1, 9, 0, now)],
    ['monday', dayAt(monday, 9, 0, now)],
  ];
  return list.map(([key, date]) => ({ key, label: translate(`when.${key}`), date }));
}

export function formatWhen(date: Date): string {
  return date.toLocaleString(currentLocale(), { weekday: 'short', day: 'numeric', month: 'short', hour: '2-digit', minute: '2-digit' });
}

export function formatWeekdayTime(date: Date): string {
  return date.toLocaleString(currentLocale(), { weekday: 'short', hour: '2-digit', minute: '2-digit' });
}
