// Administrative requests: invitations (with the previews that need no session), organization
// settings, integrations, agents, signed-in sessions, outside-AI tokens, signatures and PDF signing.
import { readApiError } from '../apiError';
import { SettingsRequestsLayer } from './settingsRequests';

export type InvitationScope = 'workspaces' | 'organizations';

export interface InvitationPreview {
  valid: boolean;
  email?: string | null;
  kind?: string;
  [field: string]: unknown;
}

/** Both scopes answer alike: the link (absolute), its join code when there is one, and whether the e-mail went out. */
export interface CreatedInvitation {
  emailSent: boolean;
  token: string;
  url: string;
  code?: string | null;
  expiresAt: string;
}

export interface AcceptedInvitation {
  conversationIds: string[];
  workspaceId?: string | null;
}

export interface McpTokenOptions {
  scopes?: string[] | null;
  waAccountIds?: string[] | null;
  expiresAt?: string | null;
}

export interface SigningFilter {
  before?: string;
  limit?: number;
  q?: string;
}

/** An outside AI that is a member of an organization, as the agents screen sees it. */
export interface OrgAgent {
  id: string;
  name: string;
  title?: string | null;
  area?: string | null;
  avatarUrl?: string | null;
  createdAt: string;
  owner?: { name: string } | null;
  groups: { id: string; name?: string | null }[];
  hiddenGroups: number;
  connected: boolean;
  lastUsedAt?: string | null;
  webhook?: { allMessages: boolean; host?: string | null; pending: number; lastDeliveredAt?: string | null } | null;
  canManage: boolean;
  tasks: { open: number; done: number; recent: { id: string; status: string; title: string; chat?: { id: string; name?: string | null } | null; updatedAt: string }[] };
}

/** A group's incoming webhook as its list shows it: never the token, only its last characters. */
export interface Integration {
  id: string;
  name: string;
  tokenHint: string;
  lastUsedAt: string | null;
  outgoingUrl: string | null;
  /** Outgoing notices not delivered yet; the service keeps retrying them. */
  failingDeliveries: number;
  /** The incoming address, without the token. */
  webhookUrl: string;
}

export interface IntegrationList {
  integrations: Integration[];
  canConfigure: boolean;
}

/** What the service issues once, on creation, rotation, or an update that makes a new outgoing key. */
export interface IssuedSecrets {
  integration?: Integration;
  token?: string;
  webhookUrlWithToken?: string;
  outgoingSecret?: string | null;
}

export interface OrgAgentList {
  canCreate: boolean;
  agents: OrgAgent[];
}

export abstract class AdminRequestsLayer extends SettingsRequestsLayer {
  /** A preview anybody may ask for: no bearer, no session checks, no refresh. */
  private async preview<T>(path: string): Promise<T> {
    const response = await this.raw(path, {}, false);
    if (!response.ok) throw await readApiError(response);
    return (await response.json()) as T;
  }

  createInvitation(workspaceId: string, invitation: Record<string, unknown>): Promise<CreatedInvitation> {
    return this.ask('POST', `/workspaces/${workspaceId}/invitations`, invitation);
  }

  createOrgInvitation(orgId: string, invitation: Record<string, unknown> = {}): Promise<CreatedInvitation> {
    return this.ask('POST', `/organizations/${orgId}/invitations`, invitation);
  }

  async listInvitations(scope: InvitationScope, id: string): Promise<unknown[]> {
    return (await this.request<{ invitations: unknown[] }>(`/${scope}/${id}/invitations`)).invitations;
  }

  resendInvitation(scope: InvitationScope, id: string, invitationId: string): Promise<{ emailSent: boolean }> {
    return this.ask('POST', `/${scope}/${id}/invitations/${invitationId}/resend`, {});
  }

  revokeInvitation(scope: InvitationScope, id: string, invitationId: string): Promise<unknown> {
    return this.ask('DELETE', `/${scope}/${id}/invitations/${invitationId}`);
  }

  previewInvitation(token: string): Promise<InvitationPreview> {
    return this.preview(`/invitations/${encodeURIComponent(token)}`);
  }

  acceptInvitation(token: string): Promise<AcceptedInvitation> {
    return this.askAndReload('POST', `/invitations/${encodeURIComponent(token)}/accept`, {});
  }

  previewOrgInvitation<T = InvitationPreview>(token: string): Promise<T> {
    return this.preview(`/org-invitations/${encodeURIComponent(token)}`);
  }

