// The marks of the mail providers and of WhatsApp, drawn here so they need no image files.
import type { MailProvider } from '../frame/grid/paneKeys';
import { translate } from '../frame/i18n';

const providerNames: Record<MailProvider, string> = { google: 'Gmail', microsoft: 'Outlook' };

export function MailProviderIcon({ provider, size = 18 }: { provider: MailProvider; size?: number }) {
  const name = providerNames[provider];
  return (
    <svg className="provider-icon" role="img" aria-label={name} width={size} height={size} viewBox="0 0 24 24">
      <title>{name}</title>
      {provider === 'google' ? (
        <>
          <rect x="2" y="5" width="20" height="14" rx="2" fill="#fff" stroke="#d93025" strokeWidth="1.4" />
          <path d="M3 6.5l9 6.5 9-6.5" fill="none" stroke="#d93025" strokeWidth="2" strokeLinejoin="round" />
        </>
      ) : (
        <>
          <rect x="9" y="5" width="13" height="14" rx="1.5" fill="#28a8ea" />
          <rect x="2" y="3.5" width="11" height="17" rx="1.5" fill="#0a64c2" />
          <circle cx="7.5" cy="12" r="3" fill="none" stroke="#fff" strokeWidth="1.8" />
        </>
      )}
    </svg>
  );
}

export function WhatsAppIcon({ size = 18 }: { size?: number }) {
  return (
    <svg className="provider-icon" role="img" aria-label="WhatsApp" width={size} height={size} viewBox="0 0 24 24">
      <title>WhatsApp</title>
      <path d="M3.2 20.8l1.3-4A9 9 0 1 1 7.8 20z" fill="#25d366" />
      <path d="M9.1 7.6c.4 2.6 2.6 5 5.3 5.9l1.2-1.2 2 .9-.5 1.7c-3.8.4-8.6-4.3-8.2-8.1l1.7-.5.9 2z" fill="#fff" />
    </svg>
  );
}

/** The WhatsApp mark for WhatsApp items, else the mailbox's own mark. */
export function SourceIcon({ provider, size = 22 }: { provider: string; size?: number }) {
  return provider === 'whatsapp' ? <WhatsAppIcon size={size} /> : <MailProviderIcon provider={provider === 'google' ? 'google' : 'microsoft'} size={size} />;
}

export function MailDirection({ out }: { out: boolean }) {
  const label = translate(out ? 'mail.dir.out' : 'mail.dir.in');
  return (
    <span className={out ? 'mail-dir is-out' : 'mail-dir'} role="img" aria-label={label} title={label}>
      {out ? '↗' : '↙'}
    </span>
  );
}
