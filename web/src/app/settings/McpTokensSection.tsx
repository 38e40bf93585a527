import { useCallback, useEffect, useRef, useState } from 'react';
import { initialGrant, McpPermissionsEditor, mcpPermissionsPayload, mcpScopes, summarizeMcpActivity, useWaAccounts, type McpGrant } from '../consent/mcpPermissions';
import { clientStore } from '../../core/store/clientStore';
import { currentLocale, errorText, translate, useLanguage } from '../../frame/i18n';
import { copyText } from '../../frame/kit';
import { showToast } from '../../frame/overlays';
import { SectionTitle } from './SettingsRows';
import {
  expiresAtFor,
  expiryChoices,
  mcpAddCommand,
  mcpAddCommandWithToken,
  mcpServerAddress,
  tokenName,
  type ExpiryChoice,
  type McpActivityEntry,
  type McpToken,
} from './mcpTokens';

const COPIED_MS = 1500;

const allScopesGrant = (): McpGrant => ({ ...initialGrant(null), scopes: [...mcpScopes] });

function dateTime(iso: string): string {
  return new Date(iso).toLocaleString(currentLocale());
}

function dateOnly(iso: string): string {
  return new Date(iso).toLocaleDateString(currentLocale());
}

function CopyButton({ text, copied, onCopy }: { text: string; copied: boolean; onCopy: (text: string) => void }) {
  return (
    <button type="button" className="btn small" onClick={() => onCopy(text)}>
      {translate(copied ? 'mcp.copied' : 'mcp.copy')}
    </button>
  );
}

function GrantRow({ grant, accounts, reload }: { grant: McpToken; accounts: ReturnType<typeof useWaAccounts>; reload: () => void }) {
  const known = grant.scopes.filter((s) => (mcpScopes as readonly string[]).includes(s));
  const wa = grant.scopes.some((s) => s.startsWith('whatsapp:'));
  const today = summarizeMcpActivity(grant.today ?? []);
  const numbers = grant.whatsapp?.numbers ?? [];
  let waLine = translate('mcpPerms.waNone');
  if (grant.whatsapp?.mode === 'shared') waLine = translate('mcpPerms.waShared');
  else if (numbers.length) waLine = numbers.join(', ');
  const chosen = grant.waAccountIds;

  const toggleAccount = (accountId: string) => {
    if (!chosen) return;
    const next = chosen.includes(accountId) ? chosen.filter((id) => id !== accountId) : [...chosen, accountId];
    clientStore.updateMcpToken(grant.id, { waAccountIds: next }).then(reload, (error: unknown) => showToast(errorText(error)));
  };

  return (
    <div className="mcp-grant" data-grant={grant.id}>
      <div className="row wrap">
        <b>{grant.app}</b>
        {grant.tokenHint ? <span className="tag">{grant.tokenHint}</span> : null}
        {grant.oauth ? <span className="tag">OAuth</span> : null}
        {grant.webhook ? <span className="tag">{translate('mcpPerms.webhook')}</span> : null}
        {grant.expired ? <span className="tag">{translate('mcpPerms.expired')}</span> : null}
      </div>
      <div className="muted small">
        {grant.scopes.length === mcpScopes.length ? translate('mcpPerms.allScopes') : known.map((s) => translate(`mcpPerms.${s}`)).join(' · ')}
      </div>
      {wa ? <div className="muted small">{`WhatsApp: ${waLine}`}</div> : null}
      <div className="muted small">
        {grant.lastUsedAt ? translate('mcp.lastUsed', { date: dateTime(grant.lastUsedAt) }) : translate('mcp.never')}
        {grant.expiresAt && !grant.expired ? ` · ${translate('mcpPerms.until', { date: dateOnly(grant.expiresAt) })}` : ''}
      </div>
      {today ? <div className="muted small">{today}</div> : null}
      <div className="row">
        {chosen && wa && accounts && accounts.length ? (
          <select
            aria-label={translate('mcpPerms.waNumbers')}
            value=""
            onChange={(event) => {
              if (event.target.value) toggleAccount(event.target.value);
            }}
          >
            <option value="">{translate('mcpPerms.changeNumbers')}</option>
            {accounts.map((account) => (
              <option key={account.id} value={account.id}>
                {`${chosen.includes(account.id) ? '✓ ' : ''}${account.label}`}
              </option>
            ))}
          </select>
        ) : null}
        <button
          type="button"
          className="btn small"
          onClick={() => {
            clientStore.revokeMcpToken(grant.id).then(reload, () => undefined);
          }}
        >
          {translate('mcp.revoke')}
        </button>
      </div>
    </div>
  );
}

