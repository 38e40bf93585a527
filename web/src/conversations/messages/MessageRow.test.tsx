import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { quickReactions } from '../../core/contract/constants';
import { clientStore } from '../../core/store/clientStore';
import type { Bootstrap, Conversation, Issue, Message, Person } from '../../core/entities';
import { setLanguage } from '../../frame/i18n';
import { show, type Shown } from '../../frame/testing/render';
import { MessageRow, type RowActions } from './MessageRow';
import { SystemMessage } from './SystemMessage';

const bruno = { id: 'bruno', name: 'Bruno Salazar', kind: 'human' } as Person;

const message = (fields: Partial<Message>): Message => ({ id: 'm1', conversationId: 'c', seq: 7, authorId: 'bruno', body: 'hola', createdAt: '2026-03-10T12:00:00Z', kind: 'text', ...fields });
const data = { me: { id: 'ana' }, people: [bruno], organizations: [], conversations: [] } as unknown as Bootstrap;
const row = (m: Message, author: Person | null = bruno) => (
  <MessageRow
    m={m} cont={false} author={author} orgName={null} mine={false} direct={false} highlight={false} pinned={false} mentionsMe={false} quoted={undefined} onJump={() => {}}
    data={data} canReact actions onMenu={() => {}}
  />
);

let shown: Shown | null = null;
beforeEach(() => setLanguage('en'));
afterEach(() => {
  shown?.unmount();
  shown = null;
});

describe('rows of odd messages', () => {
  it.each([
    ['an unknown kind', message({ kind: 'poll' }), 'hola'],
    ['a null body', message({ body: null as unknown as string }), ''],
    ['an HTML-like body', message({ body: '<img src=x onerror=alert(1)><b>x</b>' }), '<img src=x onerror=alert(1)><b>x</b>'],
    ['line breaks', message({ body: 'uno\ndos' }), 'uno\ndos'],
  ])('renders %s as text', async (_name, m, text) => {
    shown = await show('/', row(m));
    expect(shown.$('.msg-body')?.textContent).toBe(text);
    expect(shown.$('.msg-body img, .msg-body b')).toBeNull();
    expect(shown.$(`#msg-c-7`)?.dataset.mid).toBe('m1');
  });

  it('names an author who left as a former participant, and shows 32,000 characters of a 40,000-character body', async () => {
    shown = await show('/', row(message({ authorId: 'gone', body: 'x'.repeat(40000) }), null));
    expect(shown.$('.msg-author')?.textContent).toBe('Former participant');
    expect(shown.$('.msg-body .fmt-text')?.firstChild?.textContent).toHaveLength(32000);
    expect(shown.$('.msg-body .fmt-download')?.textContent).toBe('Download full message');
  });

  it('shows a reply to a message not loaded, and three emoji large', async () => {
    shown = await show('/', row(message({ replyTo: 'elsewhere', body: '👍👍👍' })));
    expect(shown.$('.msg-quote')?.textContent).toBe('Earlier message');
    expect(shown.$('.msg-body')?.classList.contains('is-jumbo')).toBe(true);
  });

  it('draws a system line with its row id, and nothing for a thread opening', async () => {
    shown = await show('/', <SystemMessage m={message({ kind: 'system', body: 'not json' })} highlight onIssue={() => {}} canPost live={false} />);
    expect(shown.$('#msg-c-7')?.className).toBe('msg msg-system is-highlight');
    shown.unmount();
    shown = await show('/', <SystemMessage m={message({ kind: 'system', body: '{"k":"derived.from"}' })} highlight={false} onIssue={() => {}} canPost live={false} />);
    expect(shown.host.innerHTML).toBe('');
  });
});

describe('the action bar and what hangs under a message', () => {
  const ops = { id: 'c', kind: 'group', canPost: true, memberIds: ['ana', 'bruno'] } as Conversation;
  const act = { react() {}, picker() {}, copy() {}, reply() {}, forward() {}, toggleSelect() {}, saveEdit() {}, cancelEdit() {}, derive() {} } as RowActions;
  const barOf = (m: Message, here: Bootstrap, { canPost = true, embedded = false } = {}) => (
    <MessageRow
      m={m} cont={false} author={bruno} orgName={null} mine={false} direct={false} highlight={false} pinned={false} mentionsMe={false} quoted={undefined} onJump={() => {}}
      data={here} canReact={canPost} actions={false} onMenu={() => {}} rowActions={act} embedded={embedded}
    />
  );
  // The picker and the first three quick reactions, for those who post.
  const posting = ['☺', ...quickReactions.slice(0, 3)];
  const buttons = () => [...(shown?.host.querySelectorAll('.msg-actions button') ?? [])].map((b) => b.textContent);
  const withConv = (c: Conversation, fields: Partial<Bootstrap> = {}) => {
    const here = { ...data, conversations: [c], ...fields } as Bootstrap;
    clientStore.set({ data: here });
    return here;
  };
  afterEach(() => {
    shown?.unmount();
    shown = null;
    clientStore.set({ data: null, issues: {} });
  });

  it.each([
    ['a group where I post', ops, {}, {}, [...posting, '⧉', '↩', '↪', '💬', '＋', '🏷', '⋯']],
    ['a chat where I cannot post', { ...ops, canPost: false }, {}, { canPost: false }, ['⧉', '↪', '💬', '⋯']],
    ['a side chat shown inside another', ops, {}, { embedded: true }, [...posting, '⧉', '↩', '↪', '💬', '＋', '⋯']],
    ['a workspace where I am a guest', { ...ops, workspaceId: 'w1' }, { workspaces: [{ id: 'w1', myRole: 'guest' }] }, {}, [...posting, '⧉', '↩', '↪', '💬', '🏷', '⋯']],
  ] as [string, Conversation, Partial<Bootstrap>, { canPost?: boolean; embedded?: boolean }, string[]][])('in %s shows its buttons in order', async (_where, c, fields, view, expected) => {
    const here = withConv(c, fields);
    shown = await show('/', barOf(message({}), here, view));
    expect(buttons()).toEqual(expected);
  });

  it('offers no task nor topic for a view-once message', async () => {
    shown = await show('/', barOf(message({ viewOnce: true }), withConv(ops)));
    expect(buttons()).not.toContain('＋');
    expect(buttons()).not.toContain('🏷');
  });

  it("links the first open task made from the message, under an author's name that is a button", async () => {
    const task = (id: string, fields: Partial<Issue>) => ({ id, title: id, status: 'open', conversationId: 'c', originMessageId: 'm1', ...fields }) as Issue;
    clientStore.set({
      issues: {
        done: task('Cerrada', { status: 'done', createdAt: '2026-03-10T12:01:00Z' }),
        later: task('Segunda', { createdAt: '2026-03-10T12:03:00Z' }),
        first: task('Primera', { createdAt: '2026-03-10T12:02:00Z' }),
        other: task('De otro', { originMessageId: 'm2', createdAt: '2026-03-10T12:00:00Z' }),
      },
    });
    shown = await show('/', barOf(message({}), withConv(ops)));
    expect(shown.$('.msg-task')?.textContent).toBe('◆ Primera');
    expect(shown.$('button.msg-author')?.textContent).toBe('Bruno Salazar');
  });
});
