import { describe, expect, it } from 'vitest';
import type { LinkPreview, Message } from '../../core/entities';
import { buildMessageList, messageRows, type ListInput, type ListItem } from '../view/messageList';
import { foldLinkRows, formatPreviewDuration, groupLinkMessages, hostOf, isLinkOnlyMessage, linkMetaLine, openableUrl, serviceImagePath } from './linkRules';

const T0 = Date.parse('2026-03-10T12:00:00Z');
const MIN = 60_000;
const URL_A = 'https://example.com/a';

function msg(seq: number, fields: Partial<Message> = {}, minute = seq): Message {
  return { id: `m${seq}`, conversationId: 'c', seq, kind: 'text', authorId: 'ana', body: `${URL_A}${seq}`, createdAt: new Date(T0 + minute * MIN).toISOString(), ...fields };
}
const input = (messages: Message[], extra: Partial<ListInput> = {}): ListInput => ({
  messages, pending: [], conversationId: 'c', dividerSeq: null, filter: null, activeTopicIds: new Set(), showActivity: false, jumped: new Set(), issues: {}, ...extra,
});
const none: ReadonlySet<string> = new Set();
/** "g1,2,3" for a group, the seq for a single row, the type for the rest. */
const shape = (items: readonly ListItem[]) =>
  items.map((i) => (i.type === 'links' ? `g${i.msgs.map((m) => m.seq).join(',')}` : i.type === 'msg' ? String(i.m.seq) : i.type));

describe('small rules', () => {
  it.each([
    [0, ''],
    [undefined, ''],
    [7, '0:07'],
    [247, '4:07'],
    [3600, '1:00:00'],
    [3725, '1:02:05'],
  ])('a duration of %s s reads "%s"', (seconds, text) => {
    expect(formatPreviewDuration(seconds)).toBe(text);
  });

  it.each<[LinkPreview, string]>([
    [{ url: 'https://www.youtube.com/watch?v=1', provider: 'youtube', kind: 'video', author: 'Canal', durationSec: 65 }, 'YouTube · Video · Canal · 1:05'],
    [{ url: 'https://www.blog.test/p', siteName: 'El Blog', kind: 'article' }, 'El Blog · Article'],
    [{ url: 'https://www.blog.test/p', kind: 'link' }, 'blog.test'],
    [{ url: 'no es una dirección', provider: 'unknown' }, 'no es una dirección'],
  ])('the meta line of %o is "%s"', (p, line) => {
    expect(linkMetaLine(p)).toBe(line);
  });

  it('opens only web addresses and loads pictures only from the service', () => {
    expect(['https://a.test/x', 'http://a.test', 'javascript:alert(1)', 'data:text/html,x', 'JAVASCRIPT:alert(1)', 'nada'].map(openableUrl)).toEqual([
      'https://a.test/x', 'http://a.test', null, null, null, null,
    ]);
    expect(['/api/v1/link-images/a', 'https://cdn.test/a.png', '//cdn.test/a.png', '/\\cdn.test/a.png', null].map(serviceImagePath)).toEqual([
      '/api/v1/link-images/a', null, null, null, null,
    ]);
  });

  it.each([
    ['/api/v1/link-images/a.png?w=2', '/api/v1/link-images/a.png?w=2'],
    ['/api/v1/link-images/../me', null],
    ['/api/v1/link-images/../../api/v1/me', null],
    ['/api/v1/link-images/%2e%2e/me', null],
    ['/api/v1/link-images/%2E%2E%2Fme', null],
    ['/api/v1/link-images/a/../../me', null],
    ['/api/v1/link-images/..\\me', null],
    ['/api/v1/link-images/', null],
    ['/api/v1/link-images/a/b', null],
    ['/api/v1/me', null],
    ['/api/v1/files/x', null],
    ['/x/../api/v1/link-images/a', '/api/v1/link-images/a'],
  ])('takes %s as the preview picture %s', (path, kept) => {
    expect(serviceImagePath(path)).toBe(kept);
    expect(hostOf('https://www.x.com/a')).toBe('x.com');
  });

  it.each([
    ['a bare link', {}, true],
    ['a link with a few words', { body: `mira esto ${URL_A}` }, true],
    ['two links', { body: `${URL_A} ${URL_A}b` }, true],
    ['more than 24 characters around the link', { body: `esto es lo que te decía ayer ${URL_A}` }, false],
    ['no link', { body: 'www.example.com' }, false],
    ['a reply', { replyTo: 'm0' }, false],
    ['a forward', { forwarded: { source: 'brondix', author: 'x', sentAt: '' } as Message['forwarded'] }, false],
    ['an attachment', { attachments: [{ id: 'f' }] as Message['attachments'] }, false],
    ['a deleted message', { deletedAt: '2026-03-10T12:00:00Z' }, false],
    ['a system message', { kind: 'system' }, false],
  ] as const)('%s is link-only: %s', (_name, fields, only) => {
    expect(isLinkOnlyMessage(msg(1, fields as Partial<Message>))).toBe(only);
  });
});