function ActivityLog() {
  const [entries, setEntries] = useState<McpActivityEntry[] | null>(null);
  const [open, setOpen] = useState(false);
  const toggle = () => {
    if (open) {
      setOpen(false);
      setEntries(null);
      return;
    }
    setOpen(true);
    clientStore.mcpActivity().then(
      (activity) => setEntries(activity as McpActivityEntry[]),
      () => undefined,
    );
  };
  const stamp = (iso: string) =>
    new Date(iso).toLocaleString(currentLocale(), { day: 'numeric', month: 'short', hour: '2-digit', minute: '2-digit' });
  return (
    <div className="mcp-activity">
      <button type="button" className="btn small" onClick={toggle}>
        {translate(open ? 'mcpPerms.hideActivity' : 'mcpPerms.showActivity')}
      </button>
      {open && entries ? (
        entries.length ? (
          <ul className="mcp-activity-log">
            {entries.map((entry, index) => (
              <li key={`${entry.at}-${index}`}>
                {`${stamp(entry.at)} `}
                <b>{entry.app}</b>
                {` ${entry.tool}`}
                {entry.items !== undefined && entry.items !== null ? ` (${entry.items})` : ''}
                {entry.ok ? null : <span className="tag">{entry.error}</span>}
              </li>
            ))}
          </ul>
        ) : (
          <div className="muted small">{translate('mcpPerms.noActivity')}</div>
        )
      ) : null}
    </div>
  );
}

/** The outside-AI connector: its address, personal tokens shown once, the grants and their log. */
export function McpTokensSection() {
  useLanguage();
  const accounts = useWaAccounts();
  const [grants, setGrants] = useState<McpToken[]>([]);
  const [name, setName] = useState('');
  const [expiry, setExpiry] = useState<ExpiryChoice>('never');
  const [grant, setGrant] = useState<McpGrant>(allScopesGrant);
  const [creating, setCreating] = useState(false);
  const [created, setCreated] = useState<string | null>(null);
  const [copiedText, setCopiedText] = useState<string | null>(null);
  const copiedTimer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  const live = useRef(true);

  const reload = useCallback(() => {
    clientStore.mcpTokens().then(
      (tokens) => {
        if (live.current) setGrants(tokens as McpToken[]);
      },
      () => undefined,
    );
  }, []);

  useEffect(() => {
    live.current = true;
    reload();
    return () => {
      live.current = false;
      clearTimeout(copiedTimer.current);
    };
  }, [reload]);

  const copy = (text: string) => {
    void copyText(text);
    setCopiedText(text);
    clearTimeout(copiedTimer.current);
    copiedTimer.current = setTimeout(() => setCopiedText(null), COPIED_MS);
  };

  const create = async () => {
    setCreating(true);
    try {
      const answer = await clientStore.createMcpToken(tokenName(name), {
        ...mcpPermissionsPayload(grant, accounts ?? []),
        expiresAt: expiresAtFor(expiry),
      });
      if (!live.current) return;
      setCreated(answer.token);
      setName('');
      reload();
    } catch (error) {
      showToast(errorText(error));
    } finally {
      if (live.current) setCreating(false);
    }
  };

  const address = mcpServerAddress();
  const copied = copiedText !== null;
  return (
    <section className="mcp-section">
      <SectionTitle>{translate('mcp.title')}</SectionTitle>
      <div className="card">
        <p>{translate('mcp.lead')}</p>
        <div>
          {'URL: '}
          <code data-mcp-url>{address}</code>
        </div>
        <div className="muted small">Claude Code / Codex:</div>
        <div className="row">
          <code className="grow">{mcpAddCommand(address)}</code>
          <CopyButton text={mcpAddCommand(address)} copied={copied} onCopy={copy} />
        </div>
        <form
          className="row wrap"
          onSubmit={(event) => {
            event.preventDefault();
            if (!creating && grant.scopes.length) void create();
          }}
        >
          <input
            className="grow"
            maxLength={60}
            value={name}
            placeholder={translate('mcp.namePh')}
            onChange={(event) => setName(event.target.value)}
          />
          <select aria-label={translate('mcpPerms.expires')} value={expiry} onChange={(event) => setExpiry(event.target.value as ExpiryChoice)}>
            {expiryChoices.map((choice) => (
              <option key={choice} value={choice}>
                {choice === 'never' ? translate('mcpPerms.never') : translate('mcpPerms.days', { n: Number(choice) })}
              </option>
            ))}
          </select>
          <button type="submit" className="btn primary" disabled={creating || grant.scopes.length === 0}>
            {translate(creating ? 'common.wait' : 'mcp.create')}
          </button>
        </form>
        <McpPermissionsEditor value={grant} onChange={setGrant} accounts={accounts} />
      </div>
      {created ? (
        <div className="card mcp-once">
          <b>{translate('mcp.once')}</b>
          <div className="row">
            <code className="grow" data-mcp-token>
              {created}
            </code>
            <CopyButton text={created} copied={copied} onCopy={copy} />
          </div>
          <div className="muted small">Claude Code:</div>
          <div className="row">
            <code className="grow">{mcpAddCommandWithToken(created, address)}</code>
            <CopyButton text={mcpAddCommandWithToken(created, address)} copied={copied} onCopy={copy} />
          </div>
        </div>
      ) : null}
      {grants.length ? (
        <div className="card mcp-grants">
          {grants.map((g) => (
            <GrantRow key={g.id} grant={g} accounts={accounts} reload={reload} />
          ))}
        </div>
      ) : null}
      <ActivityLog />
    </section>
  );
}
