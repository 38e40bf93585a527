// How mail sizes and times read.
import { currentLocale } from '../frame/i18n';

/** One decimal and " MB" from a megabyte, else whole kilobytes (at least 1) and " KB". */
export function mailSizeText(bytes: number): string {
  if (bytes >= 1_048_576) return `${(bytes / 1_048_576).toFixed(1)} MB`;
  return `${Math.max(1, Math.round(bytes / 1024))} KB`;
}

/** Short weekday, day, short month, hour and minute. */
export function mailWhenText(iso: string): string {
  return new Intl.DateTimeFormat(currentLocale(), { weekday: 'short', day: 'numeric', month: 'short', hour: '2-digit', minute: '2-digit' }).format(new Date(iso));
}

/** The mailbox a provider stands for, as the user knows it. */
export function mailProviderName(provider: string): string {
  return provider === 'google' ? 'Gmail' : 'Outlook';
}
