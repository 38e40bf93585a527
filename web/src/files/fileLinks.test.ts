import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { clientStore } from '../core/store/clientStore';
import { setLanguage } from '../frame/i18n';
import { createFileLink, fileLinkShareText, fileLinkToken, formatLinkDate, revokeFileLink } from './fileLinks';

beforeEach(() => {
  setLanguage('es');
  vi.spyOn(clientStore, 'request').mockResolvedValue(null);
});
afterEach(() => vi.restoreAllMocks());

describe('file links', () => {
  it.each([
    ['https://x.test/archivo/abc123', 'abc123'],
    ['https://x.test/archivo/a%20b', 'a%20b'],
    ['https://x.test/otra', ''],
  ])('reads the token of %s', (url, token) => {
    expect(fileLinkToken(url)).toBe(token);
  });

  it('revokes by the URI-encoded token, and sends nothing for an address without one', async () => {
    await revokeFileLink('https://x.test/otra');
    expect(clientStore.request).not.toHaveBeenCalled();
    await revokeFileLink('https://x.test/archivo/a/b');
    expect(clientStore.request).toHaveBeenCalledWith('/file-links/a%2Fb', { method: 'DELETE' });
  });

  it('creates a link with an empty JSON body', async () => {
    await createFileLink('att-1');
    expect(clientStore.request).toHaveBeenCalledWith('/attachments/att-1/link', { method: 'POST', json: {} });
  });

  it('writes the share text in two lines in each language and the date with the month in full', () => {
    const link = { name: 'plan.pdf', url: 'https://x.test/archivo/t' };
    expect(fileLinkShareText(link)).toBe('📎 plan.pdf\nVer en tolmur: https://x.test/archivo/t');
    expect(formatLinkDate('2031-03-09T12:00:00Z')).toBe('9 de marzo');
    setLanguage('en');
    expect(fileLinkShareText(link)).toBe('📎 plan.pdf\nView on tolmur: https://x.test/archivo/t');
    expect(formatLinkDate('2031-03-09T12:00:00Z')).toBe('March 9');
  });
});
