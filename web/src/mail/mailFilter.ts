// The mailbox filter and the query one list request sends.
import { currentLocale, translate } from '../frame/i18n';
import type { MailProvider } from './mailboxTypes';
import { localDateKey } from '../core/calendarKeys';

export type MailBox = 'inbox' | 'sent' | 'all';
export type MailDateRange = 'today' | '7' | '30' | 'year' | 'older' | 'custom' | '';

export interface MailFilter {
  box: MailBox;
  q: string;
  from: string;
  to: string;
  /** Local dates, YYYY-MM-DD. */
  after: string;
  before: string;
  attachments: boolean;
  unread: boolean;
  label: string;
  range: MailDateRange | null;
}

export const defaultMailFilter: MailFilter = {
  box: 'inbox',
  q: '',
  from: '',
  to: '',
  after: '',
  before: '',
  attachments: false,
  unread: false,
  label: '',
  range: null,
};

export const MAIL_BOXES: readonly MailBox[] = ['inbox', 'sent', 'all'];

const CATEGORIES: Record<MailProvider, readonly string[]> = {
  microsoft: ['focused', 'other', 'any'],
  google: ['primary', 'updates', 'promotions', 'social', 'forums', 'any'],
};

export const categoriesOf = (provider: MailProvider): readonly string[] => CATEGORIES[provider] ?? CATEGORIES.google;

/** A search or filter that narrows the mailbox beyond its box and category. */
export function isSearchActive(filter: MailFilter): boolean {
  return Boolean(filter.q || filter.from || filter.to || filter.after || filter.before || filter.attachments || filter.unread || filter.label);
}

/** The inbox category a request sends: the picked one, else "any" for a search, else the provider's first. */
export function sentCategory(provider: MailProvider, filter: MailFilter, picked: string | null): string | undefined {
  if (filter.box !== 'inbox') return undefined;
  if (picked) return picked;
  if (filter.q || filter.from || filter.to || filter.label) return 'any';
  return categoriesOf(provider)[0];
}

/** The fields of a list request without its page. */
export type MailQuery = { provider: MailProvider; box: MailBox; category: string | undefined } & Pick<
  MailFilter,
  'q' | 'from' | 'to' | 'after' | 'before' | 'attachments' | 'unread' | 'label'
>;

/** The query of a list request without its page; its fields keep this order, so its JSON is a cache key. */
export function mailQuery(provider: MailProvider, filter: MailFilter, picked: string | null): MailQuery {
  return {
    provider,
    box: filter.box,
    category: sentCategory(provider, filter, picked),
    q: filter.q,
    from: filter.from,
    to: filter.to,
    after: filter.after,
    before: filter.before,
    attachments: filter.attachments,
    unread: filter.unread,
    label: filter.label,
  };
}

export const mailQueryKey = (query: MailQuery): string => JSON.stringify(query);

function daysBefore(today: Date, days: number): string {
  return localDateKey(new Date(today.getFullYear(), today.getMonth(), today.getDate() - days));
}

export type MailDatePreset = 'today' | '7' | '30' | 'year' | 'older';
export const MAIL_DATE_PRESETS: readonly MailDatePreset[] = ['today', '7', '30', 'year', 'older'];

/** The dates a preset sets, counted on the local calendar. */
export function datePreset(preset: MailDatePreset, today = new Date()): Pick<MailFilter, 'after' | 'before' | 'range'> {
  switch (preset) {
    case 'today':
      return { after: daysBefore(today, 0), before: '', range: preset };
    case '7':
      return { after: daysBefore(today, 7), before: '', range: preset };
    case '30':
      return { after: daysBefore(today, 30), before: '', range: preset };
    case 'year':
      return { after: localDateKey(new Date(today.getFullYear(), 0, 1)), before: '', range: preset };
    case 'older':
      return { after: '', before: daysBefore(today, 365), range: preset };
  }
}

function dayText(key: string, locale: string): string {
  const [year, month, day] = key.split('-').map(Number);
  if (!year || !month || !day) return key;
  return new Date(year, month - 1, day).toLocaleDateString(locale, { day: 'numeric', month: 'short', year: 'numeric' });
}

/** The date chip: a recent preset's name, else the two dates with "…" for an open side, else "Fecha". */
export function dateChipText(filter: MailFilter, locale: string = currentLocale()): string {
  if (filter.range === 'today' || filter.range === '7' || filter.range === '30' || filter.range === 'year') return translate(`mail.date.${filter.range}`);
  if (filter.after || filter.before) {
    return `${filter.after ? dayText(filter.after, locale) : '…'} – ${filter.before ? dayText(filter.before, locale) : '…'}`;
  }
  return translate('mail.f.date');
}
