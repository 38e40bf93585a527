import { act } from 'react';
import { createRoot } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import type { Bootstrap, Conversation } from '../core/entities';
import { clientStore } from '../core/store/clientStore';
import { setLanguage } from '../frame/i18n';
import { currentContextMenu, closeContextMenu } from '../frame/overlays';
import { ConversationRow } from './ConversationRow';
import { directEntries, inboxEntries, privateChats } from './lists';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

const conv = (id: string, extra: Partial<Conversation>): Conversation => ({ id, kind: 'group', workspaceId: 'w', ...extra });

function data(conversations: Conversation[]): Bootstrap {
  return {
    me: { id: 'me', name: 'Ana' },
    people: [{ id: 'p', name: 'Pedro' }],
    conversations,
    waInbox: [
      { accountId: 'acc', jid: '1@s.whatsapp.net', name: 'Cliente', inboxPlace: 'dms', unread: 1, lastMessageAt: '2026-05-01T00:00:00Z' },
      { accountId: 'acc', jid: '2@s.whatsapp.net', name: 'Oculto', inboxPlace: 'dms', hidden: true },
    ],
  };
}

beforeEach(() => setLanguage('es'));
afterEach(() => {
  clientStore.set({ data: null });
  closeContextMenu();
});

describe('sidebar lists', () => {
  const all = [
    conv('g-old', { lastMessageAt: '2026-01-01T00:00:00Z' }),
    conv('g-thread-parent', { lastMessageAt: '2026-02-01T00:00:00Z' }),
    conv('thread', { parentId: 'g-thread-parent', deriveKind: 'thread', unread: 4, lastMessageAt: '2026-02-02T00:00:00Z' }),
    conv('dm', { kind: 'direct', workspaceId: null, memberIds: ['me', 'p'], lastMessageAt: '2026-03-01T00:00:00Z' }),
    conv('side', { kind: 'multi', workspaceId: null, parentId: 'dm', deriveKind: 'side', lastMessageAt: '2026-04-01T00:00:00Z' }),
    conv('dm-thread', { kind: 'direct', workspaceId: null, parentId: 'dm', deriveKind: 'thread' }),
  ];

  it('keeps side chats among the private chats and leaves derived threads out', () => {
    expect(privateChats(data(all)).map((c) => c.id)).toEqual(['side', 'dm']);
  });

  it('mixes groups with their threads counted, chats and placed WhatsApp chats in list order', () => {
    const entries = inboxEntries(data(all), 'all');
    // Both unread: the later activity first.
    expect(entries.map((e) => e.c.id)).toEqual(['wa:acc:1@s.whatsapp.net', 'g-thread-parent', 'side', 'dm', 'g-old']);
    expect(entries[1]).toMatchObject({ threadUnread: 4, c: { unread: 4 } });
    expect(inboxEntries(data(all), 'unread').map((e) => e.c.id)).toEqual(['wa:acc:1@s.whatsapp.net', 'g-thread-parent']);
    expect(directEntries(data(all), 'all').map((e) => e.c.id)).toEqual(['wa:acc:1@s.whatsapp.net', 'side', 'dm']);
  });
});

describe('ConversationRow', () => {
  it('drags the conversation id and its address, and opens the conversation menu', async () => {
    const c = conv('g1', { name: 'Operaciones', unread: 150 });
    clientStore.set({ data: data([c]) });
    const host = document.createElement('div');
    const root = createRoot(host);
    await act(async () => root.render(<ConversationRow c={c} />));
    const row = host.querySelector('a.side-conv')!;
    expect(row.getAttribute('href')).toBe('/c/g1');
    expect(row.querySelector('.pill')?.textContent).toBe('99+');
    const written: Record<string, string> = {};
    const transfer = { setData: (type: string, value: string) => (written[type] = value), effectAllowed: '' };
    const drag = new Event('dragstart', { bubbles: true }) as Event & { dataTransfer: unknown };
    Object.defineProperty(drag, 'dataTransfer', { value: transfer });
    await act(async () => void row.dispatchEvent(drag));
    expect(written).toEqual({ 'application/x-tolmur-conversation': 'g1', 'text/uri-list': `${location.origin}/c/g1` });
    expect(transfer.effectAllowed).toBe('copyMove');
    await act(async () => void row.dispatchEvent(new MouseEvent('contextmenu', { bubbles: true, clientX: 20, clientY: 30 })));
    expect(currentContextMenu()?.items.map((i) => i.label ?? '—')).toEqual([
      'Abrir',
      'Abrir en otra pestaña',
      // A wide window whose grid does not show the conversation yet.
      'Abrir al lado',
      '—',
      'Fijar arriba',
      'Marcar como leído',
      'Silenciar',
      'Sonido del chat',
      '—',
      'Vista previa de enlaces',
      'Programar una reunión',
      '—',
      'Copiar enlace',
      '—',
      'Salir del grupo',
    ]);
    await act(async () => root.unmount());
  });
});
