import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ApiError } from '../../core/apiError';
import { clientStore } from '../../core/store/clientStore';
import { errorText } from '../i18n';
import { showToast } from '../overlays';
import { openItemInPane, paneTargetOf, placeItemInSlot, shareIntoConversation, tasksSlot } from './gridItems';
import { loadPaneGrid, paneGridState } from './paneGridStore';

vi.mock('../overlays', async (original) => ({ ...(await original<typeof import('../overlays')>()), showToast: vi.fn() }));

const toast = vi.mocked(showToast);

beforeEach(() => {
  localStorage.clear();
  history.replaceState(null, '', '/');
  loadPaneGrid();
  toast.mockClear();
});

afterEach(() => vi.restoreAllMocks());

function gridOf(open: string[], pinned: string[]): void {
  localStorage.setItem('tolmur:split', JSON.stringify(open));
  localStorage.setItem('tolmur:split-pinned', JSON.stringify(pinned));
  loadPaneGrid();
}

const lastToast = () => toast.mock.calls.at(-1);

describe('openItemInPane', () => {
  it('stores a mail pane\'s title before opening it beside the active pane', () => {
    expect(openItemInPane({ kind: 'mail', provider: 'google', id: 'm1', subject: '', from: 'Ana' }, 'c1', null)).toBe(true);
    expect(paneGridState().open).toEqual(['c1', 'mail:google:m1']);
    expect(paneGridState().meta['mail:google:m1']).toEqual({ title: '(no subject)', sub: 'Ana' });
  });

  it('refuses items without a pane and a full pinned grid', () => {
    expect(openItemInPane({ kind: 'task', id: 't1' }, null, null)).toBe(false);
    const eight = ['a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'];
    localStorage.setItem('tolmur:split', JSON.stringify(eight));
    localStorage.setItem('tolmur:split-pinned', JSON.stringify(eight));
    loadPaneGrid();
    expect(openItemInPane({ kind: 'section', section: 'agenda' }, 'a', null)).toBe(false);
    expect(paneGridState().open).toEqual(eight);
  });

  it('gives the WhatsApp list its own sub line', () => {
    expect(paneTargetOf({ kind: 'section', section: 'wachats' })).toEqual({ key: 'wachats:', title: 'WhatsApp', sub: 'All conversations' });
  });
});

describe('placeItemInSlot', () => {
  it('keeps the tasks column for the tasks pane', () => {
    expect(placeItemInSlot({ kind: 'chat', id: 'c1' }, tasksSlot, 'General')).toBe(-1);
    expect(lastToast()?.[0]).toBe('That column is only for Tasks.');
    expect(placeItemInSlot({ kind: 'section', section: 'tasks' }, tasksSlot, '')).toBe(0);
    expect(paneGridState().open).toEqual(['tasks:']);
    expect(lastToast()?.[0]).toBe('“Tasks” pinned in the right column');
  });

  it('pins a conversation under the given name and a mail under its subject, with a way to the grid', () => {
    expect(placeItemInSlot({ kind: 'chat', id: 'c1' }, 0, 'General')).toBe(0);
    expect(lastToast()?.[0]).toBe('“General” pinned in slot 1');
    expect(placeItemInSlot({ kind: 'mail', provider: 'google', id: 'm1', subject: 'Factura', from: 'Ana' }, 5, 'ignored')).toBe(1);
    expect(lastToast()?.[0]).toBe('“Factura” pinned in slot 2');
    expect(paneGridState().meta['mail:google:m1']).toEqual({ title: 'Factura', sub: 'Ana' });
    expect([...paneGridState().pinned]).toEqual(['c1', 'mail:google:m1']);
    const action = lastToast()?.[1];
    expect(action?.label).toBe('See grid');
    action?.run();
    expect(location.pathname).toBe('/cuadricula');
  });

  it('names a pinned slot as the refusal, on a full grid and on one with room', () => {
    const eight = ['a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'];
    gridOf(eight, ['c']);
    expect(placeItemInSlot({ kind: 'chat', id: 'z' }, 2, 'Z')).toBe(-1);
    expect(lastToast()?.[0]).toBe('That slot is pinned. Pick another or unpin it.');
    gridOf(['a', 'b'], ['b']);
    expect(placeItemInSlot({ kind: 'chat', id: 'z' }, 1, 'Z')).toBe(-1);
    expect(lastToast()?.[0]).toBe('That slot is pinned. Pick another or unpin it.');
    expect(paneGridState().open).toEqual(['a', 'b']);
    expect(placeItemInSlot({ kind: 'chat', id: 'z' }, 8, 'Z')).toBe(-1);
    expect(lastToast()?.[0]).toBe('Every slot is pinned. Unpin one to replace it.');
    expect(placeItemInSlot({ kind: 'task', id: 't1' }, 0, 'T')).toBe(-1);
  });
});

describe('shareIntoConversation', () => {
  it('posts a task as its title and its address, then offers to open the chat', async () => {
    const send = vi.spyOn(clientStore, 'send').mockResolvedValue(undefined);
    expect(await shareIntoConversation({ kind: 'task', id: 't 1', title: 'Enviar la cotización' }, 'c1', 'Ventas')).toBe(true);
    expect(send).toHaveBeenCalledWith('c1', `☑ Enviar la cotización\n${location.origin}/asuntos?issue=t%201`);
    expect(lastToast()?.[0]).toBe('Brought to “Ventas”');
    lastToast()?.[1]?.run();
    expect(location.pathname).toBe('/c/c1');
  });

  it('shares a mail and a WhatsApp message by their ids', async () => {
    const mail = vi.spyOn(clientStore, 'shareMail').mockResolvedValue([]);
    const wa = vi.spyOn(clientStore, 'shareWhatsApp').mockResolvedValue([]);
    await shareIntoConversation({ kind: 'mail', provider: 'microsoft', id: 'm1' }, 'c1', 'Ventas');
    await shareIntoConversation({ kind: 'wamsg', accountId: 'a1', jid: 'j1', messageId: 'w1' }, 'c2', 'Compras');
    expect(mail).toHaveBeenCalledWith({ provider: 'microsoft', messageId: 'm1', conversationIds: ['c1'] });
    expect(wa).toHaveBeenCalledWith({ accountId: 'a1', jid: 'j1', messageId: 'w1', conversationIds: ['c2'] });
  });

  it('shows a failure and brings nothing else in', async () => {
    const failure = new ApiError(403, 'forbidden', 'No puedes', {});
    vi.spyOn(clientStore, 'shareMail').mockRejectedValue(failure);
    expect(await shareIntoConversation({ kind: 'mail', provider: 'google', id: 'm1' }, 'c1', 'Ventas')).toBe(false);
    expect(lastToast()).toEqual([errorText(failure)]);
    expect(await shareIntoConversation({ kind: 'chat', id: 'c9' }, 'c1', 'Ventas')).toBe(false);
    expect(toast).toHaveBeenCalledTimes(1);
  });
});
