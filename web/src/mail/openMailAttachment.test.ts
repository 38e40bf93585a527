import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ApiError } from '../core/apiError';
import { clientStore } from '../core/store/clientStore';
import { opensInWindow, openMailAttachment } from './openMailAttachment';

describe('opensInWindow', () => {
  it.each([
    ['image/png', true],
    ['IMAGE/JPEG', true],
    ['application/pdf', true],
    ['image/svg+xml', false],
    ['text/html', false],
    ['application/xhtml+xml', false],
    ['text/xml', false],
    ['application/octet-stream', false],
    ['', false],
    [null, false],
  ])('%s: %s', (type, opens) => {
    expect(opensInWindow(type)).toBe(opens);
  });
});

describe('openMailAttachment', () => {
  let shown: { opener: unknown; location: { href: string }; close: ReturnType<typeof vi.fn> };
  let clicked: { href: string; download: string }[];

  beforeEach(() => {
    vi.useFakeTimers();
    shown = { opener: window, location: { href: '' }, close: vi.fn() };
    clicked = [];
    vi.spyOn(window, 'open').mockReturnValue(shown as unknown as Window);
    vi.spyOn(URL, 'createObjectURL').mockImplementation((blob) => `blob:mail/${(blob as Blob).type}`);
    vi.spyOn(URL, 'revokeObjectURL').mockImplementation(() => {});
    vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(function (this: HTMLAnchorElement) {
      clicked.push({ href: this.href, download: this.download });
    });
  });
  afterEach(() => vi.useRealTimers());

  const served = (type: string) => vi.spyOn(clientStore, 'fetchBlob').mockResolvedValue(new Blob(['x'], { type }));

  it('opens a PDF in the window it opened first, from a blob address revoked after a minute', async () => {
    const fetch = served('application/pdf');
    await openMailAttachment('sm1', { id: 'a/1', name: 'f.pdf', contentType: 'application/pdf' });
    expect(fetch).toHaveBeenCalledWith('/mail/shared/sm1/attachments/a%2F1');
    expect(shown.location.href).toBe('blob:mail/application/pdf');
    expect(shown.opener).toBeNull();
    vi.advanceTimersByTime(59_999);
    expect(URL.revokeObjectURL).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(URL.revokeObjectURL).toHaveBeenCalledWith('blob:mail/application/pdf');
  });

  it('downloads an SVG and opens no window', async () => {
    served('image/svg+xml');
    await openMailAttachment('sm1', { id: 'a1', name: 'logo.svg', contentType: 'image/svg+xml' });
    expect(window.open).not.toHaveBeenCalled();
    expect(clicked).toEqual([{ href: 'blob:mail/application/octet-stream', download: 'logo.svg' }]);
  });

  it('downloads a file whose bytes come back as markup although it was named a picture', async () => {
    served('text/html');
    await openMailAttachment('sm1', { id: 'a1', name: 'foto.png', contentType: 'image/png' });
    expect(shown.close).toHaveBeenCalled();
    expect(shown.location.href).toBe('');
    expect(clicked).toEqual([{ href: 'blob:mail/application/octet-stream', download: 'foto.png' }]);
  });

  it('closes the window it opened when the file cannot be fetched', async () => {
    vi.spyOn(clientStore, 'fetchBlob').mockRejectedValue(new ApiError(404, 'not_found', 'Correo no disponible'));
    await openMailAttachment('sm1', { id: 'a1', name: 'f.png', contentType: 'image/png' });
    expect(shown.close).toHaveBeenCalled();
    expect(clicked).toEqual([]);
  });
});
