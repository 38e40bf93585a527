// Small texts of the mailbox: provider names, dates, sizes, addresses and highlighted search words.
import { Fragment } from 'react';
import { currentLocale } from '../frame/i18n';

export const providerNames: Record<string, string> = { google: 'Gmail', microsoft: 'Outlook', whatsapp: 'WhatsApp' };

export const providerName = (provider: string): string => providerNames[provider] ?? provider;

export interface MailAddress {
  name?: string | null;
  email?: string | null;
}

function validDate(date: string | null | undefined): Date | null {
  if (!date) return null;
  const value = new Date(date);
  return Number.isNaN(value.getTime()) ? null : value;
}

const sameDay = (a: Date, b: Date) => a.getFullYear() === b.getFullYear() && a.getMonth() === b.getMonth() && a.getDate() === b.getDate();

/** The time for today, else day and short month, with the year when it is not this one. */
export function shortMailDate(date: string | null | undefined, now = new Date(), locale: string = currentLocale()): string {
  const value = validDate(date);
  if (!value) return '';
  if (sameDay(value, now)) return value.toLocaleTimeString(locale, { hour: 'numeric', minute: '2-digit' });
  const year = value.getFullYear() === now.getFullYear() ? {} : { year: 'numeric' as const };
  return value.toLocaleDateString(locale, { day: 'numeric', month: 'short', ...year });
}

/** Short weekday, day, short month, hour and minute. */
export function mailWhenText(date: string | null | undefined, locale: string = currentLocale()): string {
  const value = validDate(date);
  if (!value) return '';
  return value.toLocaleString(locale, { weekday: 'short', day: 'numeric', month: 'short', hour: 'numeric', minute: '2-digit' });
}

export function addressName(address: MailAddress | null | undefined): string {
  return address?.name || address?.email || '';
}

/** The search words worth marking: longer than one character and not a provider operator like "from:". */
export function highlightWords(q: string): string[] {
  return q.split(/\s+/).filter((word) => word.length > 1 && !word.includes(':'));
}

/** The text in pieces, each marked when it is one of the words (case-insensitive, taken literally). */
export function splitHighlights(text: string, q: string): { text: string; marked: boolean }[] {
  const words = highlightWords(q);
  if (!words.length || !text) return text ? [{ text, marked: false }] : [];
  const pattern = new RegExp(`(${words.map((w) => w.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')).join('|')})`, 'gi');
  // A split by one capturing group puts the matches at the odd places.
  return text
    .split(pattern)
    .map((piece, index) => ({ text: piece, marked: index % 2 === 1 }))
    .filter((piece) => piece.text);
}

export function HighlightTerms({ text, q }: { text: string; q: string }) {
  return (
    <>
      {splitHighlights(text, q).map((piece, index) =>
        piece.marked ? <mark key={index}>{piece.text}</mark> : <Fragment key={index}>{piece.text}</Fragment>,
      )}
    </>
  );
}
