import { describe, expect, it } from 'vitest';
import type { Issue, Message } from '../../core/entities';
import type { OutboxItem } from '../../core/store/state';
import { upsertBySeq } from '../../core/helpers';
import { allTopicsFilter, buildMessageList, messageRows, MessageIndex, nextPendingTopic, orderTopics, rowOfKey, unreadByTopic, type ListInput } from './messageList';
import { isEmojiOnly, isIssueActivity } from '../messages/messageRules';

const T0 = Date.parse('2026-03-10T12:00:00Z');
const min = 60000;
function msg(seq: number, fields: Partial<Message> = {}, at = T0 + seq * min): Message {
  return { id: `m${seq}`, conversationId: 'c', seq, kind: 'text', authorId: 'ana', body: `b${seq}`, createdAt: new Date(at).toISOString(), ...fields };
}
const input = (messages: Message[], extra: Partial<ListInput> = {}): ListInput => ({
  messages,
  pending: [],
  conversationId: 'c',
  dividerSeq: null,
  filter: null,
  activeTopicIds: new Set(),
  showActivity: false,
  jumped: new Set(),
  issues: {},
  ...extra,
});
const shape = (list: ReturnType<typeof buildMessageList>) =>
  list.map((i) => (i.type === 'msg' ? `${i.m.seq}${i.cont ? '+' : ''}` : i.type === 'pending' ? `p:${i.p.body}` : i.type));

describe('continuations', () => {
  const first = msg(1, {}, T0);
  it.each([
    ['same author 4 minutes apart', msg(2, {}, T0 + 4 * min), {}, true],
    ['6 minutes apart', msg(2, {}, T0 + 6 * min), {}, false],
    ['a reply', msg(2, { replyTo: 'm1' }, T0 + min), {}, false],
    ['a forward', msg(2, { forwarded: { source: 'brondix', author: 'x', sentAt: '' } as Message['forwarded'] }, T0 + min), {}, false],
    ['another author', msg(2, { authorId: 'bruno' }, T0 + min), {}, false],
    ['a system message', msg(2, { kind: 'system', body: 'x' }, T0 + min), {}, false],
    ['the first unread', msg(2, {}, T0 + min), { dividerSeq: 2 }, false],
  ] as const)('%s', (_name, second, extra, cont) => {
    const list = buildMessageList(input([first, second], extra));
    const item = list.find((i) => i.type === 'msg' && i.m.seq === 2);
    expect(item?.type === 'msg' && item.cont).toBe(cont);
  });

  it('starts each calendar day with a separator and no continuation', () => {
    const late = new Date(2026, 2, 9, 23, 58).getTime();
    const list = buildMessageList(input([msg(1, {}, late), msg(2, {}, late + 4 * min)]));
    expect(shape(list)).toEqual(['day', '1', 'day', '2']);
  });

  it('puts the divider above the day separator of the first unread', () => {
    const late = new Date(2026, 2, 9, 23, 58).getTime();
    expect(shape(buildMessageList(input([msg(1, {}, late), msg(2, {}, late + 4 * min), msg(3, {}, late + 5 * min)], { dividerSeq: 2 })))).toEqual([
      'day', '1', 'new', 'day', '2', '3+',
    ]);
  });
});

describe('filters', () => {
  const activity = msg(2, { kind: 'system', body: '{"k":"issue.moved","issueId":"i1"}' });
  const created = msg(3, { kind: 'system', body: '{"k":"issue.created","issueId":"i1"}' });
  const tagged = msg(4, { topicId: 'T', authorId: 'bruno' });
  const issues = { i1: { id: 'i1', topicId: 'T' } as Issue };
  const messages = [msg(1), activity, created, tagged, msg(5, { topicId: 'archived' })];
  const active = new Set(['T']);
  it.each([
    ['general hides active topics and task activity', { activeTopicIds: active }, ['1', '5']],
    ['activity shown', { activeTopicIds: active, showActivity: true }, ['1', '2', '5']],
    ['a jumped activity message shows', { activeTopicIds: active, jumped: new Set([2]) }, ['1', '2', '5']],
    ['topic T shows its messages', { activeTopicIds: active, filter: 'T' }, ['4']],
    ['topic T with activity shows its created tasks', { activeTopicIds: active, filter: 'T', showActivity: true }, ['3', '4']],
    ['all topics', { activeTopicIds: active, filter: allTopicsFilter }, ['1', '4', '5']],
    ['no active topics: everything but activity', {}, ['1', '4', '5']],
  ] as const)('%s', (_name, extra, seqs) => {
    const list = buildMessageList(input(messages, { issues, ...extra }));
    expect(list.flatMap((i) => (i.type === 'msg' ? [String(i.m.seq)] : []))).toEqual(seqs);
  });

  it('appends outbox items of this conversation not yet among the messages', () => {
    const p = (clientMessageId: string, conversationId = 'c') => ({ clientMessageId, conversationId, body: clientMessageId }) as OutboxItem;
    const list = buildMessageList(input([msg(1, { clientMessageId: 'sent' })], { pending: [p('sent'), p('other', 'd'), p('queued')] }));
    expect(shape(list)).toEqual(['day', '1', 'p:queued']);
  });
});

