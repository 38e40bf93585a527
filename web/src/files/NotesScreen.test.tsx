import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Bootstrap } from '../core/entities';
import { clientStore } from '../core/store/clientStore';
import { setLanguage } from '../frame/i18n';
import { settle, show, type Shown } from '../frame/testing/render';
import type { DriveFile, Note } from './drive/driveApi';
import { NotesScreen } from './NotesScreen';

let nextPick: File[] = [];
vi.mock('./pickFiles', () => ({ pickFiles: (_kind: string, callback: (files: File[]) => void) => callback(nextPick) }));

const data: Bootstrap = {
  me: { id: 'ana', name: 'Ana Restrepo', primaryOrgId: 'o1' },
  people: [{ id: 'ana', name: 'Ana Restrepo', orgId: 'o1' }],
  conversations: [{ id: 'c1', kind: 'group', name: 'Operaciones', memberIds: ['ana'] }],
  waInbox: [],
};

const driveFile = (i: number): DriveFile => ({ id: `f${i}`, folderId: null, name: `f${i}.txt`, contentType: 'text/plain', size: 1, createdBy: 'ana', createdAt: '', visibility: 'private' });
const note = (fields: Partial<Note> = {}): Note => ({ id: 'n1', title: 'Viaje', body: '', tags: [], files: [], links: [], updatedAt: '2026-03-09T12:00:00Z', ...fields });

let notes: Note[];
let sent: { method: string; path: string; json?: unknown }[];
let shown: Shown | null = null;

beforeEach(() => {
  setLanguage('es');
  notes = [];
  sent = [];
  nextPick = [];
  clientStore.set({ data: { ...data }, issues: { t1: { id: 't1', title: 'Revisar contrato', status: 'open', conversationId: 'c1' } as never } });
  vi.spyOn(clientStore, 'loadIssues').mockResolvedValue([]);
  vi.spyOn(clientStore, 'request').mockImplementation(async (path, options = {}) => {
    const method = options.method ?? 'GET';
    sent.push({ method, path, json: options.json });
    if (path === '/notes' && method === 'GET') return structuredClone(notes);
    if (path === '/notes' && method === 'POST') return note({ id: 'new', ...(options.json as object) });
    if (path.startsWith('/drive/files')) return driveFile(100 + sent.length);
    return {};
  });
});
afterEach(() => {
  shown?.unmount();
  shown = null;
  vi.restoreAllMocks();
  vi.unstubAllGlobals();
  clientStore.set({ data: null, issues: {} });
});

const button = (text: string) => [...document.querySelectorAll('button')].find((b) => b.textContent?.includes(text));
const alertText = () => document.querySelector('.note-editor [role=alert]')?.textContent ?? '';
const choose = (selector: string, value: string) =>
  act(async () => {
    const select = document.querySelector<HTMLSelectElement>(selector)!;
    select.value = value;
    select.dispatchEvent(new Event('change', { bubbles: true }));
  });

async function openNew(): Promise<void> {
  shown = await show('/notas', <NotesScreen />);
  await settle();
  await shown.press(shown.$('.notes-new'));
}

describe('notes', () => {
  it('refuses an ftp link and keeps the same https link once', async () => {
    await openNew();
    await shown!.type('.note-link', 'ftp://x.test/a');
    await shown!.press(button('Añadir enlace'));
    expect(alertText()).toBe('Escribe un enlace http o https válido.');
    for (let i = 0; i < 2; i += 1) {
      await shown!.type('.note-link', 'https://x.test/plan');
      await shown!.press(button('Añadir enlace'));
    }
    expect([...document.querySelectorAll('.note-links a')].map((a) => a.textContent)).toEqual(['https://x.test/plan']);
  });

  it('with 49 files refuses a pick of two before uploading anything, and takes one', async () => {
    notes = [note({ files: Array.from({ length: 49 }, (_, i) => driveFile(i)) })];
    shown = await show('/notas', <NotesScreen />);
    await settle();
    await shown.press(shown.$('.note-open'));
    nextPick = [new File(['a'], 'a.txt'), new File(['b'], 'b.txt')];
    await shown.press(button('Añadir imágenes'));
    await settle();
    expect(alertText()).toBe('Una nota admite hasta 50 archivos.');
    expect(sent.filter((r) => r.path.startsWith('/drive/files'))).toEqual([]);
    nextPick = [new File(['a'], 'a.txt')];
    await shown.press(button('Añadir imágenes'));
    await settle();
    expect(document.querySelectorAll('.note-file')).toHaveLength(50);
    expect(sent.filter((r) => r.path.startsWith('/drive/files')).map((r) => r.path)).toEqual(['/drive/files?name=a.txt']);
  });

  it('stops at an empty file, keeping those uploaded before it', async () => {
    await openNew();
    nextPick = [new File(['a'], 'a.txt'), new File([], 'vacio.txt'), new File(['c'], 'c.txt')];
    await shown!.press(button('Añadir imágenes'));
    await settle();
    expect(alertText()).toBe('Cada archivo debe pesar entre 1 byte y 25 MB.');
    expect(document.querySelectorAll('.note-file')).toHaveLength(1);
  });

  it('tags a chat and a task and posts nothing but the note', async () => {
    await openNew();
    await shown!.type('.note-title', 'Viaje');
    await choose('.note-pick-chat', 'c1');
    await choose('.note-pick-task', 't1');
    await choose('.note-pick-chat', 'c1');
    sent = [];
    await shown!.press(button('Guardar nota'));
    await settle();
    expect(sent.map((r) => `${r.method} ${r.path}`)).toEqual(['POST /notes']);
    expect((sent[0]!.json as Note).tags).toEqual([
      { kind: 'conversation', id: 'c1', label: 'Operaciones' },
      { kind: 'issue', id: 't1', label: 'Revisar contrato' },
    ]);
    expect(document.querySelector('.note-item-title')?.textContent).toBe('Viaje');
  });

  it('loads again when the window gains focus, and asks before deleting', async () => {
    notes = [note()];
    shown = await show('/notas', <NotesScreen />);
    await settle();
    await act(async () => window.dispatchEvent(new Event('focus')));
    await settle();
    expect(sent.filter((r) => r.path === '/notes')).toHaveLength(2);

    const confirm = vi.fn(() => false);
    vi.stubGlobal('confirm', confirm);
    await shown.press(shown.$('.note-open'));
    await shown.press(button('Eliminar'));
    expect(confirm).toHaveBeenCalledWith('Eliminar esta nota? Los archivos siguen en Mis archivos.');
    expect(sent.some((r) => r.method === 'DELETE')).toBe(false);
    confirm.mockReturnValue(true);
    await shown.press(button('Eliminar'));
    await settle();
    expect(sent.filter((r) => r.method === 'DELETE').map((r) => r.path)).toEqual(['/notes/n1']);
    expect(document.querySelector('.note-item')).toBeNull();
  });
});
