import { act } from 'react';
import { createRoot } from 'react-dom/client';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { Bootstrap, Conversation } from '../core/entities';
import { clientStore } from '../core/store/clientStore';
import { ConversationRow } from './ConversationRow';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

// A page served under a base path: every address it writes starts with it.
vi.mock('../frame/router/navigate', async (original) => ({ ...(await original<object>()), withBase: (path: string) => `/app${path}` }));

afterEach(() => clientStore.set({ data: null }));

describe('a conversation row under a base path', () => {
  it('links to the conversation under that path', async () => {
    const c: Conversation = { id: 'g1', kind: 'group', name: 'Operaciones', workspaceId: 'w' };
    clientStore.set({ data: { me: { id: 'me', name: 'Ana' }, people: [], conversations: [c], waInbox: [] } as Bootstrap });
    const host = document.createElement('div');
    const root = createRoot(host);
    await act(async () => root.render(<ConversationRow c={c} />));
    expect(host.querySelector('a.side-conv')!.getAttribute('href')).toBe('/app/c/g1');
    act(() => root.unmount());
  });
});
