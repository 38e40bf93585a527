import { afterEach, describe, expect, it, vi } from 'vitest';
import type { Topic } from '../../core/entities';
import { clientStore } from '../../core/store/clientStore';
import { activeTopics, topicIdSet } from './topics';

const topic = (id: string, archivedAt: string | null = null): Topic => ({ id, conversationId: 'c', name: id, archivedAt });

afterEach(() => {
  vi.restoreAllMocks();
  clientStore.set({ topics: {} });
});

describe('topic ids before a jump', () => {
  it('uses the topics held, without the archived ones', async () => {
    const load = vi.spyOn(clientStore, 'loadTopics');
    clientStore.set({ topics: { c: [topic('a'), topic('b', '2026-01-01T00:00:00Z')] } });
    expect([...(await topicIdSet('c'))]).toEqual(['a']);
    expect(load).not.toHaveBeenCalled();
  });

  it.each([
    ['loads them when none are held', async () => [topic('x')], ['x']],
    ['gives none when the load fails', async () => Promise.reject(new Error('down')), []],
  ])('%s', async (_name, answer, ids) => {
    vi.spyOn(clientStore, 'loadTopics').mockImplementation(answer as () => Promise<Topic[]>);
    expect([...(await topicIdSet('c'))]).toEqual(ids);
  });

  it('keeps topics without an archive date', () => {
    expect(activeTopics([topic('a'), topic('b', 'x')]).map((t) => t.id)).toEqual(['a']);
  });
});
