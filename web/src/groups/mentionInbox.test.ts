import { describe, expect, it } from 'vitest';
import type { Bootstrap, Conversation } from '../core/entities';
import { inboxState, mentionPieces, mentionPlace, nextToAnswer, readMentionItems, type MentionItem } from './mentionInbox';

const item = (id: string, conversationId: string, answered = false) =>
  ({ conversationId, createdAt: '', read: false, answered, all: false, message: { id, seq: 1, authorId: 'b', body: '', mentions: [], refs: [], attachments: [], topicId: null } }) as MentionItem;

describe('nextToAnswer', () => {
  const items = [item('1', 'a'), item('2', 'a', true), item('3', 'a'), item('4', 'ro')];
  const canPost = (id: string) => id !== 'ro';
  it.each([
    [0, [], '3'],
    [0, ['3'], null],
    [2, [], null],
    [3, [], null],
  ])('after %i with %j answered here', (from, done, expected) => {
    expect(nextToAnswer(items, from, new Set(done), canPost)?.message.id ?? null).toBe(expected);
  });
});

describe('inboxState', () => {
  const base = { error: null, loaded: true, count: 0, search: '', pending: true };
  it.each([
    [{ loaded: false, error: 'x' }, { error: 'x' }],
    [{ loaded: false }, { key: 'common.loading' }],
    [{ count: 2 }, null],
    [{ search: 'precio' }, { key: 'mention.noResults' }],
    [{}, { key: 'mention.allDone' }],
    [{ pending: false }, { key: 'mention.empty' }],
  ])('%j', (change, expected) => expect(inboxState({ ...base, ...change })).toEqual(expected));
});

describe('mentionPlace', () => {
  const data = { me: { id: 'ana', name: 'Ana' }, people: [], conversations: [] } as unknown as Bootstrap;
  it.each([
    [{ kind: 'group', name: 'Ops', deriveKind: 'side' }, '💬'],
    [{ kind: 'multi', name: 'Puerto' }, '👥'],
    [{ kind: 'internal', name: 'Equipo' }, '◌'],
    [{ kind: 'group', name: 'Ops' }, '#'],
  ])('%j', (c, glyph) => expect(mentionPlace(data, { id: 'c', ...c } as Conversation).glyph).toBe(glyph));
});

describe('reading the service', () => {
  it('keeps well-formed entries and their spans, and marks my mentions and @all', () => {
    const [first, ...rest] = readMentionItems([
      { conversationId: 'c', createdAt: 't', read: true, message: { id: 'm', seq: 3, authorId: 'b', body: '@Ana y @todos', mentions: [{ userId: 'ana', start: 0, length: 4 }, { userId: 'all', start: 7, length: 6 }, { bad: 1 }], attachments: [{ name: 'a.pdf' }, 7], topicId: 't1' } },
      { conversationId: 'c', message: { id: 'x' } },
      null,
    ]);
    expect(rest).toEqual([]);
    expect(first.message.mentions).toHaveLength(2);
    expect(first.message.attachments).toEqual([{ name: 'a.pdf' }]);
    expect(mentionPieces(first.message.body, first.message.mentions, 'ana')).toEqual([
      { text: '@Ana', mention: true, mine: true },
      { text: ' y ', mention: false, mine: false },
      { text: '@todos', mention: true, mine: true },
    ]);
  });
});
