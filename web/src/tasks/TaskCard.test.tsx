import { describe, expect, it, vi } from 'vitest';
import type { Bootstrap, Issue } from '../core/entities';
import { clientStore } from '../core/store/clientStore';
import { settle } from '../frame/testing/render';
import { taskScreens } from './testing/taskScreens';
import { TaskCard } from './TaskCard';

const data: Bootstrap = {
  me: { id: 'me', name: 'Ana Restrepo' },
  people: [{ id: 'u-bruno', name: 'Bruno Salazar', kind: 'human', orgId: 'o1' }],
  conversations: [{ id: 'c1', kind: 'group', name: 'Operaciones', memberIds: ['me', 'u-bruno'] }],
  waInbox: [],
};
const task = (fields: Partial<Issue> = {}): Issue => ({ id: 't1', title: 'Inventario', status: 'open', conversationId: 'c1', ownerId: 'u-bruno', ...fields });

const show = taskScreens(data);

describe('a task card', () => {
  it('of a held task without comments asks for nothing and offers no comment link', async () => {
    clientStore.set({ issues: { t1: task({ commentCount: 0 }) } });
    const detail = vi.spyOn(clientStore, 'issueDetail');
    const shown = await show('/', <TaskCard issueId="t1" creatorId="u-bruno" canPost onOpen={() => {}} />);
    await settle();
    expect(detail).not.toHaveBeenCalled();
    expect(shown.$('.task-card-top')?.textContent).toBe('☑ Tarea de Bruno');
    expect(shown.$('.task-card-all')).toBeNull();
    expect(shown.$('.task-reply')).not.toBeNull();
  });

  it('of a task it could not load shows nothing, and of a held one marks itself failed', async () => {
    vi.spyOn(clientStore, 'issueDetail').mockRejectedValue(new Error('down'));
    const shown = await show('/', (
      <>
        <TaskCard issueId="gone" creatorId="me" canPost onOpen={() => {}} />
        <TaskCard issueId="t2" creatorId="me" canPost={false} onOpen={() => {}} />
      </>
    ));
    await settle();
    expect(document.querySelectorAll('.task-card')).toHaveLength(0);
    clientStore.set({ issues: { t2: task({ id: 't2', commentCount: 3, status: 'done' }) } });
    await settle();
    expect([...document.querySelectorAll('.task-card')].map((c) => c.className)).toEqual(['card task-card is-done is-failed']);
    expect(shown.$('.task-reply')).toBeNull();
  });
});
