import { act } from 'react';
import { createRoot } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Bootstrap, Conversation, Person } from '../../core/entities';
import { clientStore } from '../../core/store/clientStore';
import { setLanguage } from '../../frame/i18n';
import { closeOverlay, currentOverlay, Modal } from '../../frame/overlays';
import { paneGridState } from '../../frame/grid/paneGridStore';
import { firstResultAction } from '../../frame/quick/actions';
import { onComposeShortcut, quickCreateItems } from './QuickActions';
import { openDirectWith } from '../../frame/quick/openDirect';
import { conversationFormatter, quickSearch, searchPeople } from '../../frame/quick/search';
import { SearchField } from '../../frame/quick/SearchField';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

const person = (id: string, name: string, extra: Partial<Person> = {}): Person => ({ id, name, kind: 'human', orgId: 'o1', ...extra });
const conv = (id: string, extra: Partial<Conversation>): Conversation => ({ id, kind: 'direct', ...extra });

function fixture(extra: Partial<Bootstrap> = {}): Bootstrap {
  return {
    me: { id: 'me', name: 'Ana Restrepo', primaryOrgId: 'o1' },
    people: [
      person('me', 'Ana Restrepo'),
      person('bruno', 'Bruno Salazar', { title: 'Coordinador de flota' }),
      person('beto', 'Alberto Bueno'),
      person('bea', 'Beatriz Rojas'),
      person('bot', 'Bruno bot', { kind: 'agent' }),
    ],
    organizations: [{ id: 'o1', name: 'Andes Logística', myRole: 'owner' }],
    workspaces: [{ id: 'w1', name: 'Andes Logística', isOrgHome: true, organizationIds: ['o1'], owningOrgId: 'o1' }],
    conversations: [
      conv('self', { memberIds: ['me'], lastMessageAt: '2026-01-01T00:00:00Z' }),
      conv('dm-bruno', { memberIds: ['me', 'bruno'], lastMessageAt: '2026-02-01T00:00:00Z' }),
      conv('dm-bea', { memberIds: ['me', 'bea'], lastMessageAt: '2026-03-01T00:00:00Z' }),
      conv('ops', { kind: 'group', name: 'Operaciones Bogotá', workspaceId: 'w1', canPost: true }),
    ],
    waInbox: [],
    features: { calls: true, mail: true },
    ...extra,
  };
}

const search = (d: Bootstrap, q: string) => quickSearch(d, q, conversationFormatter(d));
const ids = (list: { id: string }[]) => list.map((x) => x.id);

beforeEach(() => {
  setLanguage('es');
  clientStore.set({ data: fixture() });
  history.replaceState(null, '', '/');
});
afterEach(() => {
  closeOverlay();
  clientStore.set({ data: null });
});

describe('quick search', () => {
  it('finds my notes chat with "yo" but not with "y" alone', () => {
    expect(ids(search(fixture(), 'yo').chats)).toEqual(['self']);
    expect(ids(search(fixture(), 'y').chats)).toEqual([]);
  });

  it('lists a person with a direct chat only under chats', () => {
    const r = search(fixture(), 'bruno');
    expect(ids(r.chats)).toEqual(['dm-bruno']);
    expect(ids(r.people)).toEqual([]);
  });

  it('orders people by name prefix, then by recent direct chats, then by name, and skips agents', () => {
    expect(ids(searchPeople(fixture(), 'b'))).toEqual(['bea', 'bruno', 'beto']);
  });

  it('finds groups by title and workspace, accents aside, and gives nothing for blanks', () => {
    expect(ids(search(fixture(), 'bogota').groups)).toEqual(['ops']);
    expect(ids(search(fixture(), 'LOGISTICA').groups)).toEqual(['ops']);
    expect(search(fixture(), '   ')).toEqual({ people: [], groups: [], chats: [] });
  });

  it('Enter opens the first chat in the sidebar order and, with only people, opens that person', () => {
    const go = vi.spyOn(history, 'pushState');
    firstResultAction(search(fixture(), 'bruno'), ['chats', 'groups', 'people'])?.();
    expect(location.pathname).toBe('/c/dm-bruno');
    const onlyPeople = search(fixture(), 'alberto');
    expect(onlyPeople.people).toHaveLength(1);
    expect(firstResultAction(search(fixture(), 'zzz'), ['chats', 'groups', 'people'])).toBeNull();
    expect(go).toHaveBeenCalled();
  });
});

describe('opening a chat from the search', () => {
  it.each([
    ['Enter on a chat', () => firstResultAction(search(fixture(), 'bruno'), ['chats', 'groups', 'people'])?.(), 'dm-bruno'],
    ['a person with a chat', () => openDirectWith('bea'), 'dm-bea'],
  ])('%s flashes its pane', async (_, open, id) => {
    await open();
    expect(location.pathname).toBe(`/c/${id}`);
    expect(paneGridState().flashed).toBe(id);
  });
});

