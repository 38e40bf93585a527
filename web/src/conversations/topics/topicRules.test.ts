import { describe, expect, it } from 'vitest';
import type { Topic } from '../../core/entities';
import { byPosition, droppedOrder, firstUnused, topicIcons } from './topicRules';

const topic = (id: string, position: number, extra: Partial<Topic> = {}): Topic => ({ id, conversationId: 'c1', name: id, position, ...extra });

describe('droppedOrder', () => {
  const abcd = [topic('A', 0), topic('B', 1), topic('C', 2), topic('D', 3)];
  it.each([
    ['A', 'C', ['B', 'C', 'A', 'D']],
    ['C', 'A', ['C', 'A', 'B', 'D']],
    ['A', 'B', ['B', 'A', 'C', 'D']],
    ['D', 'A', ['D', 'A', 'B', 'C']],
    ['B', 'D', ['A', 'C', 'D', 'B']],
  ])('%s dropped on %s', (dragged, target, expected) => {
    expect(droppedOrder(abcd, dragged, target)).toEqual(expected);
  });

  it('moves nothing onto itself or onto a topic outside the order', () => {
    expect(droppedOrder(abcd, 'B', 'B')).toBeNull();
    expect(droppedOrder(abcd, 'B', 'Z')).toBeNull();
  });

  it('is computed on positions, not on the order the topics arrived in, and leaves archived ones out', () => {
    const shuffled = [topic('C', 2), topic('X', 1, { archivedAt: '2026-01-01' }), topic('A', 0), topic('B', 1)];
    expect(byPosition(shuffled).map((t) => t.id)).toEqual(['A', 'B', 'C']);
    expect(droppedOrder(byPosition(shuffled), 'A', 'C')).toEqual(['B', 'C', 'A']);
  });
});

describe('firstUnused', () => {
  it.each([
    ['no topic yet', [], { icon: '🌐', color: 'blue' }],
    ['archived ones count too', [topic('a', 0, { icon: '🌐', color: 'blue', archivedAt: '2026-01-01' }), topic('b', 1, { icon: '💰', color: 'green' })], { icon: '🌱', color: 'orange' }],
    [
      'every icon and colour in use',
      topicIcons.map((icon, i) => topic(`t${i}`, i, { icon, color: ['blue', 'green', 'orange', 'violet', 'magenta', 'aqua', 'red', 'yellow'][i % 8] })),
      { icon: '🌐', color: 'blue' },
    ],
  ])('%s', (_name, list, expected) => {
    expect(firstUnused(list)).toEqual(expected);
  });
});
