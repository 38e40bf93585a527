import { describe, expect, it } from 'vitest';
import type { WaChat } from '../core/entities';
import { isWorkWaChat, sortWaChats } from './waChats';

const chat = (accountId: string, jid: string, fields: Partial<WaChat> = {}): WaChat => ({ accountId, jid, ...fields });
const keys = (chats: WaChat[]) => chats.map((c) => `${c.accountId}/${c.jid}`);

describe('sortWaChats', () => {
  it.each([
    {
      name: 'pinned first, whatever its date',
      chats: [chat('a', '1', { lastMessageAt: '2026-12-16T10:00:00Z' }), chat('a', '2', { pinned: true, lastMessageAt: '2020-01-01T00:00:00Z' })],
      order: ['a/2', 'a/1'],
    },
    {
      name: 'newest first, missing and unreadable dates last',
      chats: [
        chat('a', 'none'),
        chat('a', 'old', { lastMessageAt: '2026-12-01T10:00:00Z' }),
        chat('a', 'bad', { lastMessageAt: 'yesterday' }),
        chat('a', 'new', { lastMessageAt: '2026-12-16T10:00:00Z' }),
      ],
      order: ['a/new', 'a/old', 'a/bad', 'a/none'],
    },
    {
      // "ab" + "c" and "a" + "bc" read the same joined without a separator.
      name: 'ties by account id, then chat id',
      chats: [chat('ab', 'c'), chat('a', 'bc'), chat('a', 'b')],
      order: ['a/b', 'a/bc', 'ab/c'],
    },
  ])('$name', ({ chats, order }) => {
    expect(keys(sortWaChats(chats))).toEqual(order);
    expect(keys(sortWaChats([...chats].reverse()))).toEqual(order);
  });
});

describe('isWorkWaChat', () => {
  it.each([
    [{ category: 'trabajo' }, true],
    [{ category: 'clientes' }, true],
    [{ category: 'amigos' }, false],
    [{ category: 'amigos', pinned: true }, true],
    [{ category: 'familia', inboxPinnedAt: '2026-12-16T10:00:00Z' }, true],
    [{}, false],
  ] as const)('%o -> %s', (fields, work) => {
    expect(isWorkWaChat(chat('a', '1', fields))).toBe(work);
  });
});
