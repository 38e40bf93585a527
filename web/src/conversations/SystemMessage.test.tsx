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
    ['a mail reply', '{"k":"mail.replied","emailId":"e","issueId":"i"}', { kind: 'line' }],
    ['a task notice', '{"k":"event.comments","eventId":"v"}', { slot: 'IssueNoticeCard' }],
    ['a new event', '{"k":"event.created","eventId":"v"}', { slot: 'EventCard' }],
    ['a new task', '{"k":"issue.created","issueId":"i"}', { slot: 'TaskCard' }],
    ['a new sub-task', '{"k":"issue.created","issueId":"i","parentIssueId":"p"}', { kind: 'line', issueId: 'i' }],
    ['a thread opening', '{"k":"derived.from"}', { kind: 'nothing' }],
    ['an unknown kind with a task', '{"k":"zz","issueId":"i"}', { kind: 'line', issueId: 'i' }],
    ['bad JSON', '{"k":"event.created","eventId":"v"', { kind: 'line' }],
    ['plain text', 'hola', { kind: 'line' }],
  ])('%s', (_name, body, expected) => {
    expect(systemDisplay(body)).toMatchObject(expected);
  });
});