describe('folding runs of link-only messages', () => {
  const fold = (messages: Message[], { expanded = none, highlight = null as number | null, base = 100 } = {}) =>
    shape(groupLinkMessages(buildMessageList(input(messages)), expanded, highlight, base));

  it.each([
    ['three within ten minutes fold, a fourth 11 minutes later starts its own run', [msg(1, {}, 0), msg(2, {}, 4), msg(3, {}, 10), msg(4, {}, 21)], ['day', 'g1,2,3', '4']],
    ['two do not fold', [msg(1), msg(2)], ['day', '1', '2']],
    ['another author breaks the run', [msg(1), msg(2), msg(3, { authorId: 'bruno' }), msg(4)], ['day', '1', '2', '3', '4']],
    ['a text message breaks it', [msg(1), msg(2), msg(3, { body: 'hola' }), msg(4), msg(5), msg(6)], ['day', '1', '2', '3', 'g4,5,6']],
    ['a message with reactions stays out', [msg(1), msg(2), msg(3, { reactions: [{ emoji: '👍', userIds: ['bruno'] }] }), msg(4)], ['day', '1', '2', '3', '4']],
    ['a day break closes the run', [msg(1, {}, 0), msg(2, {}, 5), msg(3, {}, 12 * 60 + 5), msg(4, {}, 12 * 60 + 9)], ['day', '1', '2', 'day', '3', '4']],
  ])('%s', (_name, messages, rows) => {
    expect(fold(messages)).toEqual(rows);
  });

  it('keeps a run as single rows once expanded, while it holds the highlight, or when part of it was unread at entry', () => {
    const run = [msg(1), msg(2), msg(3)];
    expect(fold(run, { expanded: new Set(['lgm1']) })).toEqual(['day', '1', '2', '3']);
    expect(fold(run, { highlight: 2 })).toEqual(['day', '1', '2', '3']);
    expect(fold(run, { base: 2 })).toEqual(['day', '1', '2', '3']);
    expect(fold(run, { base: 3 })).toEqual(['day', 'g1,2,3']);
  });

  it('draws the row after a group with its author line and keeps rows that did not change', () => {
    const messages = [msg(1), msg(2), msg(3), msg(4, { body: 'y esto' })];
    const rows = messageRows(null, input(messages));
    expect(rows.items.find((i) => i.type === 'msg' && i.m.seq === 4)).toMatchObject({ cont: true });
    const folded = foldLinkRows(null, rows, none, null, 100).rows;
    expect(folded.items.at(-1)).toMatchObject({ type: 'msg', cont: false });
    const again = foldLinkRows(null, messageRows(rows, { ...rows.input, messages: [...messages, msg(5, { body: 'más' })] }), none, null, 100).rows;
    expect(again.items.slice(0, 3).every((item, i) => item === folded.items[i])).toBe(true);
    const plain = messageRows(null, input([msg(1, { body: 'hola' })]));
    expect(foldLinkRows(null, plain, none, null, 100).rows).toBe(plain);
  });

  const text = (seq: number, minute = seq) => msg(seq, { body: 'hola' }, minute);
  it.each([
    ['a text after text', [text(1), text(2)], [text(3)]],
    ['a link that starts a run', [msg(1), msg(2), text(3)], [msg(4)]],
    ['a link that grows a run to a group', [text(1), msg(2), msg(3)], [msg(4)]],
    ['a link that grows a group', [msg(1), msg(2), msg(3)], [msg(4)]],
    ['a text that closes a group', [text(1), msg(2), msg(3), msg(4)], [text(5)]],
    ['a link of another author after a group', [msg(1), msg(2), msg(3), text(4), msg(5), msg(6), msg(7)], [msg(8, { authorId: 'bruno' }), msg(9, { authorId: 'bruno' }), msg(10, { authorId: 'bruno' })]],
    ['a new day after a group', [msg(1), msg(2), msg(3)], [msg(4, {}, 24 * 60)]],
  ])('folding on from the previous rows gives a fresh fold: %s', (_name, before, added) => {
    const first = messageRows(null, input(before));
    const previous = foldLinkRows(null, first, none, null, 100);
    const next = messageRows(first, { ...first.input, messages: [...before, ...added] });
    const resumed = foldLinkRows(previous, next, none, null, 100).rows;
    const fresh = foldLinkRows(null, next, none, null, 100).rows;
    expect(resumed.items).toEqual(fresh.items);
    expect(resumed.dividerAt).toBe(fresh.dividerAt);
    expect(resumed.items.every((item, i) => item === fresh.items[i])).toBe(true);
  });

  it('folds anew when a message of the shared rows changed or a switch moved', () => {
    const messages = [msg(1), msg(2), msg(3), text(4)];
    const rows = messageRows(null, input(messages));
    const previous = foldLinkRows(null, rows, none, null, 100);
    const reacted = messageRows(rows, { ...rows.input, messages: [msg(1), msg(2, { reactions: [{ emoji: '👍', userIds: ['bruno'] }] }), msg(3), text(4)] });
    expect(shape(foldLinkRows(previous, reacted, none, null, 100).rows.items)).toEqual(['day', '1', '2', '3', '4']);
    expect(shape(foldLinkRows(previous, rows, none, 2, 100).rows.items)).toEqual(['day', '1', '2', '3', '4']);
  });

  it('moves the unread divider with the rows folded above it', () => {
    const rows = messageRows(null, input([msg(1), msg(2), msg(3), msg(4, { body: 'nuevo' })], { dividerSeq: 4 }));
    const folded = foldLinkRows(null, rows, none, null, 3).rows;
    expect(shape(folded.items)).toEqual(['day', 'g1,2,3', 'new', '4']);
    expect(folded.dividerAt).toBe(2);
  });
});
