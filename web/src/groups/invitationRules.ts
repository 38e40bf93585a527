// Who may be brought into a conversation and how: the kinds of invitation, the bodies the service
// takes, the addresses it accepts, the people who can be added, and the share links kept for reuse.
import type { Bootstrap, Conversation, Person, Workspace } from '../core/entities';
import type { InvitationScope } from '../core/store/adminRequests';
import { foldText, orgById } from '../frame/kit';
import { workspacePlacement } from './workspacePlacement';

export type History = 'now' | 'all';

/** Where a new group goes: inside an own organization, with a company, or into a known workspace. */
export type NewSpacePreset = { kind: 'org'; orgId: string } | { kind: 'company' } | { kind: 'workspace'; workspaceId: string };

export interface InviteKind {
  key: string;
  kind: 'mine' | 'other' | 'guest';
  orgId?: string;
  name?: string;
}

export interface InvitableKinds {
  kinds: InviteKind[];
  initial: string | null;
  canInvite: boolean;
  workspaceId: string | null;
}

const fold = (text: string) => foldText(text).trim();

export function myOrgInWorkspace(data: Bootstrap, ws: Workspace): string | null {
  if (ws.myRole === 'guest') return null;
  const mine = new Set((data.organizations ?? []).filter((o) => o.myRole).map((o) => o.id));
  const ids = [...(ws.organizationIds ?? []), ...(ws.owningOrgId ? [ws.owningOrgId] : [])].filter((id) => mine.has(id));
  if (data.me.primaryOrgId && ids.includes(data.me.primaryOrgId)) return data.me.primaryOrgId;
  return ids[0] ?? null;
}

export function invitableKinds(data: Bootstrap, c: Conversation): InvitableKinds {
  const ws = (data.workspaces ?? []).find((w) => w.id === c.workspaceId);
  if (!ws || (c.kind !== 'group' && c.kind !== 'internal')) return { kinds: [], initial: null, canInvite: false, workspaceId: null };
  if (ws.myRole === 'guest') return { kinds: [], initial: null, canInvite: false, workspaceId: ws.id };
  const kinds: InviteKind[] = [];
  const myOrg = myOrgInWorkspace(data, ws);
  if (myOrg) kinds.push({ key: 'mine', kind: 'mine', orgId: myOrg, name: orgById(data, myOrg)?.name ?? '' });
  if (c.kind === 'group' && !ws.isOrgHome) {
    const mine = new Set((data.organizations ?? []).filter((o) => o.myRole).map((o) => o.id));
    const seen = new Set<string>();
    for (const id of ws.organizationIds ?? []) {
      if (mine.has(id)) continue;
      const name = orgById(data, id)?.name ?? '';
      if (seen.has(fold(name))) continue;
      seen.add(fold(name));
      kinds.push({ key: `org:${id}`, kind: 'other', orgId: id, name });
    }
    if (seen.size === 0 && ws.counterpartName) kinds.push({ key: 'pending', kind: 'other', name: ws.counterpartName });
  }
  if (c.kind === 'group') kinds.push({ key: 'guest', kind: 'guest' });
  const has = (key: string) => kinds.some((k) => k.key === key);
  let initial: string | null;
  if (ws.isOrgHome || c.kind === 'internal') initial = has('mine') ? 'mine' : 'guest';
  else initial = kinds.find((k) => k.key !== 'mine' && k.key !== 'guest')?.key ?? 'guest';
  if (!has(initial)) initial = kinds[0]?.key ?? null;
  return { kinds, initial, canInvite: kinds.length > 0, workspaceId: ws.id };
}

export type InviteTarget = { email: string } | { link: true };

export function inviteRequest(
  kind: InviteKind,
  workspaceId: string,
  conversationId: string,
  history: History,
  lang: string,
  target: InviteTarget,
): { scope: InvitationScope; id: string; body: Record<string, unknown> } {
  const to = 'email' in target ? { email: target.email.trim().toLowerCase() } : { multiUse: true, expiresInDays: 14 };
  if (kind.kind === 'mine' && kind.orgId) {
    return { scope: 'organizations', id: kind.orgId, body: { conversationIds: [conversationId], workspaceId, history, lang, ...to } };
  }
  return { scope: 'workspaces', id: workspaceId, body: { role: kind.kind === 'guest' ? 'guest' : 'member', conversationIds: [conversationId], history, lang, ...to } };
}

