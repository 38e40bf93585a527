// Public links of attachments: made and revoked through the store, and the text that hands one on.
import { clientStore } from '../core/store/clientStore';
import { currentLocale, translate } from '../frame/i18n';

/** The fields callers read of a made link; its `url` holds "/archivo/" and the token. */
export interface FileLinkRecord {
  url: string;
  name: string;
  expiresAt: string;
}

/** What the public page learns of a link, without a session. */
export interface PublicFileInfo {
  name: string;
  contentType: string;
  sizeBytes: number;
  sharedBy?: string | null;
  viewable: boolean;
  expiresAt: string;
}

const TOKEN_MARK = '/archivo/';

/** The part of a link's address after "/archivo/", empty when it has none. */
export function fileLinkToken(url: string): string {
  const at = url.indexOf(TOKEN_MARK);
  return at < 0 ? '' : url.slice(at + TOKEN_MARK.length);
}

export function createFileLink(attachmentId: string): Promise<FileLinkRecord> {
  return clientStore.request<FileLinkRecord>(`/attachments/${encodeURIComponent(attachmentId)}/link`, { method: 'POST', json: {} });
}

/** Turns a link off; an address that names no link has nothing to turn off, so nothing is sent. */
export async function revokeFileLink(url: string): Promise<void> {
  const token = fileLinkToken(url);
  if (!token) return;
  await clientStore.request(`/file-links/${encodeURIComponent(token)}`, { method: 'DELETE' });
}

export function fileLinkShareText(link: { name: string; url: string }): string {
  return translate('flink.text', { name: link.name, url: link.url });
}

/** The day a link ends, as people read it; null when the date does not read. */
export function formatLinkDate(date: Date | string): string | null {
  const day = typeof date === 'string' ? new Date(date) : date;
  return Number.isNaN(day.getTime()) ? null : new Intl.DateTimeFormat(currentLocale(), { day: 'numeric', month: 'long' }).format(day);
}
