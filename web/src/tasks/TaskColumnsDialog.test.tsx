import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Bootstrap } from '../core/entities';
import { clientStore } from '../core/store/clientStore';
import { setLanguage } from '../frame/i18n';
import { settle, show, type Shown } from '../frame/testing/render';
import { TaskColumnsDialog } from './TaskColumnsDialog';

const data = (canManage: boolean): Bootstrap => ({
  me: { id: 'me', name: 'Ana' },
  people: [],
  conversations: [
    { id: 'd1', kind: 'direct', memberIds: ['me'], canManage: true },
    { id: 'g1', kind: 'group', name: 'Operaciones', memberIds: ['me'], canManage },
  ],
  waInbox: [],
});

let shown: Shown | null = null;
beforeEach(() => {
  setLanguage('es');
  vi.spyOn(clientStore, 'taskColumns').mockResolvedValue({ columns: [], canEdit: true });
  vi.spyOn(clientStore, 'ticketIntake').mockResolvedValue({ intake: null });
});
afterEach(() => {
  shown?.unmount();
  shown = null;
  vi.restoreAllMocks();
});

describe('the columns dialog without a given group', () => {
  it('says so to a user who manages only a direct chat, and asks nothing', async () => {
    clientStore.set({ data: data(false) });
    shown = await show('/', <TaskColumnsDialog onClose={() => undefined} />);
    await settle();
    expect(shown.host.ownerDocument.body.textContent).toContain('No administras ningún grupo.');
    expect(clientStore.taskColumns).not.toHaveBeenCalled();
  });

  it('offers the groups the user manages, leaving out direct chats', async () => {
    clientStore.set({ data: data(true) });
    shown = await show('/', <TaskColumnsDialog onClose={() => undefined} />);
    await settle();
    const options = [...document.querySelectorAll('select[aria-label="Grupo"] option')].map((o) => o.textContent);
    expect(options).toEqual(['Operaciones']);
    expect(clientStore.taskColumns).toHaveBeenCalledWith('g1');
  });
});