  setJoinPolicy(orgId: string, policy: 'auto' | 'invite'): Promise<unknown> {
    return this.askAndReload('PUT', `/organizations/${orgId}/join-policy`, { joinPolicy: policy });
  }

  setReactionActions(orgId: string, on: boolean): Promise<unknown> {
    return this.askAndReload('PUT', `/organizations/${orgId}/reaction-actions`, { reactionActions: on });
  }

  listIntegrations(conversationId: string): Promise<IntegrationList> {
    return this.request<IntegrationList>(`/conversations/${conversationId}/integrations`);
  }

  createIntegration(conversationId: string, integration: { name: string; outgoingUrl: string | null }): Promise<IssuedSecrets> {
    return this.ask<IssuedSecrets>('POST', `/conversations/${conversationId}/integrations`, integration);
  }

  updateIntegration(integrationId: string, change: { name: string; outgoingUrl: string | null; rotateOutgoingSecret?: boolean }): Promise<IssuedSecrets> {
    return this.ask<IssuedSecrets>('PATCH', `/integrations/${integrationId}`, change);
  }

  rotateIntegrationToken(integrationId: string): Promise<IssuedSecrets> {
    return this.ask<IssuedSecrets>('POST', `/integrations/${integrationId}/rotate`, {});
  }

  revokeIntegration(integrationId: string): Promise<unknown> {
    return this.ask('DELETE', `/integrations/${integrationId}`);
  }

  listOrgAgents(orgId: string): Promise<OrgAgentList> {
    return this.request<OrgAgentList>(`/organizations/${orgId}/agents`);
  }

  createOrgAgent(orgId: string, agent: { name: string; title?: string; conversationIds: string[] }): Promise<{ name: string; token: string; groups: { id: string; ok: boolean }[] }> {
    const { title, ...rest } = agent;
    return this.askAndReload('POST', `/organizations/${orgId}/agents`, title ? { ...rest, title } : rest);
  }

  rotateOrgAgentToken(orgId: string, agentId: string): Promise<{ token: string }> {
    return this.ask('POST', `/organizations/${orgId}/agents/${agentId}/token`, {});
  }

  disableOrgAgent(orgId: string, agentId: string): Promise<unknown> {
    return this.askAndReload('DELETE', `/organizations/${orgId}/agents/${agentId}`);
  }

  sessions(): Promise<unknown> {
    return this.request('/sessions');
  }

  revokeSession(sessionId: string): Promise<unknown> {
    return this.ask('DELETE', `/sessions/${sessionId}`);
  }

  async mcpTokens(): Promise<unknown[]> {
    return (await this.request<{ tokens: unknown[] }>('/me/mcp-tokens')).tokens;
  }

  createMcpToken(name: string, options: McpTokenOptions = {}): Promise<{ token: string }> {
    return this.ask('POST', '/me/mcp-tokens', { name, ...options });
  }

  updateMcpToken(tokenId: string, change: { scopes?: string[] | null; waAccountIds?: string[] | null }): Promise<unknown> {
    return this.ask('PATCH', `/me/mcp-tokens/${tokenId}`, change);
  }

  revokeMcpToken(tokenId: string): Promise<unknown> {
    return this.ask('DELETE', `/me/mcp-tokens/${tokenId}`);
  }

  async mcpActivity(tokenId?: string): Promise<unknown[]> {
    return (await this.request<{ activity: unknown[] }>(`/me/mcp-activity${tokenId ? `?tokenId=${tokenId}` : ''}`)).activity;
  }

  async listSignatures(): Promise<unknown[]> {
    return (await this.request<{ signatures: unknown[] }>('/me/signatures')).signatures;
  }

  deleteSignature(signatureId: string): Promise<unknown> {
    return this.ask('DELETE', `/me/signatures/${signatureId}`);
  }

  listSignings(filter: SigningFilter = {}): Promise<{ signings: unknown[]; nextBefore: string | null; total: number }> {
    const query = new URLSearchParams();
    if (filter.before) query.set('before', filter.before);
    if (filter.limit !== undefined) query.set('limit', String(filter.limit));
    const q = filter.q?.trim();
    if (q) query.set('q', q);
    const text = query.toString();
    return this.request(`/me/signings${text ? `?${text}` : ''}`);
  }

  signInfo(attachmentId: string): Promise<unknown> {
    return this.request(`/attachments/${attachmentId}/sign-info`);
  }

  signPdf(attachmentId: string, signing: Record<string, unknown>): Promise<unknown> {
    return this.ask('POST', `/attachments/${attachmentId}/sign`, signing);
  }
}
