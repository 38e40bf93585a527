import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import type { Bootstrap, Message, Person } from '../core/entities';
import { setLanguage } from '../frame/i18n';
import { show, type Shown } from '../frame/testing/render';
import { MessageRow } from './MessageRow';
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
