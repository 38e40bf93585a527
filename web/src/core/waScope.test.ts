import { describe, expect, it } from 'vitest';
import { parseWaPath, waRequestScope, waScopeMatches } from './waScope';

describe('parseWaPath', () => {
  it.each([
    ['/whatsapp/chats/A/B', { accountId: 'A', jid: 'B' }],
    ['/api/v1/whatsapp/media/A/57300%40s.whatsapp.net/file?x=1', { accountId: 'A', jid: '57300@s.whatsapp.net' }],
    ['/whatsapp/chats/A/B/messages?limit=80', { accountId: 'A', jid: 'B' }],
    ['/whatsapp/chats/A/%E0%A4%A', { accountId: 'A', jid: '%E0%A4%A' }],
    ['/whatsapp/chats/A', null],
    ['/whatsapp/chats?accountId=A', null],
    ['/conversations/A/B', null],
  ])('%s', (path, scope) => {
    expect(parseWaPath(path)).toEqual(scope);
  });
});

describe('waRequestScope', () => {
  it.each([
    ['a chat path', '/whatsapp/chats/A/B/send', { jid: 'X' }, [{ accountId: 'A', jid: 'B' }]],
    ['an account path', '/whatsapp/accounts/A%20b/pair', undefined, [{ accountId: 'A b' }]],
    ['an account in the query', '/whatsapp/chats?accountId=A&category=x', undefined, [{ accountId: 'A' }]],
    ['an account and chat in the body', '/whatsapp/share', { accountId: 'A', jid: 'B' }, [{ accountId: 'A', jid: 'B' }]],
    ['no account', '/whatsapp/accounts', undefined, 'global'],
    ['the side panel with a chat source', '/qx/side?source=wa%3AA%3AB%40s', undefined, [{ accountId: 'A', jid: 'B@s' }]],
    ['the side panel with a body source', '/qx/side', { source: 'wa:A:B' }, [{ accountId: 'A', jid: 'B' }]],
    ['the side panel with several sources', '/qx/side/pending?sources=c%3Ax,wa%3AA%3AB,wa%3AC%3AD', undefined, [
      { accountId: 'A', jid: 'B' },
      { accountId: 'C', jid: 'D' },
    ]],
    ['the side panel on a conversation', '/qx/side?source=c%3Aabc', undefined, null],
    ['anything else', '/conversations/x/messages', { accountId: 'A' }, null],
  ])('%s', (_label, path, body, scope) => {
    expect(waRequestScope(path, body)).toEqual(scope);
  });
});

describe('waScopeMatches', () => {
  const change = { type: 'wa.privacy' as const, accountId: 'A', jids: ['B'] };
  it.each([
    [change, { accountId: 'A', jid: 'B' }, true],
    [change, { accountId: 'A', jid: 'C' }, false],
    [change, { accountId: 'A' }, true],
    [change, { accountId: 'Z', jid: 'B' }, false],
    [{ type: 'wa.privacy' as const, accountId: 'A', reset: true }, { accountId: 'A', jid: 'C' }, true],
  ])('%o against %o', (event, scope, matches) => {
    expect(waScopeMatches(event, scope)).toBe(matches);
  });
});
