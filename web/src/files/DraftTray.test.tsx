import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { setLanguage } from '../frame/i18n';
import { show, type Shown } from '../frame/testing/render';
import type { DraftItem } from './drafts';
import { DraftTray } from './DraftTray';

const file = (name: string, type: string) => new File(['x'], name, { type });
const item = (fields: Partial<DraftItem>): DraftItem => ({ key: 'k', file: file('a.pdf', 'application/pdf'), preview: null, status: 'uploading', video: false, progress: 0, ...fields });
const clip = file('clip.mp4', 'video/mp4');

let shown: Shown | null = null;
beforeEach(() => setLanguage('es'));
afterEach(() => {
  shown?.unmount();
  shown = null;
});

describe('upload tray', () => {
  it('renders nothing for an empty queue', async () => {
    shown = await show('/', <DraftTray drafts={[]} onRemove={() => {}} onRetry={() => {}} />);
    expect(shown.host.innerHTML).toBe('');
  });

  it.each([
    ['a compressing video', item({ video: true, file: clip, status: 'compressing', progress: 0.42 }), 'Comprimiendo… 42 %', 'Cancelar', false],
    ['an uploading video', item({ video: true, file: clip, progress: 0.07 }), 'Subiendo… 7 %', 'Cancelar', false],
    ['a sent video', item({ video: true, file: clip, status: 'done', dto: { id: 'a', name: 'clip.mp4', durationMs: 65_000, sizeBytes: 1536 } }), null, 'Quitar', false],
    ['a failed video', item({ video: true, file: clip, status: 'error', error: 'No hay conexión' }), null, 'Quitar', true],
    ['an uploading image', item({ file: file('a.png', 'image/png'), preview: 'blob:p' }), null, 'Quitar', false],
    ['a failed file', item({ status: 'error', error: 'Sin espacio' }), null, 'Quitar', true],
  ])('shows %s with its bar, "×" and retry', async (_name, d, bar, remove, retry) => {
    shown = await show('/', <DraftTray drafts={[d]} onRemove={() => {}} onRetry={() => {}} />);
    expect(shown.$('[role=progressbar]')?.getAttribute('aria-label') ?? null).toBe(bar);
    expect(shown.$('[role=progressbar]')?.getAttribute('aria-valuenow') ?? null).toBe(bar ? String(Math.round(d.progress * 100)) : null);
    expect(shown.$('.draft-remove, .file-chip-remove')?.getAttribute('aria-label')).toBe(remove);
    expect(Boolean(shown.$('.draft-retry'))).toBe(retry);
    expect(shown.$('.draft-item')?.className).toBe(`draft-item is-${d.status}`);
    expect(shown.$('.draft-item')?.getAttribute('title')).toBe(d.error ?? d.file.name);
  });

  it('gives a sent video its duration and size, and a file its status line', async () => {
    const video = item({ key: 'v', video: true, file: clip, status: 'done', dto: { id: 'a', name: 'clip.mp4', durationMs: 65_000, sizeBytes: 1536 } });
    const failed = item({ key: 'f', status: 'error', error: 'x' });
    const uploading = item({ key: 'u' });
    shown = await show('/', <DraftTray drafts={[video, failed, uploading]} onRemove={() => {}} onRetry={() => {}} />);
    expect(shown.$('.draft-line')?.textContent).toBe('🎬 1:05 · 1,5 KB');
    const lines = [...shown.host.querySelectorAll('.file-chip-size')].map((line) => line.textContent);
    expect(lines).toEqual(['No se pudo subir «a.pdf»', 'Subiendo…']);
  });
});
