import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Bootstrap } from '../../core/entities';
import { clientStore } from '../../core/store/clientStore';
import { setLanguage } from '../../frame/i18n';
import { OverlayHost, ToastHost } from '../../frame/overlays';
import { settle, show, type Shown } from '../../frame/testing/render';
import { readDraft } from '../composer/composerText';
import { conversationHost, currentConversationHost, useConversationHost } from './conversationHost';
import { useOfferedDrafts } from '../messages/offeredDrafts';

const data = {
  me: { id: 'me', name: 'Ana Restrepo' },
  people: [
    { id: 'me', name: 'Ana Restrepo', kind: 'human' },
    { id: 'b1', name: 'Bruno Salazar', kind: 'human' },
    { id: 'b2', name: 'Bruno Díaz', kind: 'human' },
    { id: 'jose', name: 'José Pérez', kind: 'human' },
    { id: 'bot', name: 'Qx', kind: 'agent', orgId: 'o1' },
  ],
  conversations: [{ id: 'c1', kind: 'group', name: 'Operaciones', memberIds: ['me', 'jose'], canPost: true }],
  waInbox: [],
} as Bootstrap;

let shown: Shown | null = null;
beforeEach(() => {
  setLanguage('es');
  localStorage.clear();
  clientStore.set({ data });
});
afterEach(() => {
  shown?.unmount();
  shown = null;
  clientStore.set({ data: null });
  vi.restoreAllMocks();
});

const hosts = () => (
  <>
    <OverlayHost />
    <ToastHost />
  </>
);

describe('messagePerson', () => {
  it.each([
    ['bruno salazar', 'b1'],
    ['Jose', 'jose'],
    ['Bruno', null],
    ['Qx', null],
    ['Ana', null],
  ])('opens the direct chat of %j only when the name points at one person', async (name, personId) => {
    const open = vi.spyOn(clientStore, 'openDirect').mockResolvedValue({ id: 'd9' });
    shown = await show('/c/c1', hosts());
    await act(() => conversationHost('c1').messagePerson(name, 'Hola, ¿cómo va?'));
    await settle();
    if (personId) {
      expect(open).toHaveBeenCalledWith(personId);
      expect([location.pathname, readDraft('d9')]).toEqual(['/c/d9', 'Hola, ¿cómo va?']);
    } else {
      expect(open).not.toHaveBeenCalled();
      expect([...document.querySelectorAll('.toast')].at(-1)?.textContent).toContain(`No encontré a ${name} entre tus contactos.`);
    }
  });
});

describe('task and reminder', () => {
  it('opens the new-task dialog of the chat with the suggestion, finishing when it closes', async () => {
    shown = await show('/c/c1', hosts());
    let done = false;
    let opened: Promise<void> = Promise.resolve();
    await act(async () => {
      opened = conversationHost('c1').task({ messageId: 'm1', title: 'Llamar al puerto', assigneeName: 'jose', due: '2026-03-01' }).then(() => void (done = true));
    });
    await vi.waitFor(() => expect(document.querySelector<HTMLInputElement>('.new-issue input')?.value).toBe('Llamar al puerto'));
    expect(document.querySelector<HTMLInputElement>('.new-issue input[type="date"]')?.value).toBe('2026-03-01');
    expect([...document.querySelectorAll('.new-issue button[aria-pressed="true"]')].map((b) => b.textContent)).toEqual(['José Pérez']);
    expect(done).toBe(false);
    await shown.press([...document.querySelectorAll('button')].find((b) => b.textContent === 'Cancelar'));
    await opened;
    expect(done).toBe(true);
  });

  it('opens the reminder dialog with the note and the day at 09:00', async () => {
    shown = await show('/c/c1', hosts());
    await act(async () => void conversationHost('c1').reminder({ title: 'Revisar contrato', due: '2026-03-02' }));
    await vi.waitFor(() => expect(document.querySelector<HTMLInputElement>('input[type="datetime-local"]')?.value).toBe('2026-03-02T09:00'));
    expect(document.querySelector('textarea')?.value).toBe('Revisar contrato');
  });
});

function Receiver({ id, onText }: { id: string; onText: (text: string) => void }) {
  useOfferedDrafts(id, onText);
  return null;
}

function Screen({ id }: { id: string }) {
  useConversationHost(id);
  return null;
}

describe('drafts and the current host', () => {
  it('hands a draft to the open composer of the chat, or stores it for the next one', async () => {
    const taken: string[] = [];
    shown = await show('/c/c1', <Receiver id="c1" onText={(text) => taken.push(text)} />);
    conversationHost('c1').useDraft('Te confirmo mañana');
    conversationHost('c2').useDraft('Otro chat');
    expect([taken, readDraft('c1'), readDraft('c2')]).toEqual([['Te confirmo mañana'], '', 'Otro chat']);
  });

  it('is the current host of its conversation only while the view shows it', async () => {
    shown = await show('/c/c1', <Screen id="c1" />);
    expect(currentConversationHost('c1')).not.toBeNull();
    shown.unmount();
    shown = null;
    expect(currentConversationHost('c1')).toBeNull();
  });
});
