import { act } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { Bootstrap, Conversation, Issue } from '../core/entities';
import { clientStore } from '../core/store/clientStore';
import { setLanguage } from '../frame/i18n';
import { show, type Shown } from '../frame/testing/render';
import { GroupRow } from './GroupRow';

let shown: Shown | null = null;
afterEach(() => {
  shown?.unmount();
  shown = null;
  clientStore.set({ data: null });
  vi.useRealTimers();
});

describe('a group row', () => {
  it('counts a task due today as overdue once midnight passes, with nothing else changing', async () => {
    vi.useFakeTimers({ now: new Date(2026, 4, 10, 23, 59, 30), toFake: ['Date', 'setInterval', 'clearInterval', 'setTimeout', 'clearTimeout'] });
    setLanguage('es');
    const conv: Conversation = { id: 'g1', kind: 'group', name: 'Operaciones', workspaceId: 'w' };
    const task: Issue = { id: 't1', title: 'Inventario', status: 'open', conversationId: 'g1', createdBy: 'me', dueDate: '2026-05-10' };
    clientStore.set({ data: { me: { id: 'me', name: 'Ana' }, people: [], conversations: [conv], waInbox: [] } as unknown as Bootstrap });
    shown = await show('/', <GroupRow g={{ conv, derived: [], issues: [task], label: 'Operaciones' }} ws={null} issuesOpen={new Set()} active={false} />);
    const chip = () => shown!.$('.issue-chip')!;
    expect(chip().classList.contains('is-overdue')).toBe(false);
    await act(async () => vi.advanceTimersByTime(60_000));
    expect(chip().classList.contains('is-overdue')).toBe(true);
  });
});
