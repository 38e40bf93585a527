import { describe, expect, it } from 'vitest';
import type { Message } from '../../core/entities';
import { advanceSeenSeq, firstUnreadTarget, isDerivedFromMessage } from './readPosition';

const msgs = (...seqs: number[]) => seqs.map((seq) => ({ id: `m${seq}`, seq, conversationId: 'c', authorId: 'u', body: '', createdAt: '' }) as Message);

describe('firstUnreadTarget', () => {
  it.each([
    ['nothing unread', msgs(5, 6), 4, 0, true, null],
    ['no messages, more history', [], 4, 2, true, 'older'],
    ['no messages, nothing older', [], 4, 2, false, null],
    ['first loaded beyond the read position', msgs(10, 11), 4, 7, true, 'older'],
    ['the next after the read position', msgs(4, 5, 6), 4, 2, true, 5],
    ['a gap after the read position', msgs(3, 4, 6, 7), 4, 3, false, null],
    ['first loaded beyond, nothing older: a gap', msgs(10, 11), 4, 7, false, null],
    ['no read position: counted from the end', msgs(1, 2, 3, 4), null, 2, true, 3],
    ['no read position, fewer loaded', msgs(3, 4), null, 9, true, 3],
  ] as const)('%s', (_name, messages, readFrom, unread, hasMore, expected) => {
    const target = firstUnreadTarget(messages, readFrom, unread, hasMore);
    expect(typeof target === 'object' && target ? target.seq : target).toBe(expected);
  });
});

describe('advanceSeenSeq', () => {
  it('moves over consecutive seen seqs and keeps the ones beyond a hole', () => {
    const seen = new Set<number>([9]);
    expect(advanceSeenSeq(4, seen, [6, 7, 3])).toBe(4);
    expect([...seen].sort()).toEqual([6, 7, 9]);
    expect(advanceSeenSeq(4, seen, [5])).toBe(7);
    expect([...seen]).toEqual([9]);
  });

  it('drops seqs at or below a read seq that moved on elsewhere', () => {
    const seen = new Set<number>([5, 6, 12]);
    expect(advanceSeenSeq(10, seen, [])).toBe(10);
    expect([...seen]).toEqual([12]);
  });
});

describe('isDerivedFromMessage', () => {
  it.each([
    ['system', '{"k":"derived.from","id":"x"}', true],
    ['system', '{"k":"issue.created"}', false],
    ['system', '{"k":"derived.from"', false],
    ['text', '{"k":"derived.from"}', false],
  ])('%s %s', (kind, body, expected) => {
    expect(isDerivedFromMessage({ kind, body })).toBe(expected);
  });
});