describe('rows carried over from the last build', () => {
  const late = new Date(2026, 2, 9, 23, 40).getTime();
  const window = Array.from({ length: 12 }, (_, i) => msg(i + 1, { authorId: i % 3 ? 'ana' : 'bruno' }, late + i * 2 * min));
  const p = (clientMessageId: string) => ({ clientMessageId, conversationId: 'c', body: clientMessageId }) as OutboxItem;
  it.each([
    ['a message at the end', { messages: upsertBySeq(window, msg(13, {}, late + 30 * min)) }],
    ['a message of the next day', { messages: upsertBySeq(window, msg(13, {}, late + 24 * 60 * min)) }],
    ['the last message edited', { messages: upsertBySeq(window, { ...window[11], body: 'editado' }) }],
    ['a message in the middle edited', { messages: upsertBySeq(window, { ...window[4], replyTo: 'm1' }) }],
    ['an older message placed in order', { messages: upsertBySeq(window.slice(1), window[0]) }],
    ['the outbox confirmed', { messages: upsertBySeq(window, msg(13, { clientMessageId: 'q1' })), pending: [p('q1'), p('q2')] }],
    ['the divider set', { dividerSeq: 6 }],
    ['task activity shown', { showActivity: true }],
  ] as const)('gives the rows a whole build gives after %s', (_name, change) => {
    const before = input(window, { dividerSeq: 8, pending: [p('q1')] });
    const after = { ...before, ...change };
    const first = messageRows(null, before);
    const next = messageRows(first, after);
    expect(next.items).toEqual(buildMessageList(after));
    expect(rowOfKey(next, 'new-line')).toBe(next.items.findIndex((i) => i.type === 'new'));
  });

  it('keeps the rows of the messages before a change as they were', () => {
    const before = input(window);
    const first = messageRows(null, before);
    const next = messageRows(first, { ...before, messages: upsertBySeq(window, msg(13, {}, late + 30 * min)) });
    const kept = next.items.slice(0, -1);
    expect(kept).toHaveLength(first.items.length);
    kept.forEach((item, i) => expect(item).toBe(first.items[i]));
  });

  it('finds a row by key outward from where it is expected, and not a key that is gone', () => {
    const rows = messageRows(null, input(window));
    expect(rowOfKey(rows, 'm7', 3)).toBe(rows.items.findIndex((i) => i.key === 'm7'));
    expect(rowOfKey(rows, 'm1', 100)).toBe(rows.items.findIndex((i) => i.key === 'm1'));
    expect(rowOfKey(rows, 'gone', 5)).toBeUndefined();
    expect(rowOfKey(rows, 'new-line')).toBeUndefined();
  });

  it('looks up messages by id as the window changes', () => {
    const index = new MessageIndex().update(window);
    const edited = { ...window[3], body: 'editado' };
    index.update(upsertBySeq(upsertBySeq(window, msg(13)), edited));
    expect([index.get('m4'), index.get('m13')?.seq]).toEqual([edited, 13]);
    index.update(window.slice(0, 5));
    expect([index.get('m5')?.seq, index.get('m6'), index.get('m13')]).toEqual([5, undefined, undefined]);
  });
});

describe('unread by topic', () => {
  it('counts others’ text messages after the base, not seen ahead, by active topic', () => {
    const messages = [msg(1, { authorId: 'bruno' }), msg(2, { authorId: 'bruno', topicId: 'T' }), msg(3, { authorId: 'bruno', topicId: 'gone' }), msg(4), msg(5, { authorId: 'bruno' })];
    const counts = unreadByTopic(messages, 1, new Set([5]), 'ana', new Set(['T']));
    expect(Object.fromEntries(counts)).toEqual({ T: 1, '': 1 });
    const topics = [{ id: 'A', name: 'A', conversationId: 'c', position: 0 }, { id: 'T', name: 'T', conversationId: 'c', position: 5 }];
    expect(orderTopics(topics, counts).map((t) => t.id)).toEqual(['T', 'A']);
    expect(nextPendingTopic(topics, counts, 'T')).toEqual({ key: '', n: 1 });
  });
});

describe('message rules', () => {
  it.each([
    ['👍👍👍', true],
    ['👍 hola', false],
    ['👍👍👍👍', false],
    ['🇨🇴', true],
    ['1️⃣', true],
    ['  ', false],
  ])('isEmojiOnly(%s)', (text, expected) => expect(isEmojiOnly(text)).toBe(expected));

  it.each([
    ['system', '{"k":"issue.done"}', true],
    ['system', '{"k":"event.created"}', false],
    ['system', '{"k":5}', false],
    ['text', '{"k":"issue.done"}', false],
  ])('isIssueActivity(%s %s)', (kind, body, expected) => expect(isIssueActivity({ kind, body })).toBe(expected));
});
