import { describe, expect, it, vi } from 'vitest';
import type { Message } from './entities';
import { absoluteUrl, randomId, sharedPrefix, upsertBySeq, viewOnceStateFor } from './helpers';

const msg = (id: string, seq: number, extra: Partial<Message> = {}): Message => ({
  id, seq, conversationId: 'c', authorId: 'u1', body: id, createdAt: '2026-01-01T00:00:00Z', ...extra,
});

describe('upsertBySeq', () => {
  it.each([
    ['appends to an empty list', [], msg('a', 1), ['a']],
    ['appends after the last seq', [msg('a', 1), msg('b', 2)], msg('c', 3), ['a', 'b', 'c']],
    ['sorts a message older than the last', [msg('a', 5), msg('b', 10)], msg('c', 7), ['a', 'c', 'b']],
    ['replaces a known id in place', [msg('a', 1), msg('b', 2), msg('c', 3)], msg('b', 99, { body: 'new' }), ['a', 'b', 'c']],
  ])('%s', (_name, list, message, ids) => {
    const result = upsertBySeq(list, message);
    expect(result.map((m) => m.id)).toEqual(ids);
    expect(result).not.toBe(list);
  });

  it('keeps the replaced message itself', () => {
    const result = upsertBySeq([msg('a', 1), msg('b', 2)], msg('a', 1, { body: 'edited' }));
    expect(result[0].body).toBe('edited');
    expect(result).toHaveLength(2);
  });
});

describe('a line of windows made one message at a time', () => {
  // Long enough for the kept positions; short windows are searched.
  const n = 1200;
  const start = Array.from({ length: n }, (_, i) => msg(`m${i + 1}`, i + 1));
  const next = (k: number, extra: Partial<Message> = {}) => msg(`m${n + k}`, n + k, extra);

  it('finds every id along the line, in the newest window and in older ones', () => {
    const appended = upsertBySeq(start, next(1));
    const edited = upsertBySeq(appended, msg('m20', 20, { body: 'edited' }));
    const again = upsertBySeq(edited, next(1, { body: 'edited too' }));
    expect(again).toHaveLength(n + 1);
    expect([again[19].body, again[n].body]).toEqual(['edited', 'edited too']);
    // An older window of the line still finds its own messages, and not those added after it.
    expect(upsertBySeq(start, next(1, { body: 'other' }))).toHaveLength(n + 1);
    expect(upsertBySeq(appended, next(1, { body: 'other' }))).toHaveLength(n + 1);
    expect(upsertBySeq(start, msg('m7', 7, { body: 'seven' }))[6].body).toBe('seven');
  });

  it('keeps one entry per id when two windows were made from the same one', () => {
    const left = upsertBySeq(start, msg('x', n + 1));
    const right = upsertBySeq(start, msg('y', n + 1));
    const rightAgain = upsertBySeq(right, msg('x', n + 2));
    expect(upsertBySeq(left, msg('x', n + 1, { body: 'edited' })).map((m) => m.id).filter((id) => id === 'x')).toHaveLength(1);
    expect(upsertBySeq(rightAgain, msg('x', n + 2, { body: 'edited' }))).toHaveLength(n + 2);
    expect(upsertBySeq(left, msg('x', n + 1, { body: 'edited' }))).toHaveLength(n + 1);
  });

  it.each([
    ['an appended window', (w: Message[]) => upsertBySeq(w, next(1)), n],
    ['a replaced message', (w: Message[]) => upsertBySeq(w, msg('m30', 30, { body: 'new' })), 29],
    ['a sorted insertion', (w: Message[]) => upsertBySeq(w.filter((m) => m.seq !== 10), msg('m10', 10)), 9],
    ['two steps', (w: Message[]) => upsertBySeq(upsertBySeq(w, next(1)), msg('m40', 40, { body: 'new' })), 39],
    ['the same window', (w: Message[]) => w, n],
    ['an unrelated copy', (w: Message[]) => w.map((m) => ({ ...m })), 0],
  ])('tells how many leading messages %s shares', (_name, make, shared) => {
    expect(sharedPrefix(start, make(start))).toBe(shared);
  });
});

describe('viewOnceStateFor', () => {
  it.each([
    ['not view-once', msg('a', 1), 'u2', null],
    ['the author, even when opened', msg('a', 1, { viewOnce: true, viewOnceState: 'opened' }), 'u1', 'sent'],
    ['opened by state', msg('a', 1, { viewOnce: true, viewOnceState: 'opened' }), 'u2', 'opened'],
    ['opened by this user', msg('a', 1, { viewOnce: true, openedBy: [{ userId: 'u2', at: 'x' }] }), 'u2', 'opened'],
    ['opened by someone else only', msg('a', 1, { viewOnce: true, openedBy: [{ userId: 'u3', at: 'x' }] }), 'u2', 'unopened'],
  ])('%s', (_name, message, userId, expected) => {
    expect(viewOnceStateFor(message, userId)).toBe(expected);
  });
});

describe('randomId', () => {
  it('is a UUID from the cryptographic generator', () => {
    expect(randomId()).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
  });

  it('falls back to random base-36 text followed by the time in base 36 without randomUUID', () => {
    vi.stubGlobal('crypto', {});
    vi.spyOn(Math, 'random').mockReturnValue(0.5);
    vi.spyOn(Date, 'now').mockReturnValue(36 ** 3);
    try {
      expect(randomId()).toBe('i1000');
    } finally {
      vi.unstubAllGlobals();
    }
  });
});

describe('absoluteUrl', () => {
  it("uses the page's own origin when the build names no service origin", () => {
    expect(absoluteUrl('/invitacion/abc')).toBe(`${location.origin}/invitacion/abc`);
  });
});
