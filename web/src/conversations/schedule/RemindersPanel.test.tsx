import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Bootstrap, Reminder } from '../../core/entities';
import { clientStore } from '../../core/store/clientStore';
import { setLanguage } from '../../frame/i18n';
import { show, type Shown } from '../../frame/testing/render';
import { RemindersPanel } from './reminders';

const NOW = new Date('2026-03-10T10:00:00Z');
const data = {
  me: { id: 'ana', name: 'Ana' },
  people: [],
  organizations: [],
  conversations: [{ id: 'c1', kind: 'group', title: 'Operaciones' }],
} as unknown as Bootstrap;
const reminder = (id: string, minutes: number, fields: Partial<Reminder> = {}): Reminder => ({
  id, conversationId: 'c1', messageId: null, remindAt: new Date(NOW.getTime() + minutes * 60_000).toISOString(), note: id, ...fields,
});

let shown: Shown | null = null;
beforeEach(() => {
  setLanguage('en');
  vi.useFakeTimers({ now: NOW });
});
afterEach(() => {
  shown?.unmount();
  shown = null;
  clientStore.set({ data: null, reminders: [] });
  vi.useRealTimers();
});

const cards = () => [...shown!.host.querySelectorAll('.rem-card')].map((card) => `${card.querySelector('b')?.textContent}${card.classList.contains('is-due') ? ' (due)' : ''}`);

describe('the home screen reminders', () => {
  it('lists every due one, then the next four, leaving out done ones and chats I am not in', async () => {
    clientStore.set({
      data,
      reminders: [
        reminder('due-1', -300), reminder('due-2', -1), reminder('done', -5, { doneAt: NOW.toISOString() }),
        reminder('elsewhere', -5, { conversationId: 'left' }),
        ...[10, 20, 30, 40, 50].map((m) => reminder(`next-${m}`, m)),
      ],
    });
    shown = await show('/', <RemindersPanel />);
    expect(shown.$('h2')?.textContent).toBe('Reminders');
    expect(cards()).toEqual(['due-1 (due)', 'due-2 (due)', 'next-10', 'next-20', 'next-30', 'next-40']);
  });

  it('shows a reminder without note by its message, and names its chat once', async () => {
    const message = { id: 'm7', conversationId: 'c1', seq: 7, authorId: 'ana', body: 'Llamar al proveedor', createdAt: '' };
    clientStore.set({
      data,
      conversations: { c1: { messages: [message], lastEventSeq: 0, hasMore: false, loaded: true, loading: false } },
      reminders: [reminder('of-message', 10, { note: null, messageId: 'm7' }), reminder('of-chat', 20, { note: null })],
    });
    shown = await show('/', <RemindersPanel />);
    const lines = [...shown.host.querySelectorAll('.rem-open')].map((b) => [b.querySelector('b')?.textContent, b.querySelector('span')?.textContent]);
    const chat = lines[1]![0]!;
    expect(lines[0]![0]).toBe('Llamar al proveedor');
    expect(lines[0]![1]!.startsWith(`${chat} · `)).toBe(true);
    expect(lines[1]![1]).not.toContain(chat);
    clientStore.set({ conversations: {} });
  });

  it('says so when there are none, and turns a card due at its time without input', async () => {
    clientStore.set({ data, reminders: [] });
    shown = await show('/', <RemindersPanel />);
    expect(shown.$('p.muted')?.textContent).toBe('You have no pending reminders.');
    act(() => clientStore.set({ reminders: [reminder('soon', 0.5)] }));
    expect(cards()).toEqual(['soon']);
    await act(async () => vi.advanceTimersByTime(30_000));
    expect(cards()).toEqual(['soon (due)']);
  });
});
