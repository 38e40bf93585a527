import { describe, expect, it } from 'vitest';
import type { Issue, Message } from '../core/entities';
import type { OutboxItem } from '../core/store/state';
import { allTopicsFilter, buildMessageList, nextPendingTopic, orderTopics, unreadByTopic, type ListInput } from './messageList';
import { isEmojiOnly, isIssueActivity } from './messageRules';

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
