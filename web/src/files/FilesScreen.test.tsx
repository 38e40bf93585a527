import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Bootstrap } from '../core/entities';
import { clientStore } from '../core/store/clientStore';
import { setLanguage } from '../frame/i18n';
import { closeContextMenu, currentContextMenu, showToast } from '../frame/overlays';
import { settle, show, type Shown } from '../frame/testing/render';
import type { DriveFile, DriveFolder, DriveTree } from './drive/driveApi';
import { FilesScreen } from './FilesScreen';

vi.mock('../frame/overlays', async (original) => ({ ...(await original<typeof import('../frame/overlays')>()), showToast: vi.fn() }));

const data: Bootstrap = {
  me: { id: 'ana', name: 'Ana Restrepo', primaryOrgId: 'o1' },
  people: [
    { id: 'ana', name: 'Ana Restrepo', orgId: 'o1' },
    { id: 'bruno', name: 'Bruno Salazar', orgId: 'o1' },
  ],
  workspaces: [{ id: 'w1', name: 'Andes' }] as Bootstrap['workspaces'],
  conversations: [
    { id: 'c1', kind: 'group', name: 'Operaciones', memberIds: ['ana', 'bruno'] },
    { id: 'c2', kind: 'group', name: 'Ajena', memberIds: ['bruno'] },
  ],
  waInbox: [],
};

const folder = (id: string, parentId: string | null = null): DriveFolder => ({ id, parentId, name: id, createdBy: 'ana' });
const file = (id: string, createdBy = 'ana', folderId: string | null = null): DriveFile => ({
  id,
  folderId,
  name: `${id}.txt`,
  contentType: 'text/plain',
  size: 2048,
  createdBy,
  createdAt: '2026-03-09T12:00:00Z',
  visibility: 'shared',
});

/** The drive behind the requests: a tree per scope query, and every request the screen made. */
let trees: Record<string, DriveTree>;
let sent: { method: string; path: string }[];
let failUpload: string | null;
let shown: Shown | null = null;

beforeEach(() => {
  setLanguage('es');
  trees = { '': { folders: [], files: [file('mio')], canUpload: true, canManageAll: true } };
  sent = [];
  failUpload = null;
  clientStore.set({ data: { ...data, me: { ...data.me } } });
  vi.spyOn(clientStore, 'request').mockImplementation(async (path, options = {}) => {
    const method = options.method ?? 'GET';
    sent.push({ method, path });
    const [route, query = ''] = path.split('?');
    if (route === '/drive/tree') return structuredClone(trees[query]) ?? Promise.reject(new Error('unknown scope'));
    if (route === '/drive/files' && method === 'POST') {
      const name = new URLSearchParams(query).get('name')!;
      if (name === failUpload) throw Object.assign(new Error('Disco lleno'), { status: 500, code: 'internal' });
      return file(name);
    }
    return {};
  });
});
afterEach(() => {
  shown?.unmount();
  shown = null;
  closeContextMenu();
  vi.restoreAllMocks();
  vi.mocked(showToast).mockClear();
  clientStore.set({ data: null });
});

const rowOf = (name: string) => [...shown!.host.querySelectorAll('.drive-row')].find((row) => row.querySelector('.drive-name')?.textContent === name)!;

async function menuOf(name: string): Promise<Record<string, boolean>> {
  await shown!.press(rowOf(name).querySelector('.drive-row-menu'));
  return Object.fromEntries((currentContextMenu()?.items ?? []).filter((i) => i.label).map((i) => [i.label!, Boolean(i.disabled)]));
}

async function drop(files: File[]): Promise<void> {
  const transfer = { types: ['Files'], files };
  const listing = shown!.$('.drive-listing')!;
  await act(async () => {
    for (const type of ['dragover', 'drop']) {
      const event = new Event(type, { bubbles: true, cancelable: true });
      Object.defineProperty(event, 'dataTransfer', { value: transfer });
      listing.dispatchEvent(event);
    }
  });
  for (let i = 0; i < 5; i += 1) await settle();
}

const toasts = () => vi.mocked(showToast).mock.calls.map((call) => call[0]);

