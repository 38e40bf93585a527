import { EditorView } from '@codemirror/view';
import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Attachment } from '../core/entities';
import { clientStore } from '../core/store/clientStore';
import { setLanguage } from '../frame/i18n';
import { openCodeSheet } from './codeSheet';

const file = (name: string, contentType: string, sizeBytes: number): Attachment => ({ id: 'f1', name, contentType, sizeBytes, url: `/api/v1/media/f1` });

async function settle(check: () => boolean): Promise<void> {
  for (let i = 0; i < 50 && !check(); i += 1) await act(async () => new Promise((done) => setTimeout(done, 10)));
}

const sheet = () => document.querySelector('.code-sheet');
const press = async (selector: string) => act(async () => document.querySelector<HTMLElement>(selector)!.click());

beforeEach(() => {
  setLanguage('es');
  vi.spyOn(clientStore, 'fetchBlob').mockResolvedValue(new Blob(['hola\n']));
});
afterEach(async () => {
  vi.stubGlobal('confirm', () => true);
  if (sheet()) await press('.code-sheet-close');
  vi.restoreAllMocks();
  vi.unstubAllGlobals();
});

describe('code sheet', () => {
  it('never fetches a file over 5 MiB and says its size', async () => {
    await act(async () => openCodeSheet(file('grande.log', 'text/plain', 6 * 1_048_576)));
    await settle(() => Boolean(document.querySelector('.code-sheet-error')));
    expect(document.querySelector('.code-sheet-error')?.textContent).toBe('Es muy grande para verlo aquí (6.0 MB). Descárgalo.');
    expect(clientStore.fetchBlob).not.toHaveBeenCalled();
  });

  it('saves an edited file of no text type as UTF-8 text under its name', async () => {
    const made: Blob[] = [];
    vi.spyOn(URL, 'createObjectURL').mockImplementation((blob) => {
      made.push(blob as Blob);
      return 'blob:x';
    });
    await act(async () => openCodeSheet(file('datos.conf', 'application/octet-stream', 5)));
    await settle(() => Boolean(document.querySelector('.cm-content')));
    const view = EditorView.findFromDOM(document.querySelector<HTMLElement>('.cm-editor')!)!;
    await act(async () => view.dispatch({ changes: { from: 0, insert: 'x' } }));
    expect(document.querySelector('.code-sheet-name')?.textContent).toBe('datos.conf ●');
    expect(document.querySelector('.code-sheet-download')?.getAttribute('title')).toBe('Descargar con tus cambios');
    await press('.code-sheet-download');
    expect(made).toHaveLength(1);
    expect(made[0]!.type).toBe('text/plain;charset=utf-8');
    expect(await made[0]!.text()).toBe('xhola\n');
  });

  it('decodes invalid UTF-8 as replacement characters and counts the lines', async () => {
    vi.mocked(clientStore.fetchBlob).mockResolvedValue(new Blob([new Uint8Array([0x61, 0xff, 0x0a, 0x62])]));
    await act(async () => openCodeSheet(file('x.txt', 'text/plain', 4)));
    await settle(() => Boolean(document.querySelector('.cm-content')));
    const view = EditorView.findFromDOM(document.querySelector<HTMLElement>('.cm-editor')!)!;
    expect(view.state.doc.toString()).toBe('a\uFFFD\nb');
    expect(document.querySelector('.code-sheet-details')?.textContent).toBe('Texto · 2 líneas · 4 B');
  });

  it('takes the focus, closes on Escape but leaves it to the search panel inside it, and gives the focus back', async () => {
    const opener = document.createElement('button');
    document.body.append(opener);
    opener.focus();
    await act(async () => openCodeSheet(file('x.txt', 'text/plain', 5)));
    await settle(() => Boolean(document.querySelector('.cm-content')));
    expect(document.activeElement).toBe(sheet());
    await press('.code-sheet-find');
    const field = document.querySelector<HTMLInputElement>('.cm-search input')!;
    await act(async () => field.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true })));
    expect(sheet()).not.toBeNull();
    await act(async () => document.body.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true })));
    expect(sheet()).toBeNull();
    expect(document.querySelector('.code-sheet-host')).toBeNull();
    expect(document.activeElement).toBe(opener);
    opener.remove();
  });
});