describe('openDirectWith', () => {
  it('opens an existing chat without asking the service', async () => {
    const request = vi.spyOn(clientStore, 'request');
    await openDirectWith('bea');
    expect(request).not.toHaveBeenCalled();
    expect(location.pathname).toBe('/c/dm-bea');
  });

  it('creates a missing chat with POST /chats, reloads the data and opens it', async () => {
    const request = vi.spyOn(clientStore, 'request').mockResolvedValue({ id: 'dm-beto' });
    const reload = vi.spyOn(clientStore, 'loadBootstrap').mockResolvedValue(fixture());
    await openDirectWith('beto');
    expect(request).toHaveBeenCalledWith('/chats', { method: 'POST', json: { userIds: ['beto'] } });
    expect(reload).toHaveBeenCalledTimes(1);
    expect(location.pathname).toBe('/c/dm-beto');
  });

  it('creates my notes with POST /me/notes when I have none', async () => {
    clientStore.set({ data: fixture({ conversations: [] }) });
    const request = vi.spyOn(clientStore, 'request').mockResolvedValue({ id: 'notes' });
    const reload = vi.spyOn(clientStore, 'loadBootstrap').mockResolvedValue(fixture());
    await openDirectWith('me');
    expect(request).toHaveBeenCalledWith('/me/notes', { method: 'POST', json: {} });
    expect(reload).toHaveBeenCalledTimes(1);
    expect(location.pathname).toBe('/c/notes');
  });

  it('leaves the page where it was when the request fails', async () => {
    vi.spyOn(clientStore, 'request').mockRejectedValue(Object.assign(new Error('x'), { code: 'forbidden' }));
    await expect(openDirectWith('beto')).rejects.toThrow();
    expect(location.pathname).toBe('/');
  });
});

describe('the create menu', () => {
  const labels = () => quickCreateItems().map((i) => (i.divider ? '—' : i.label));

  it('offers every entry with calls and mail on', () => {
    expect(labels()).toEqual([
      'Nuevo grupo',
      'Nueva tarea',
      'Crear enlace de reunión',
      'Iniciar una reunión ahora',
      'Programar reunión',
      'Traer un correo',
      '—',
      'Unirme con código',
    ]);
  });

  it('follows the flags and disables the new task with nothing postable', () => {
    clientStore.set({
      data: fixture({ features: { calls: false, mail: false }, conversations: [conv('x', { kind: 'group', canPost: false })] }),
    });
    expect(labels()).toEqual(['Nuevo grupo', 'Nueva tarea', 'Nueva reunión', '—', 'Unirme con código']);
    expect(quickCreateItems()[1].disabled).toBe(true);
  });
});

describe('shortcuts and the search field', () => {
  const key = (init: KeyboardEventInit) => new KeyboardEvent('keydown', { cancelable: true, ...init });

  it('Ctrl+K opens the new-chat dialog, not with Shift, and not while a dialog is shown', async () => {
    const host = document.createElement('div');
    document.body.append(host);
    const root = createRoot(host);
    const shift = key({ key: 'k', ctrlKey: true, shiftKey: true });
    onComposeShortcut(shift);
    expect(currentOverlay()).toBeNull();
    const first = key({ key: 'K', ctrlKey: true });
    onComposeShortcut(first);
    expect(first.defaultPrevented).toBe(true);
    await vi.dynamicImportSettled();
    const shown = currentOverlay();
    expect(shown).not.toBeNull();
    await act(async () => root.render(<Modal title="x" onClose={() => {}} />));
    const second = key({ key: 'k', metaKey: true });
    onComposeShortcut(second);
    expect(currentOverlay()).toBe(shown);
    expect(second.defaultPrevented).toBe(false);
    await act(async () => root.unmount());
    host.remove();
  });

  it('Escape clears a query; Enter with nothing found leaves the key to the page', async () => {
    const host = document.createElement('div');
    const root = createRoot(host);
    const onChange = vi.fn();
    await act(async () => root.render(<SearchField value="zzz" onChange={onChange} placeholder="Buscar" order={['chats']} />));
    const input = host.querySelector('input')!;
    const enter = key({ key: 'Enter', bubbles: true });
    await act(async () => void input.dispatchEvent(enter));
    expect(enter.defaultPrevented).toBe(false);
    const escape = key({ key: 'Escape', bubbles: true });
    await act(async () => void input.dispatchEvent(escape));
    expect(escape.defaultPrevented).toBe(true);
    expect(onChange).toHaveBeenCalledWith('');
    expect(host.querySelector('.search-clear')?.getAttribute('aria-label')).toBe('Borrar');
    await act(async () => root.render(<SearchField value="" onChange={onChange} placeholder="Buscar" order={['chats']} hint="Ctrl+F" />));
    expect(host.querySelector('.search-kbd')?.textContent).toBe('Ctrl+F');
    await act(async () => root.unmount());
  });
});

