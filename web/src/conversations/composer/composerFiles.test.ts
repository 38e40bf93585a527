import { describe, expect, it } from 'vitest';
import { filesFromTransfer, isFileDrag, renameGenericImage, screenshotName } from './composerFiles';

const now = new Date(2026, 2, 9, 7, 5, 3);

describe('pasted pictures', () => {
  it.each([
    ['image.png', 'image/png', 'captura-20260309-070503.png'],
    ['Pasted Image.jpeg', 'image/jpeg', 'captura-20260309-070503.jpg'],
    ['pasted-image', 'image/svg+xml', 'captura-20260309-070503.svg'],
    ['blob', 'image/webp;x=1', 'captura-20260309-070503.webp'],
    ['', 'image/gif', 'captura-20260309-070503.gif'],
    ['imagen.PNG', 'image/png', 'captura-20260309-070503.png'],
    ['vacaciones.png', 'image/png', 'vacaciones.png'],
    ['image.png', 'application/pdf', 'image.png'],
  ])('%j (%s) is named %j', (name, type, expected) => {
    expect(renameGenericImage(new File(['x'], name, { type }), now).name).toBe(expected);
  });

  it('names screenshots by the local date and time', () => {
    expect(screenshotName(new Date(2026, 11, 31, 23, 59, 58), 'png')).toBe('captura-20261231-235958.png');
  });
});

function transfer(files: File[], texts: Record<string, string> = {}): DataTransfer {
  const types = [...Object.keys(texts), ...(files.length ? ['Files'] : [])];
  return { files, items: [], types, getData: (t: string) => texts[t] ?? '' } as unknown as DataTransfer;
}

describe('transfers', () => {
  const picture = new File(['x'], 'image.png', { type: 'image/png' });

  it('a copied web selection of text and pictures pastes as text; a picture beside a document does not', () => {
    const html = { 'text/html': '<p>hola</p>', 'text/plain': 'hola' };
    expect(filesFromTransfer(transfer([picture], html), now)).toEqual([]);
    const pdf = new File(['%PDF'], 'acta.pdf', { type: 'application/pdf' });
    expect(filesFromTransfer(transfer([picture, pdf], html), now).map((f) => f.name)).toEqual(['captura-20260309-070503.png', 'acta.pdf']);
    expect(filesFromTransfer(transfer([picture], { 'text/html': '<img>', 'text/plain': ' ' }), now)).toHaveLength(1);
  });

  it('outside files count as a file drag, a dragged conversation does not', () => {
    expect(isFileDrag(transfer([picture]))).toBe(true);
    expect(isFileDrag({ types: ['Files', 'application/x-tolmur-conversation'] } as unknown as DataTransfer)).toBe(false);
    expect(isFileDrag(null)).toBe(false);
  });
});
