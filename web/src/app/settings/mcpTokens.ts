// The connector's address and the grants the service lists for it.
import { linkOrigin } from '../../frame/kit/links';

export interface McpToken {
  id: string;
  app: string;
  tokenHint?: string | null;
  oauth?: boolean;
  webhook?: boolean;
  expired?: boolean;
  scopes: string[];
  whatsapp?: { mode: string; numbers?: string[] } | null;
  waAccountIds: string[] | null;
  lastUsedAt: string | null;
  expiresAt: string | null;
  today?: { tool: string; n: number }[];
}

export interface McpActivityEntry {
  at: string;
  app: string;
  tool: string;
  items?: number | string;
  ok: boolean;
  error?: string;
}

export const expiryChoices = ['never', '30', '90', '365'] as const;
export type ExpiryChoice = (typeof expiryChoices)[number];

export function mcpServerAddress(): string {
  return `${linkOrigin()}/api/mcp`;
}

export function mcpAddCommand(address = mcpServerAddress()): string {
  return `claude mcp add --transport http tolmur ${address}`;
}

export function mcpAddCommandWithToken(token: string, address = mcpServerAddress()): string {
  return `${mcpAddCommand(address)} --header "Authorization: Bearer ${token}"`;
}

export function expiresAtFor(choice: ExpiryChoice, now = Date.now()): string | null {
  return choice === 'never' ? null : new Date(now + Number(choice) * 86_400_000).toISOString();
}

/** A blank name stands for the user's own AI, in every language. */
export function tokenName(typed: string): string {
  return typed.trim() || 'Mi IA';
}
