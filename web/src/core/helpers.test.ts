import { describe, expect, it, vi } from 'vitest';
import type { Message } from './entities';
import { absoluteUrl, randomId, upsertBySeq, viewOnceStateFor } from './helpers';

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
