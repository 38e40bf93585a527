import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Attachment } from '../core/entities';
import { clientStore } from '../core/store/clientStore';
import { setLanguage } from '../frame/i18n';
import { show, type Shown } from '../frame/testing/render';
import { AttachmentsView } from './AttachmentsView';

const image = (i: number, type = 'image/jpeg'): Attachment => ({ id: `i${i}`, name: `foto${i}.jpg`, contentType: type, sizeBytes: 10, url: `/api/v1/media/i${i}` });
const file = (name: string, contentType: string, sizeBytes: number): Attachment => ({ id: name.replace(/\W/g, ''), name, contentType, sizeBytes, url: `/api/v1/media/${name}` });

let shown: Shown | null = null;
beforeEach(() => {
  setLanguage('es');
  vi.spyOn(clientStore, 'fetchBlob').mockImplementation(async () => new Blob(['x']));
});
afterEach(() => {
  shown?.unmount();
  shown = null;
  vi.restoreAllMocks();
  vi.unstubAllGlobals();
});

const texts = (selector: string) => [...shown!.host.querySelectorAll(selector)].map((node) => node.textContent);

describe('attachment grid', () => {
  it('shows four of six images, the fourth with "+2", and an HEIC picture as a file row', async () => {
    const list = [1, 2, 3, 4, 5, 6].map((i) => image(i)).concat(file('IMG.heic', 'image/heic', 2048));
    shown = await show('/', <AttachmentsView list={list} />);
    expect(shown.$('.att-grid')?.className).toBe('att-grid n4');
    expect(texts('.att-tile')).toEqual(['', '', '', '+2']);
    expect(texts('.file-chip-name')).toEqual(['IMG.heic']);
  });

  it.each([
    ['a text file of the preview limit', file('app.log', 'text/plain', 5_242_880), 'code'],
    ['one byte more', file('app.log', 'text/plain', 5_242_881), 'download'],
    ['a PDF', file('x.pdf', 'application/pdf', 1000), 'pdf'],
    ['a binary file', file('x.exe', 'application/octet-stream', 1000), 'download'],
  ])('gives %s its row', async (_name, a, kind) => {
    shown = await show('/', <AttachmentsView list={[a]} />);
    const row = shown.$('.att-file')!;
    expect(row.querySelector('.att-code')?.textContent ?? null).toBe(kind === 'code' ? '</> Abrir' : null);
    expect(row.querySelector('.att-sign')?.textContent ?? null).toBe(kind === 'pdf' ? '✍️ Firmar' : null);
    expect(row.tagName).toBe(kind === 'download' ? 'BUTTON' : 'DIV');
    expect(row.getAttribute('draggable')).toBe('true');
  });

  it('credits media with safe links only', async () => {
    const gif = { ...image(1, 'image/gif'), provenance: { title: 'Gato', author: 'Ana', license: 'CC BY', sourceUrl: 'https://x.org/gato', licenseUrl: 'javascript:alert(1)' } };
    shown = await show('/', <AttachmentsView list={[gif]} />);
    expect(shown.$('.att-credits summary')?.textContent).toBe('Créditos');
    expect(shown.$('.att-credits span')?.textContent).toBe('Gato · Ana · CC BY');
    expect(texts('.att-credits a')).toEqual(['Fuente']);
    expect(shown.$('.att-credits a')?.getAttribute('rel')).toBe('noopener noreferrer');
  });

  it('loads a GIF in full and other images by their thumbnail, and marks a failed one', async () => {
    vi.mocked(clientStore.fetchBlob).mockImplementation(async (path) => {
      if (path.includes('bad')) throw new Error('404');
      return new Blob(['x']);
    });
    const gif = { ...image(1, 'image/gif'), thumbUrl: '/api/v1/media/i1?thumb=1' };
    const jpeg = { ...image(2), thumbUrl: '/api/v1/media/i2?thumb=1' };
    const bad = { ...image(3), url: '/api/v1/media/bad' };
    const watched: ((entries: { isIntersecting: boolean }[]) => void)[] = [];
    vi.stubGlobal(
      'IntersectionObserver',
      class {
        constructor(callback: (entries: { isIntersecting: boolean }[]) => void) {
          watched.push(callback);
        }
        observe() {}
        disconnect() {}
      },
    );
    shown = await show('/', <AttachmentsView list={[gif, jpeg, bad]} />);
    expect(clientStore.fetchBlob).not.toHaveBeenCalled();
    await act(async () => watched.forEach((callback) => callback([{ isIntersecting: true }])));
    await act(async () => {});
    expect(vi.mocked(clientStore.fetchBlob).mock.calls.map((call) => call[0])).toEqual(['/api/v1/media/i1', '/api/v1/media/i2?thumb=1', '/api/v1/media/bad']);
    expect(texts('.att-tile')).toEqual(['', '', '⚠']);
  });
});
