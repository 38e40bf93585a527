// What an outside AI may do: the permission editor of the consent page and the connector settings,
// the grant as the service takes it, and the one-line summary of an AI's activity of the day.
import { useEffect, useState } from 'react';
import { translate } from '../../frame/i18n';
import { clientStore } from '../../core/store/clientStore';

export const mcpScopes = [
  'chats:read', 'chats:write', 'whatsapp:read', 'whatsapp:send', 'whatsapp:draft', 'email', 'tasks:read', 'tasks:write', 'calendar', 'reading',
] as const;
export type McpScope = (typeof mcpScopes)[number];

export interface McpGrant {
  scopes: McpScope[];
  /** "shared": every account shared with integrations; else the chosen account ids. */
  wa: 'shared' | string[];
}

export interface McpWaAccount {
  id: string;
  label: string;
  kind: string;
  integrationsEnabled: boolean;
}

const isScope = (word: string): word is McpScope => (mcpScopes as readonly string[]).includes(word);

/** The grant a request starts from: the known scopes it asks for, each once; unknown words are dropped. */
export function initialGrant(scope: string | null): McpGrant {
  const asked = (scope ?? '').split(/\s+/).filter(isScope);
  return { scopes: [...new Set(asked)], wa: 'shared' };
}

const sameSet = (a: readonly string[], b: readonly string[]) => {
  const left = new Set(a);
  const right = new Set(b);
  return left.size === right.size && [...left].every((x) => right.has(x));
};

/** The grant as the service takes it; null stands for "every permission" and "the shared accounts". */
export function mcpPermissionsPayload(grant: McpGrant, accounts: readonly McpWaAccount[]) {
  const shared = accounts.filter((a) => a.integrationsEnabled).map((a) => a.id);
  return {
    scopes: sameSet(grant.scopes, mcpScopes) ? null : grant.scopes,
    waAccountIds: grant.wa === 'shared' || sameSet(grant.wa, shared) ? null : grant.wa,
  };
}

const READ_PREFIXES = ['read_', 'list_', 'search_', 'get_', 'find_'];

export function summarizeMcpActivity(activity: readonly { tool: string; n: number }[]): string {
  let reads = 0;
  let sends = 0;
  let drafts = 0;
  for (const { tool, n } of activity) {
    if (READ_PREFIXES.some((p) => tool.startsWith(p)) || tool === 'unread_summary') reads += n;
    else if (tool.startsWith('send_') || tool === 'reply_email') sends += n;
    else if (tool === 'create_whatsapp_draft') drafts += n;
  }
  const parts: string[] = [];
  if (reads > 0) parts.push(translate('mcpPerms.todayRead', { n: reads }));
  if (sends > 0) parts.push(translate('mcpPerms.todaySent', { n: sends }));
  if (drafts > 0) parts.push(translate('mcpPerms.todayDrafts', { n: drafts }));
  return parts.length ? `${translate('mcpPerms.today')}: ${parts.join(' · ')}` : '';
}

/** The user's WhatsApp accounts, once per screen: undefined while loading, empty when the load failed. */
export function useWaAccounts(): McpWaAccount[] | undefined {
  const [accounts, setAccounts] = useState<McpWaAccount[] | undefined>(undefined);
  useEffect(() => {
    let live = true;
    clientStore.request<{ accounts: McpWaAccount[] }>('/whatsapp/accounts').then(
      (answer) => live && setAccounts(answer.accounts ?? []),
      () => live && setAccounts([]),
    );
    return () => {
      live = false;
    };
  }, []);
  return accounts;
}

export function McpPermissionsEditor({ value, onChange, accounts }: { value: McpGrant; onChange: (grant: McpGrant) => void; accounts?: readonly McpWaAccount[] }) {
  const toggleScope = (scope: McpScope, on: boolean) =>
    onChange({ ...value, scopes: on ? [...value.scopes.filter((s) => s !== scope), scope] : value.scopes.filter((s) => s !== scope) });
  const ticked = value.wa === 'shared' ? (accounts ?? []).filter((a) => a.integrationsEnabled).map((a) => a.id) : value.wa;
  const toggleAccount = (id: string, on: boolean) =>
    onChange({ ...value, wa: on ? [...ticked.filter((x) => x !== id), id] : ticked.filter((x) => x !== id) });
  const showNumbers = value.scopes.some((s) => s.startsWith('whatsapp:')) && accounts && accounts.length > 0;
  return (
    <div className="mcp-perms">
      <div className="muted">{translate('mcpPerms.can')}</div>
      <div className="mcp-perms-grid">
        {mcpScopes.map((scope) => (
          <label key={scope} className="mcp-perm">
            <input type="checkbox" data-scope={scope} checked={value.scopes.includes(scope)} onChange={(e) => toggleScope(scope, e.target.checked)} />
            {translate(`mcpPerms.${scope}`)}
          </label>
        ))}
      </div>
      {showNumbers ? (
        <>
          <div className="muted">{translate('mcpPerms.waNumbers')}</div>
          {accounts.map((account) => (
            <label key={account.id} className="mcp-perm">
              <input type="checkbox" data-account={account.id} checked={ticked.includes(account.id)} onChange={(e) => toggleAccount(account.id, e.target.checked)} />
              {'\u00a0'}
              {account.label}
              <span className="muted">
                {' · '}
                {account.kind === 'business' ? 'Business' : translate('mcpPerms.personal')}
                {account.integrationsEnabled ? '' : ` · ${translate('mcpPerms.notShared')}`}
              </span>
            </label>
          ))}
          <div className="muted">{translate('mcpPerms.waHint')}</div>
        </>
      ) : null}
    </div>
  );
}
