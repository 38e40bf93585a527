import { describe, expect, it } from 'vitest';
import type { Conversation } from '../core/entities';
import { traceChains } from './traceChains';

const conv = (id: string, parentId: string | null = null, lastMessageAt: string | null = null, kind: Conversation['kind'] = 'group'): Conversation => ({ id, kind, parentId, lastMessageAt });

const shape = (list: Conversation[]) => traceChains(list).map((chain) => chain.map((n) => `${n.conv.id}@${n.depth}`));

describe('traceChains', () => {
  it.each([
    ['a parent and its branches, older first, depth-first', [conv('r'), conv('b', 'r', '2026-02-01'), conv('a', 'r', '2026-01-01'), conv('a1', 'a')], [['r@0', 'a@1', 'a1@2', 'b@1']]],
    ['a branch never written in comes before the written ones', [conv('r'), conv('w', 'r', '2026-01-01'), conv('e', 'r')], [['r@0', 'e@1', 'w@1']]],
    ['a root I cannot see: the chain starts at its first visible branch', [conv('b', 'hidden'), conv('b1', 'b'), conv('b2', 'b1')], [['b@0', 'b1@1', 'b2@2']]],
    ['a lone branch of a hidden parent is a chain of one', [conv('x', 'hidden')], [['x@0']]],
    ['conversations without branches make no chain', [conv('g'), conv('h')], []],
    ['direct chats take no part', [conv('d', null, null, 'direct'), conv('t', 'd')], [['t@0']]],
  ])('%s', (_name, list, expected) => {
    expect(shape(list)).toEqual(expected);
  });
});
