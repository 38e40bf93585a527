// The head of a mail: sender, date, source and, folded, its recipients and copies.
import { currentLocale, translate, useLanguage } from '../frame/i18n';
import { addressName, providerName, type MailAddress } from './mailFormat';
import { SourceIcon } from './ProviderIcons';

export interface MailHeaderProps {
  from?: MailAddress | null;
  to?: readonly MailAddress[] | null;
  cc?: readonly MailAddress[] | null;
  date?: string | null;
  provider: string;
}

function senderText(from: MailAddress | null | undefined): string {
  if (from?.name && from.email) return `${from.name} <${from.email}>`;
  return from?.email || from?.name || '—';
}

const entryText = (a: MailAddress) => (a.name && a.email ? `${a.name} <${a.email}>` : addressName(a));

function dateText(date: string | null | undefined): string {
  const value = date ? new Date(date) : null;
  if (!value || Number.isNaN(value.getTime())) return '';
  return value.toLocaleString(currentLocale(), { dateStyle: 'medium', timeStyle: 'short' });
}

export function MailHeader({ from, to, cc, date, provider }: MailHeaderProps) {
  useLanguage();
  const recipients = to ?? [];
  const copies = cc ?? [];
  const summary = [
    recipients.length ? `${translate('mail.meta.to')} ${recipients.length}` : '',
    copies.length ? `CC ${copies.length}` : '',
  ]
    .filter(Boolean)
    .join(' · ');
  return (
    <div className="mail-header">
      <div className="mail-header-line">
        <span className="muted small">{translate('mail.meta.from')}</span> <b className="mail-header-from">{senderText(from)}</b>
      </div>
      <div className="mail-header-line small muted">
        <span className="mail-header-date">{dateText(date)}</span> · <SourceIcon provider={provider} size={12} /> {providerName(provider)}
      </div>
      {summary ? (
        <details className="mail-header-people small">
          <summary>{summary}</summary>
          {recipients.length ? (
            <div>
              {translate('mail.meta.to')}: {recipients.map(entryText).join(', ')}
            </div>
          ) : null}
          {copies.length ? <div>CC: {copies.map(entryText).join(', ')}</div> : null}
        </details>
      ) : null}
    </div>
  );
}
