import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Bootstrap, Conversation, Message } from '../../core/entities';
import { clientStore } from '../../core/store/clientStore';
import { setLanguage } from '../../frame/i18n';
import { show, type Shown } from '../../frame/testing/render';
import { PinsDialog } from './PinsDialog';

const conv = { id: 'c1', kind: 'group' } as Conversation;
const pinned = { id: 'm9', conversationId: 'c1', seq: 9, authorId: 'bruno', body: 'x'.repeat(200), createdAt: '2026-12-15T10:00:00Z' } as Message;

let shown: Shown | null = null;
beforeEach(() => {
  setLanguage('es');
  clientStore.set({ data: { me: { id: 'ana', name: 'Ana' }, people: [{ id: 'bruno', name: 'Bruno' }], organizations: [], conversations: [conv] } as unknown as Bootstrap });
});
afterEach(() => {
  shown?.unmount();
  shown = null;
  vi.restoreAllMocks();
  clientStore.set({ data: null });
});

describe('PinsDialog', () => {
  it('shows loading, then the pins cut to 140 characters; a click closes and jumps', async () => {
    let answer: (list: Message[]) => void = () => {};
    vi.spyOn(clientStore, 'loadPins').mockReturnValue(new Promise((resolve) => (answer = resolve)));
    const onJump = vi.fn();
    const onClose = vi.fn();
    shown = await show('/', <PinsDialog conv={conv} onJump={onJump} onClose={onClose} />);
    expect(shown.$('.pins-list')?.textContent).toBe('Cargando…');
    await act(async () => answer([pinned]));
    expect(shown.$('.pins-excerpt')?.textContent).toHaveLength(140);
    await shown.press(shown.$('.pins-row'));
    expect(onClose).toHaveBeenCalled();
    expect(onJump).toHaveBeenCalledWith(9);
  });

  it('shows the empty text when there are no pins or they cannot be loaded', async () => {
    vi.spyOn(clientStore, 'loadPins').mockRejectedValue(new Error('boom'));
    shown = await show('/', <PinsDialog conv={conv} onJump={() => {}} onClose={() => {}} />);
    await vi.waitFor(() => expect(shown!.$('.pins-list')?.textContent).toBe('No hay mensajes fijados.'));
  });
});
