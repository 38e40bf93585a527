import { describe, expect, it } from 'vitest';
import type { Message } from '../../core/entities';
import { ReadTracker, type ReadInput } from './readTracking';

const msg = (seq: number, fields: Partial<Message> = {}) => ({ id: `m${seq}`, seq, conversationId: 'c', authorId: 'u', body: '', createdAt: '', ...fields }) as Message;
const texts = (...seqs: number[]) => seqs.map((seq) => msg(seq));
const activity = (seq: number) => msg(seq, { kind: 'system', body: JSON.stringify({ k: 'issue.created' }) });
const derived = (seq: number) => msg(seq, { kind: 'system', body: JSON.stringify({ k: 'derived.from' }) });

function input(fields: Partial<ReadInput>): ReadInput {
  return {
    conversation: { lastReadSeq: 0, historyFromSeq: 0 },
    messages: texts(1, 2, 3, 4, 5),
    visible: [],
    seen: new Set(),
    showActivity: false,
    jumped: new Set(),
    bottom: false,
    filter: null,
    generalMode: false,
    ...fields,
  };
}

describe('ReadTracker.advance', () => {
  it.each<[string, number, Partial<ReadInput>, number, number[]]>([
    ['moves over the rows seen next to the marker', 2, { visible: [3, 4] }, 4, []],
    ['keeps rows seen beyond a hole ahead', 2, { visible: [4, 5] }, 2, [4, 5]],
    ['starts from the marker when it is further on', 1, { conversation: { lastReadSeq: 3 }, visible: [4] }, 4, []],
    ['starts from the history start', 0, { conversation: { historyFromSeq: 4 }, visible: [5] }, 5, []],
    ['reads what the user is never shown', 2, { messages: [...texts(1, 2), derived(3), activity(4), msg(5)], visible: [5] }, 5, []],
    ['shown task activity waits to be seen', 2, { messages: [...texts(1, 2), activity(3)], showActivity: true }, 2, []],
    ['a jumped-to task activity waits to be seen', 2, { messages: [...texts(1, 2), activity(3)], jumped: new Set([3]) }, 2, []],
    ['at the bottom of everything reads to the last loaded', 1, { bottom: true, visible: [5], seen: new Set([5]) }, 5, []],
    ['at the bottom of "all" reads to the last loaded', 1, { bottom: true, filter: '__all' }, 5, []],
    ['at the bottom of a topic reads only what it shows', 1, { bottom: true, filter: 't1', visible: [2, 4] }, 2, [4]],
    ['at the bottom of "general" reads only what it shows', 1, { bottom: true, generalMode: true, visible: [2] }, 2, []],
  ])('%s', (_name, base, fields, expected, seenAfter) => {
    const read = input(fields);
    expect(new ReadTracker(base).advance(read)).toBe(expected);
    expect([...read.seen].sort()).toEqual(seenAfter);
  });

  it.each<[string, Partial<ReadInput>, boolean, boolean]>([
    ['at the bottom of everything reads a message coming at the end as it lands', { bottom: true }, false, true],
    ['at the bottom of "all" reads one as it lands', { bottom: true, filter: '__all' }, false, true],
    ['at the bottom of a topic leaves one to be seen', { bottom: true, filter: 't1' }, false, false],
    ['at the bottom of "general" leaves one to be seen', { bottom: true, generalMode: true }, false, false],
    ['above the bottom leaves one to be seen', {}, false, false],
    ['held by a mark-unread reads none', { bottom: true }, true, false],
  ])('%s', (_name, fields, held, reads) => {
    const tracker = new ReadTracker(1);
    tracker.advance(input({ bottom: true }));
    if (held) tracker.hold(3);
    else tracker.advance(input(fields));
    expect(tracker.readsAtEnd()).toBe(reads);
  });

  it('keeps its own position between calls, over a marker that lags behind', () => {
    const tracker = new ReadTracker(1);
    expect(tracker.advance(input({ visible: [2, 3] }))).toBe(3);
    expect(tracker.advance(input({ conversation: { lastReadSeq: 1 }, visible: [4] }))).toBe(4);
  });
});

describe('ReadTracker after a mark-unread', () => {
  it('reads nothing while held, not even at the bottom, and goes on from the new marker once released', () => {
    const tracker = new ReadTracker(0);
    expect(tracker.advance(input({ bottom: true }))).toBe(5);
    tracker.hold(2);
    const seen = new Set<number>();
    expect(tracker.advance(input({ conversation: { lastReadSeq: 2 }, visible: [3, 4, 5], bottom: true, seen }))).toBeNull();
    expect(seen.size).toBe(0);
    expect(tracker.release()).toBe(true);
    expect(tracker.release()).toBe(false);
    expect(tracker.advance(input({ conversation: { lastReadSeq: 2 }, visible: [3] }))).toBe(3);
  });

  it('does not read back up to where it stood before the hold', () => {
    const tracker = new ReadTracker(0);
    expect(tracker.advance(input({ visible: [1, 2, 3, 4, 5] }))).toBe(5);
    tracker.hold(1);
    tracker.release();
    expect(tracker.advance(input({ conversation: { lastReadSeq: 1 } }))).toBe(1);
  });
});
