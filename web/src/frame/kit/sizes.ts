// Byte amounts as people read them: the chips' short form, the mail attachments' and the storage
// screens' steps of 1024.

/** Size text of chips: whole kilobytes, and megabytes with one decimal below 10 MB. */
export function fileSize(bytes: number): string {
  if (bytes < 1024) return `${bytes} B`;
  if (bytes < 1_048_576) return `${Math.round(bytes / 1024)} KB`;
  const mb = bytes / 1_048_576;
  return `${bytes < 10_485_760 ? mb.toFixed(1) : Math.round(mb)} MB`;
}

/** Size text of mail attachments: one decimal in megabytes from 1 MB, else whole kilobytes (at least 1). */
export function mailSizeText(bytes: number): string {
  if (bytes >= 1_048_576) return `${(bytes / 1_048_576).toFixed(1)} MB`;
  return `${Math.max(1, Math.round(bytes / 1024))} KB`;
}

const UNITS = ['B', 'KB', 'MB', 'GB', 'TB'];

export function formatBytes(bytes: number, language: 'es' | 'en' = 'es'): string {
  if (!Number.isFinite(bytes) || bytes <= 0) return '0 B';
  let unit = 0;
  let value = bytes;
  while (value >= 1024 && unit < UNITS.length - 1) {
    value /= 1024;
    unit += 1;
  }
  const whole = unit === 0 || value >= 100 || (value >= 10 && unit === 1);
  const text = new Intl.NumberFormat(language === 'en' ? 'en-US' : 'es-CO', { maximumFractionDigits: whole ? 0 : 1 }).format(value);
  return `${text} ${UNITS[unit]}`;
}
