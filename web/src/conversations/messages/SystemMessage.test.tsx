import { act } from 'react';
import { describe, expect, it, vi } from 'vitest';
import type { Message } from '../../core/entities';
import { setLanguage } from '../../frame/i18n';
import { show } from '../../frame/testing/render';
import { SystemMessage, systemDisplay } from './SystemMessage';

// The cards' chunk arrives when the test lets it.
let cardsArrive: () => void = () => undefined;
const arrival = new Promise<void>((done) => {
  cardsArrive = done;
});
vi.mock('./SystemCard', async (actual) => {
  await arrival;
  return actual();
});

describe('systemDisplay', () => {
  it.each([
    ['actions that parse', '{"k":"qx.actions","forUserId":"u","actions":[]}', { kind: 'actions' }],
    ['actions that do not parse', '{"k":"qx.actions",', { kind: 'nothing' }],
    ['shared mail', '{"k":"mail.shared","emailId":"e"}', { slot: 'SharedMailMessage' }],
    ['shared mail without its id', '{"k":"mail.shared"}', { kind: 'line' }],
    ['shared mail with a space before its kind', '{ "k":"mail.shared","emailId":"e"}', { kind: 'line' }],
    ['shared WhatsApp', '{"k":"wa.shared","text":"hola"}', { slot: 'SharedWaMessage' }],
    ['mail comments', '{"k":"mail.comments","emailId":"e"}', { slot: 'CommentsLine' }],
    ['a mail reply', '{"k":"mail.replied","emailId":"e","issueId":"i"}', { kind: 'line', emailId: 'e' }],
    ['a task notice', '{"k":"event.comments","eventId":"v"}', { slot: 'IssueNoticeCard' }],
    ['a new event', '{"k":"event.created","eventId":"v"}', { slot: 'EventCard' }],
    ['a new task', '{"k":"issue.created","issueId":"i"}', { slot: 'TaskCard' }],
    ['a new sub-task', '{"k":"issue.created","issueId":"i","parentIssueId":"p"}', { kind: 'line', issueId: 'i' }],
    ['a thread opening', '{"k":"derived.from"}', { kind: 'nothing' }],
    ['an unknown kind with a task', '{"k":"zz","issueId":"i"}', { kind: 'line', issueId: 'i' }],
    ['bad JSON', '{"k":"event.created","eventId":"v"', { kind: 'line' }],
    ['plain text', 'hola', { kind: 'line' }],
    ['a moved event', '{"k":"event.moved","eventId":"v","issueId":"i"}', { kind: 'line', issueId: 'i', eventId: 'v' }],
    ['a transcript', '{"k":"call.transcript","callId":"c"}', { kind: 'line', callId: 'c' }],
  ])('%s', (_name, body, expected) => {
    expect(systemDisplay(body)).toMatchObject(expected);
  });

  it('offers the transcript only for a transcript line', () => {
    expect(systemDisplay('{"k":"call.ended","callId":"c"}')).toEqual({ kind: 'line' });
  });
});

describe('a card while its chunk is on its way', () => {
  it('holds the row with the kind line, then draws the card in the same row', async () => {
    setLanguage('en');
    const m = { id: 'm1', conversationId: 'c', seq: 7, authorId: 'bruno', kind: 'system', createdAt: '2026-03-10T12:00:00Z', body: JSON.stringify({ k: 'mail.comments', emailId: 'e1', count: 2, title: 'Invoice', lastByName: 'Bruno Salazar', lastExcerpt: 'paid' }) } as Message;
    const shown = await show('/', <SystemMessage m={m} highlight={false} onIssue={() => {}} canPost live={false} />);
    const row = shown.$('#msg-c-7');
    expect(row?.dataset).toMatchObject({ mid: 'm1', seq: '7', slot: 'CommentsLine' });
    expect(row?.textContent).toBe('💬 Bruno Salazar commented on the email “Invoice”: paid');
    expect(shown.$('.comments-line')).toBeNull();
    await act(async () => cardsArrive());
    await vi.waitFor(() => expect(shown.$('#msg-c-7 .comments-line')?.textContent).toContain('Invoice'));
    shown.unmount();
  });
});