describe('drive screen', () => {
  it('fixes new personal files to private and offers no privacy switch there', async () => {
    shown = await show('/archivos', <FilesScreen />);
    await settle();
    const select = shown.$<HTMLSelectElement>('select.drive-privacy')!;
    expect([select.value, select.disabled]).toEqual(['private', true]);
    expect(Object.keys(await menuOf('mio.txt'))).toEqual(['Descargar', 'Cambiar nombre', 'Mover', 'Eliminar']);
    expect(rowOf('mio.txt').querySelector('.drive-meta')?.textContent).toBe('🔒 Privado · 2 KB · Ana Restrepo · 9 de mar de 2026');
  });

  it('starts in the chat of the address, lists only chats the user is in, and greys out others\' items without rights', async () => {
    trees['conversationId=c1'] = { folders: [], files: [file('de-ana'), file('de-bruno', 'bruno')], canUpload: true, canManageAll: false };
    shown = await show('/archivos?conversationId=c1', <FilesScreen />);
    await settle();
    expect([...shown.host.querySelectorAll('.drive-tree-name')].map((n) => n.textContent)).toEqual(['🔒 Mis archivos', '▦ Andes', '💬 Operaciones']);
    expect(shown.$('.drive-tree-row.on')?.textContent).toContain('Operaciones');
    expect(await menuOf('de-bruno.txt')).toMatchObject({ 'Cambiar nombre': true, Mover: true, Eliminar: true, 'Hacer privado': true });
    expect(await menuOf('de-ana.txt')).toMatchObject({ 'Cambiar nombre': false, Mover: false, Eliminar: false, 'Hacer privado': false });
  });

  it('disables every way of adding in a read-only chat and says why', async () => {
    trees['conversationId=c1'] = { folders: [], files: [], canUpload: false, canManageAll: false };
    shown = await show('/archivos?conversationId=c1', <FilesScreen />);
    await settle();
    expect(shown.$('.drive-no-upload')?.textContent).toBe('Tienes acceso de lectura a esta conversación.');
    expect(['.drive-upload', '.drive-new-folder', '.drive-create'].map((s) => shown!.$<HTMLButtonElement>(s)!.disabled)).toEqual([true, true, true]);
    await drop([new File(['x'], 'a.txt')]);
    expect(sent.filter((r) => r.method === 'POST')).toEqual([]);
  });

  it('uploads dropped files in turn, leaving out the heavy one and going on after a failure', async () => {
    trees['conversationId=c1'] = { folders: [], files: [], canUpload: true, canManageAll: true };
    failUpload = 'dos.txt';
    shown = await show('/archivos?conversationId=c1', <FilesScreen />);
    await settle();
    await drop([new File(['1'], 'uno.txt'), new File([new Uint8Array(30_000_000)], 'pesado.bin'), new File(['2'], 'dos.txt'), new File(['3'], 'tres.txt')]);
    expect(sent.filter((r) => r.method === 'POST').map((r) => new URLSearchParams(r.path.split('?')[1]).get('name'))).toEqual(['uno.txt', 'dos.txt', 'tres.txt']);
    expect(toasts()).toEqual(['Algunos archivos pesan más de 25 MB y no se subieron.', 'dos.txt: Disco lleno', 'Archivos subidos: 2']);
  });

  it('returns to the root when a reload no longer holds the open folder', async () => {
    trees['conversationId=c1'] = { folders: [folder('alfa'), folder('beta', 'alfa')], files: [], canUpload: true, canManageAll: true };
    shown = await show('/archivos?conversationId=c1', <FilesScreen />);
    await settle();
    await shown.press(rowOf('alfa').querySelector('.drive-row-main'));
    await shown.press(rowOf('beta').querySelector('.drive-row-main'));
    expect([...shown.host.querySelectorAll('.drive-crumbs li')].map((li) => li.textContent)).toEqual(['Operaciones', 'alfa', 'beta']);
    trees['conversationId=c1'] = { folders: [folder('gamma')], files: [], canUpload: true, canManageAll: true };
    await act(async () => clientStore.set({ driveRevision: clientStore.getState().driveRevision + 1 }));
    await settle();
    expect([...shown.host.querySelectorAll('.drive-crumbs li')].map((li) => li.textContent)).toEqual(['Operaciones']);
    expect(rowOf('gamma')).toBeDefined();
  });
});
