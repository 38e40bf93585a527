import { beforeEach, describe, expect, it } from 'vitest';
import { setLanguage } from '../../frame/i18n';
import { initialGrant, mcpPermissionsPayload, mcpScopes, summarizeMcpActivity, type McpWaAccount } from './mcpPermissions';

const accounts: McpWaAccount[] = [
  { id: 'biz', label: 'Ventas', kind: 'business', integrationsEnabled: true },
  { id: 'biz2', label: 'Soporte', kind: 'business', integrationsEnabled: true },
  { id: 'me', label: 'Personal', kind: 'personal', integrationsEnabled: false },
];

beforeEach(() => setLanguage('es'));

describe('initialGrant', () => {
  it.each([
    ['chats:read nada', ['chats:read']],
    ['nada otra', []],
    [null, []],
    [Array(10).fill('email').join(' '), ['email']],
    ['tasks:write\tchats:read  tasks:write', ['tasks:write', 'chats:read']],
  ])('scope %j starts with %j', (scope, scopes) => {
    expect(initialGrant(scope)).toEqual({ scopes, wa: 'shared' });
  });
});

describe('mcpPermissionsPayload', () => {
  it('sends null scopes only for the whole set, whatever the order', () => {
    expect(mcpPermissionsPayload({ scopes: [...mcpScopes].reverse(), wa: 'shared' }, accounts).scopes).toBeNull();
    expect(mcpPermissionsPayload({ scopes: ['email'], wa: 'shared' }, accounts).scopes).toEqual(['email']);
  });

  it('a scope repeated ten times is one scope, never "every permission"', () => {
    const grant = initialGrant(Array(10).fill('email').join(' '));
    expect(mcpPermissionsPayload(grant, accounts).scopes).toEqual(['email']);
  });

  it('the shared accounts in another order are sent as null; adding a personal one sends the list', () => {
    expect(mcpPermissionsPayload({ scopes: ['email'], wa: ['biz2', 'biz'] }, accounts).waAccountIds).toBeNull();
    expect(mcpPermissionsPayload({ scopes: ['email'], wa: ['biz', 'biz2', 'me'] }, accounts).waAccountIds).toEqual(['biz', 'biz2', 'me']);
    expect(mcpPermissionsPayload({ scopes: ['email'], wa: 'shared' }, accounts).waAccountIds).toBeNull();
  });
});

describe('summarizeMcpActivity', () => {
  it('counts reads, sends and drafts in that order', () => {
    const line = summarizeMcpActivity([
      { tool: 'send_message', n: 2 },
      { tool: 'get_chat', n: 3 },
      { tool: 'create_whatsapp_draft', n: 1 },
      { tool: 'other', n: 9 },
    ]);
    expect(line).toBe('Hoy: leyó 3 · envió 2 · dejó 1 por aprobar');
  });

  it('is empty for nothing done', () => {
    expect(summarizeMcpActivity([])).toBe('');
    expect(summarizeMcpActivity([{ tool: 'list_x', n: 0 }])).toBe('');
  });
});
