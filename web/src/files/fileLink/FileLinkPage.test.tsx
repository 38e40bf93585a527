import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setLanguage } from '../../frame/i18n';
import { settle, show, type Shown } from '../../frame/testing/render';
import FileLinkPage from './FileLinkPage';

const info = { name: 'fotos.zip', contentType: 'application/zip', sizeBytes: 1_572_864, sharedBy: 'Ana Restrepo', viewable: false, expiresAt: '2031-03-09T12:00:00Z' };

let shown: Shown | null = null;
let fetched: { url: string; init: RequestInit }[];
beforeEach(() => {
  setLanguage('es');
  fetched = [];
});
afterEach(() => {
  shown?.unmount();
  shown = null;
  vi.unstubAllGlobals();
});

function answer(reply: () => Promise<Response>) {
  vi.stubGlobal('fetch', (url: string, init: RequestInit) => {
    fetched.push({ url, init });
    return reply();
  });
}

const heading = () => shown!.$('h1')?.textContent;

describe('public file page', () => {
  it('asks as the web client without credentials and shows the file without a view button when not viewable', async () => {
    answer(async () => Response.json(info));
    shown = await show('/archivo/a%2Fb', <FileLinkPage token="a/b" />);
    await settle();
    expect(fetched).toHaveLength(1);
    expect(fetched[0]!.url).toBe(`${location.origin}/api/v1/file-links/a%2Fb`);
    expect(fetched[0]!.init.credentials).toBe('omit');
    expect(fetched[0]!.init.headers).toEqual({ 'x-brondix-client': 'web' });
    expect(heading()).toBe('Ana Restrepo te compartió este archivo');
    expect(shown.$('.flink-size')?.textContent).toBe('1,5 MB');
    expect([...shown.host.querySelectorAll('.flink-actions a')].map((a) => [a.textContent, a.getAttribute('href')])).toEqual([
      ['Descargar', `${location.origin}/api/v1/file-links/a%2Fb/file?download=1`],
    ]);
    expect(shown.$('.flink-until')?.textContent).toBe('El enlace vence el 9 de marzo.');
  });

  it.each([
    ['a 404', async () => Response.json({ error: { code: 'not_found' } }, { status: 404 })],
    ['no service', () => Promise.reject(new TypeError('Failed to fetch'))],
  ])('shows the gone state for %s', async (_case, reply) => {
    answer(reply);
    shown = await show('/archivo/x', <FileLinkPage token="x" />);
    await settle();
    expect(heading()).toBe('Este enlace ya no está disponible');
    expect(shown.$('.flink-actions')).toBeNull();
  });

  it('shows the card without its end date when the date does not read', async () => {
    answer(async () => Response.json({ ...info, expiresAt: 'pronto' }));
    shown = await show('/archivo/x', <FileLinkPage token="x" />);
    await settle();
    expect(heading()).toBe('Ana Restrepo te compartió este archivo');
    expect(shown.$('.flink-until')).toBeNull();
  });

  it('names the file shared from tolmur when the sharer is unknown, and offers the view in a new tab', async () => {
    answer(async () => Response.json({ ...info, sharedBy: undefined, viewable: true, name: '<b>x</b>.pdf', contentType: 'application/pdf' }));
    shown = await show('/archivo/x', <FileLinkPage token="x" />);
    await settle();
    expect(heading()).toBe('Archivo compartido desde tolmur');
    expect(shown.$('.flink-name')?.textContent).toBe('<b>x</b>.pdf');
    expect(shown.$('.flink-icon')?.textContent).toBe('📕');
    const view = shown.$('.flink-actions a')!;
    expect([view.textContent, view.getAttribute('target'), view.getAttribute('rel')]).toEqual(['Ver archivo', '_blank', 'noopener noreferrer']);
  });
});
