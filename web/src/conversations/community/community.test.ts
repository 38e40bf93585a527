import { beforeEach, describe, expect, it } from 'vitest';
import type { Conversation, Message } from '../../core/entities';
import { chosenCommunityId, communityKey, textMessagesNewestFirst } from './community';

const conv = (id: string, kind: Conversation['kind'], name: string | null): Conversation => ({ id, kind, name });
const list = [conv('d', 'direct', null), conv('m', 'multi', 'Novedades del chat'), conv('ops', 'group', 'Operaciones'), conv('news', 'internal', 'Las NOVEDADES'), conv('com', 'group', 'Community')];

beforeEach(() => localStorage.clear());

describe('the community group', () => {
  it.each([
    ['falls back to the first group or internal channel named like news', null, list, 'news'],
    ['keeps a stored choice that is still a group', 'ops', list, 'ops'],
    ['drops a stored choice that is not a group', 'm', list, 'news'],
    ['drops a stored choice that is gone', 'gone', list, 'news'],
    ['has none without a news-like name', null, list.slice(0, 3), null],
  ])('%s', (_name, stored, conversations, chosen) => {
    if (stored) localStorage.setItem(communityKey('u1'), stored);
    expect(chosenCommunityId('u1', conversations)).toBe(chosen);
  });

  it('remembers the choice per user', () => {
    localStorage.setItem(communityKey('u1'), 'ops');
    expect(chosenCommunityId('u2', list)).toBe('news');
  });
});

describe('community posts', () => {
  it('are the text messages, neither deleted nor view-once, newest first', () => {
    const m = (seq: number, extra: Partial<Message> = {}): Message => ({ id: `m${seq}`, conversationId: 'news', seq, authorId: 'a', body: 'x', createdAt: '', ...extra });
    const messages = [m(1), m(2, { kind: 'system' }), m(3, { deletedAt: '2026-01-01' }), m(4, { viewOnce: true }), m(5, { kind: 'text' }), m(6)];
    expect(textMessagesNewestFirst(messages).map((x) => x.seq)).toEqual([6, 5, 1]);
  });
});
