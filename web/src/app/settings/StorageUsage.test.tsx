import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { clientStore } from '../../core/store/clientStore';
import type { StorageUse } from '../../core/store/files';
import { setLanguage } from '../../frame/i18n';
import { show, type Shown } from '../../frame/testing/render';
import { orgStorageLine, storageLine, storageShares, StorageUsage } from './StorageUsage';

const MB = 1024 ** 2;
const use = (videos: number, photos: number, files: number, voice: number): StorageUse => ({
  totalBytes: videos + photos + files + voice,
  breakdown: { videos, photos, files, voice },
});

let shown: Shown | null = null;
beforeEach(() => setLanguage('es'));
afterEach(() => {
  shown?.unmount();
  shown = null;
  vi.restoreAllMocks();
});

describe('storage figures', () => {
  it.each([
    [use(0, 0, 0, 0), 'es', 'Almacenamiento usado: 0 B'],
    [use(30 * MB, 0, 2048, 0), 'es', 'Almacenamiento usado: 30 MB · videos 30 MB · archivos 2 KB'],
    [use(0, 1.5 * MB, 0, 512), 'en', 'Storage used: 1.5 MB · photos 1.5 MB · voice notes 512 B'],
  ] as const)('writes the used line %#', (figures, language, line) => {
    setLanguage(language);
    expect(storageLine(figures, language)).toBe(line);
  });

  it('gives each kind above zero its share of the bar, in order, and no bar for nothing', () => {
    expect(storageShares(use(50, 0, 25, 25))).toEqual([
      { kind: 'videos', color: '#3d5a80', percent: 50 },
      { kind: 'files', color: '#e9c46a', percent: 25 },
      { kind: 'voice', color: '#e76f51', percent: 25 },
    ]);
    expect(storageShares(use(0, 0, 0, 0))).toEqual([]);
  });

  it.each([
    [1, 'Andes: 1 KB (1 persona)'],
    [3, 'Andes: 1 KB entre 3 personas'],
  ])('names %i people of an organization', (people, line) => {
    expect(orgStorageLine('Andes', { totalBytes: 1024, people }, 'es')).toBe(line);
  });

  it('shows loading until my figures come, and leaves out an organization whose request failed', async () => {
    let answer: (value: StorageUse) => void = () => undefined;
    vi.spyOn(clientStore, 'myStorage').mockReturnValue(new Promise((resolve) => (answer = resolve)));
    vi.spyOn(clientStore, 'orgStorage').mockImplementation(async (id) => {
      if (id === 'bad') throw new Error('nope');
      return { totalBytes: 2 * MB, people: 4 };
    });
    shown = await show('/ajustes', <StorageUsage adminOrgs={[{ id: 'o1', name: 'Andes' }, { id: 'bad', name: 'Caribe' }]} />);
    expect(shown.$('[data-testid="storage-usage"]')!.textContent).toContain('Cargando…');
    await act(async () => answer(use(MB, MB, 0, 0)));
    const text = shown.$('[data-testid="storage-usage"]')!.textContent;
    expect(text).toContain('Almacenamiento usado: 2 MB');
    expect(text).toContain('Andes: 2 MB entre 4 personas');
    expect(text).not.toContain('Caribe');
    expect([...shown.host.querySelectorAll<HTMLElement>('.storage-bar span')].map((s) => s.style.width)).toEqual(['50%', '50%']);
  });
});
