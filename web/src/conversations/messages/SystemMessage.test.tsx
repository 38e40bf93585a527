import { describe, expect, it } from 'vitest';
import { systemDisplay } from './SystemMessage';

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
