import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Attachment } from '../core/entities';
import { clientStore } from '../core/store/clientStore';
import { installShellStandIn } from '../core/testing/shellStandIn';
import { setLanguage } from '../frame/i18n';
import { copyAttachmentImage, imageMenuItems, pngHeaderSize } from './imageCopy';

const toasts = vi.hoisted(() => [] as string[]);
vi.mock('../frame/overlays', async (original) => ({
  ...(await original<typeof import('../frame/overlays')>()),
  showToast: (text: string) => void toasts.push(text),
}));

/** The first bytes of a PNG announcing this size. */
function pngHead(width: number, height: number, length = 33): Uint8Array<ArrayBuffer> {
  const bytes = new Uint8Array(new ArrayBuffer(length));
  bytes.set([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 13, 0x49, 0x48, 0x44, 0x52]);
  const view = new DataView(bytes.buffer);
  view.setUint32(16, width);
  view.setUint32(20, height);
  return bytes;
}

const png = (width: number, height: number) => new Blob([pngHead(width, height)], { type: 'image/png' });
const photo: Attachment = { id: 'a1', name: 'foto.png', kind: 'image', contentType: 'image/png', sizeBytes: 33, url: '/api/v1/media/a1' } as Attachment;

beforeEach(() => {
  setLanguage('es');
  toasts.length = 0;
});
afterEach(() => {
  delete (window as { __TOLMUR_SHELL__?: unknown }).__TOLMUR_SHELL__;
});

describe('PNG header', () => {
  it.each<[string, Uint8Array, unknown]>([
    ['a PNG', pngHead(640, 480), { width: 640, height: 480 }],
    ['fewer than 24 bytes', pngHead(640, 480).subarray(0, 23), null],
    ['another signature', new Uint8Array(33).fill(0x42), null],
  ])('%s', (_name, bytes, size) => {
    expect(pngHeaderSize(bytes)).toEqual(size);
  });
});

describe('image copy', () => {
  it.each<[string, Partial<Attachment>]>([
    ['over 24 MiB', { sizeBytes: 30_000_000 }],
    ['over 20 megapixels by its record', { width: 5000, height: 5000 }],
  ])('refuses a picture %s before fetching it', async (_name, change) => {
    const fetch = vi.spyOn(clientStore, 'fetchBlob');
    await copyAttachmentImage({ ...photo, ...change });
    expect(fetch).not.toHaveBeenCalled();
    expect(toasts).toEqual(['Imagen demasiado grande para copiar. Descarga el original.']);
  });

  it('refuses a PNG whose header announces over 20 megapixels, after fetching it', async () => {
    const fetch = vi.spyOn(clientStore, 'fetchBlob').mockResolvedValue(png(5000, 5000));
    await copyAttachmentImage(photo);
    expect(fetch).toHaveBeenCalledWith('/api/v1/media/a1');
    expect(toasts).toEqual(['La imagen no se puede copiar. Descarga el original.']);
  });

  it('hands a PNG to the shell as its bytes, as they are', async () => {
    const shell = installShellStandIn(window);
    const file = png(4, 4);
    vi.spyOn(clientStore, 'fetchBlob').mockResolvedValue(file);
    await copyAttachmentImage(photo);
    expect(shell.clipboard).toEqual(Array.from(pngHead(4, 4)));
    expect(toasts).toEqual(['Imagen copiada']);
  });

  it('shows the generic text when the shell refuses, as it fails with a plain text', async () => {
    installShellStandIn(window, { failures: { copy_image: 'Invalid PNG' } });
    vi.spyOn(clientStore, 'fetchBlob').mockResolvedValue(png(4, 4));
    await copyAttachmentImage(photo);
    expect(toasts).toEqual(['No se pudo copiar la imagen']);
  });

  it('says so in a browser without clipboard items', async () => {
    vi.spyOn(clientStore, 'fetchBlob').mockResolvedValue(png(4, 4));
    vi.stubGlobal('ClipboardItem', undefined);
    await copyAttachmentImage(photo);
    expect(toasts).toEqual(['Este navegador no permite copiar imágenes. Abre o descarga el original.']);
    vi.unstubAllGlobals();
  });

  it('reports nothing when the session ended during the copy', async () => {
    const shell = installShellStandIn(window);
    let session = 's1';
    vi.spyOn(clientStore, 'getSessionIdentity').mockImplementation(() => session);
    vi.spyOn(clientStore, 'fetchBlob').mockImplementation(async () => {
      session = 's2';
      return png(4, 4);
    });
    await copyAttachmentImage(photo);
    expect(shell.calls.some((c) => c.cmd === 'copy_image')).toBe(false);
    expect(toasts).toEqual([]);
  });

  it('offers copy and download in the image menu', () => {
    expect(imageMenuItems(photo).map((item) => [item.icon, item.label])).toEqual([
      ['⧉', 'Copiar imagen'],
      ['↓', 'Descargar original'],
    ]);
  });
});
