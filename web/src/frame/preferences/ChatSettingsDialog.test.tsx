import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Bootstrap, Conversation } from '../../core/entities';
import { clientStore } from '../../core/store/clientStore';
import { setLanguage } from '../i18n';
import { closeOverlay, currentOverlay } from '../overlays';
import { show, type Shown } from '../testing/render';
import { ChatSettingsButton, ChatSettingsDialog } from './ChatSettingsDialog';
import type { PersonalPreferences } from './types';

const conv: Conversation = { id: 'ops', kind: 'group', name: 'Operaciones', memberIds: ['me', 'bruno', 'ghost'] };

function fixture(): Bootstrap {
  return {
    me: { id: 'me', name: 'Ana Restrepo', primaryOrgId: 'o1' },
    people: [
      { id: 'me', name: 'Ana Restrepo', orgId: 'o1' },
      { id: 'bruno', name: 'Bruno Salazar', orgId: 'o1' },
    ],
    organizations: [{ id: 'o1', name: 'Andes', myRole: 'member' }],
    workspaces: [],
    conversations: [conv],
    waInbox: [],
  };
}

/** The service's copy of the record; PUT replaces it, a queued failure refuses the next PUT. */
let stored: PersonalPreferences;
let failNextPut = false;
let puts: PersonalPreferences[];
let shown: Shown | null = null;

beforeEach(() => {
  setLanguage('es');
  stored = { sections: [{ id: 's1', name: 'Clientes' }], conversations: { ops: { sectionId: 's1' } } };
  failNextPut = false;
  puts = [];
  // A new user per test, so the page's holder starts from nothing.
  clientStore.set({ data: { ...fixture(), me: { ...fixture().me, id: `me-${Math.random()}` } } });
  vi.spyOn(clientStore, 'request').mockImplementation(async (_path, options = {}) => {
    if (options.method === 'PUT') {
      if (failNextPut) {
        failNextPut = false;
        throw Object.assign(new Error('refused'), { status: 400, code: 'invalid_request' });
      }
      puts.push(options.json as PersonalPreferences);
      stored = structuredClone(options.json as PersonalPreferences);
    }
    return structuredClone(stored);
  });
});
afterEach(() => {
  shown?.unmount();
  shown = null;
  closeOverlay();
  vi.restoreAllMocks();
  clientStore.set({ data: null });
});

const settle = () => act(async () => {
  for (let i = 0; i < 20; i += 1) await Promise.resolve();
});
const select = (s: Shown, index: number) => s.host.querySelectorAll('select')[index];
const choose = async (element: HTMLSelectElement, value: string) => {
  await act(async () => {
    element.value = value;
    element.dispatchEvent(new Event('change', { bubbles: true }));
  });
};
const button = (s: Shown, text: string) => [...s.host.querySelectorAll('button')].find((b) => b.textContent?.includes(text));

describe('chat settings dialog', () => {
  it('shows the loaded record, and each control saves its one field over the rest', async () => {
    shown = await show('/', <ChatSettingsDialog conv={conv} onClose={() => undefined} />);
    await settle();
    expect(select(shown, 0).value).toBe('s1');
    expect(select(shown, 1).value).toBe('default');
    expect(select(shown, 2).value).toBe('system');

    await shown.press(button(shown, 'Añadir a favoritos'));
    await settle();
    expect(puts.at(-1)!.conversations.ops).toEqual({ sectionId: 's1', favorite: true });
    expect(button(shown, 'Quitar de favoritos')!.getAttribute('aria-pressed')).toBe('true');
    expect(button(shown, 'Archivar para mí')!.disabled).toBe(false);

    await choose(select(shown, 2), 'mono');
    await settle();
    expect(puts.at(-1)!.conversations.ops).toEqual({ sectionId: 's1', favorite: true, font: 'mono' });
  });

  it('disables the controls while a save runs', async () => {
    shown = await show('/', <ChatSettingsDialog conv={conv} onClose={() => undefined} />);
    await settle();
    let answer = () => undefined as void;
    vi.mocked(clientStore.request).mockImplementation((_path, options = {}) =>
      options.method === 'PUT'
        ? new Promise((resolve) => (answer = () => resolve(options.json)))
        : Promise.resolve(structuredClone(stored)),
    );
    await shown.press(button(shown, 'Archivar para mí'));
    await settle();
    expect(button(shown, 'Añadir a favoritos')!.disabled).toBe(true);
    expect([...shown.host.querySelectorAll('select')].every((x) => x.disabled)).toBe(true);
    expect(button(shown, 'Cerrar')!.disabled).toBe(false);
    answer();
    await settle();
    expect(button(shown, 'Desarchivar para mí')!.disabled).toBe(false);
  });

  it('saves "Sin sección" as null, not an empty text', async () => {
    shown = await show('/', <ChatSettingsDialog conv={conv} onClose={() => undefined} />);
    await settle();
    await choose(select(shown, 0), '');
    await settle();
    expect(puts.at(-1)!.conversations.ops.sectionId).toBeNull();
  });

  it('keeps showing the held record when a save fails', async () => {
    shown = await show('/', <ChatSettingsDialog conv={conv} onClose={() => undefined} />);
    await settle();
    failNextPut = true;
    await shown.press(shown.host.querySelector('input[type="checkbox"]'));
    await settle();
    expect(puts).toEqual([]);
    expect(shown.host.querySelector<HTMLInputElement>('input[type="checkbox"]')!.checked).toBe(false);
  });

  it('lists only known people, each opening a profile card', async () => {
    shown = await show('/', <ChatSettingsDialog conv={conv} onClose={() => undefined} />);
    await settle();
    expect([...shown.host.querySelectorAll('.btn.small')].map((b) => b.textContent)).toEqual([
      'Ana Restrepo · Ver perfil',
      'Bruno Salazar · Ver perfil',
    ]);
    await shown.press(button(shown, 'Bruno Salazar'));
    expect(currentOverlay()).not.toBeNull();
  });

  it('shows defaults while the record is not loaded yet', async () => {
    vi.mocked(clientStore.request).mockImplementation(() => new Promise(() => undefined));
    shown = await show('/', <ChatSettingsDialog conv={conv} onClose={() => undefined} />);
    expect(select(shown, 0).value).toBe('');
    expect(select(shown, 0).options).toHaveLength(1);
    expect(button(shown, 'Añadir a favoritos')).toBeTruthy();
  });
});

describe('chat settings button', () => {
  it('shows a star for a favourite and opens the dialog', async () => {
    stored.conversations.ops.favorite = true;
    shown = await show('/', <ChatSettingsButton conv={conv} />);
    await settle();
    const icon = shown.$('button.icon-btn')!;
    expect(icon.textContent).toBe('★');
    expect(icon.getAttribute('aria-label')).toBe('Organizar y personalizar este chat');
    await shown.press(icon);
    expect(currentOverlay()).not.toBeNull();
  });
});
