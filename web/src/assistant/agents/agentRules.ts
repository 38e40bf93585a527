// The agents screen's pure rules: relative times, the connection chip, the search and the MCP command.
import type { OrgAgent } from '../../core/store/adminRequests';
import { currentLocale, translate } from '../../frame/i18n';

const DAY_MS = 86_400_000;

/** How long ago an instant was, in the current language. */
export function formatAgo(instant: string | null | undefined, now = Date.now()): string {
  if (!instant) return translate('agents.never');
  const at = Date.parse(instant);
  const s = Math.max(0, (now - at) / 1000);
  if (s < 90) return translate('agents.justNow');
  if (s < 3600) return translate('agents.minAgo', { n: Math.round(s / 60) });
  if (s < 86400) return translate('agents.hAgo', { n: Math.round(s / 3600) });
  if (s < 1_209_600) return translate('agents.dAgo', { n: Math.round(s / 86400) });
  return new Intl.DateTimeFormat(currentLocale(), { day: 'numeric', month: 'short' }).format(at);
}

export type ConnectionState = 'on' | 'idle' | 'off';

export function connectionState(agent: Pick<OrgAgent, 'connected' | 'lastUsedAt'>, now = Date.now()): ConnectionState {
  if (!agent.connected) return 'off';
  return agent.lastUsedAt && now - Date.parse(agent.lastUsedAt) < DAY_MS ? 'on' : 'idle';
}

export function connectionText(agent: Pick<OrgAgent, 'connected' | 'lastUsedAt'>, now = Date.now()): string {
  if (!agent.connected) return translate('agents.noToken');
  return agent.lastUsedAt ? translate('agents.connectedUsed', { ago: formatAgo(agent.lastUsedAt, now) }) : translate('agents.tokenReady');
}

export function agentMatches(agent: OrgAgent, query: string): boolean {
  const needle = query.trim().toLowerCase();
  if (!needle) return true;
  const haystack = [agent.name, agent.title ?? '', agent.owner?.name ?? '', ...agent.groups.map((g) => g.name ?? '')].join(' ').toLowerCase();
  return haystack.includes(needle);
}

/** The server name Claude Code knows the agent by: lower case, every other run of characters one "-". */
export function mcpServerName(agentName: string): string {
  return `tolmur-${agentName.toLowerCase().replace(/[^a-z0-9]+/g, '-')}`;
}

export function claudeCommand(agentName: string, server: string, token: string): string {
  return `claude mcp add --transport http ${mcpServerName(agentName)} ${server} --header "Authorization: Bearer ${token}"`;
}

const STATUSES = new Set(['open', 'in_progress', 'waiting', 'done', 'cancelled']);

export const taskStatusLabel = (status: string) => (STATUSES.has(status) ? translate(`agents.st.${status}`) : status);