export interface ShareLink {
  url: string;
  code: string | null;
  expiresAt: string;
}

const HOUR_MS = 3_600_000;
const shareLinks = new Map<string, ShareLink>();

/** Links made in this page, reused while they stay good for at least another hour. */
export const shareLinkCache = {
  key(kind: InviteKind, conversationId: string, history: History): string {
    const part = kind.kind === 'mine' ? 'mine' : kind.kind === 'guest' ? 'guest' : 'member';
    return `${part}:${conversationId}:${history}`;
  },
  get(key: string, now = Date.now()): ShareLink | null {
    const entry = shareLinks.get(key);
    if (!entry || Date.parse(entry.expiresAt) - now < HOUR_MS) {
      shareLinks.delete(key);
      return null;
    }
    return entry;
  },
  set(key: string, link: ShareLink): void {
    shareLinks.set(key, link);
  },
};

export function parseEmailList(text: string): string[] {
  const out: string[] = [];
  for (const part of text.split(/[\s,;]+/)) {
    const email = part.trim().toLowerCase();
    if (email && !out.includes(email)) out.push(email);
  }
  return out;
}

/** One "@" with something before it, and after it a name, a dot and at least two more characters. */
export function isInviteEmail(text: string): boolean {
  return /^[^\s@]+@[^\s@]+\.[^\s@]{2,}$/.test(text);
}

/** The addresses of a typed list that cannot be sent to. */
export const badEmails = (emails: string[]) => emails.filter((e) => !isInviteEmail(e));

export interface ScopedInvitation {
  id: string;
  email: string | null;
  invitedByName: string | null;
  emailStatus: string | null;
  expired: boolean;
  canManage: boolean;
  createdAt: string | null;
  conversationIds: string[];
  scope: InvitationScope;
  scopeId: string;
}

export function conversationInvitations(
  conversationId: string,
  lists: { scope: InvitationScope; id: string; items: Omit<ScopedInvitation, 'scope' | 'scopeId'>[] }[],
): ScopedInvitation[] {
  return lists
    .flatMap((list) => list.items.filter((i) => (i.conversationIds ?? []).includes(conversationId)).map((i) => ({ ...i, scope: list.scope, scopeId: list.id })))
    .sort((a, b) => (b.createdAt ?? '').localeCompare(a.createdAt ?? ''));
}

export function addCandidates(data: Bootstrap, c: Conversation): Person[] {
  const members = new Set(c.memberIds ?? []);
  const people = (data.people ?? []).filter((p) => p.kind !== 'agent' && p.id !== data.me.id && !members.has(p.id));
  if (c.kind === 'multi') return people;
  const ws = (data.workspaces ?? []).find((w) => w.id === c.workspaceId);
  if (!ws) return [];
  const inWs = new Set(ws.memberIds ?? []);
  const myOrg = myOrgInWorkspace(data, ws);
  const offered = people.filter((p) => inWs.has(p.id) || (myOrg !== null && p.orgId === myOrg && !p.guest));
  return c.kind === 'internal' ? offered.filter((p) => p.orgId === c.internalOrgId) : offered;
}

export function filterPeople(people: Person[], query: string, orgName: (id: string | null | undefined) => string): Person[] {
  const q = fold(query);
  if (!q) return people;
  return people.filter((p) => fold([p.name, p.title ?? '', p.area ?? '', orgName(p.orgId), p.email ?? ''].join(' ')).includes(q));
}

export interface RelationWorkspace {
  id: string;
  label: string;
  pending: boolean;
  orgId: string | null;
}

export function relationWorkspaces(data: Bootstrap): RelationWorkspace[] {
  return (data.workspaces ?? [])
    .filter((ws) => !ws.isOrgHome && ws.myRole !== 'guest')
    .map((ws) => ({ ws, place: workspacePlacement(data, ws) }))
    .filter(({ place }) => place.section === 'relations')
    .map(({ ws, place }) => ({
      id: ws.id,
      label: ws.name.toLowerCase() === place.name.toLowerCase() ? place.name : `${place.name} · ${ws.name}`,
      pending: place.pending,
      orgId: place.org?.id ?? null,
    }))
    .sort((a, b) => a.label.localeCompare(b.label));
}
