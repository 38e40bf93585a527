// Lookups by id and relations between the signed-in user's people, organizations and conversations.
import type { Bootstrap, Conversation, Organization, Person } from '../../core/entities';
import { lastActivityAt, compareConversations } from './order';

export const assistantUserId = '0a9a9a9a-0000-4000-8000-000000000066';

// Built once per array: the store replaces an array whenever its content changes.
const peopleMaps = new WeakMap<readonly Person[], Map<string, Person>>();
const orgMaps = new WeakMap<readonly Organization[], Map<string, Organization>>();
const childMaps = new WeakMap<readonly Conversation[], Map<string, Conversation[]>>();

function byId<T extends { id: string }>(cache: WeakMap<readonly T[], Map<string, T>>, list: readonly T[]): Map<string, T> {
  let map = cache.get(list);
  if (!map) {
    map = new Map(list.map((entry) => [entry.id, entry]));
    cache.set(list, map);
  }
  return map;
}

const NO_PEOPLE: Person[] = [];
const NO_ORGS: Organization[] = [];

export function personById(data: Pick<Bootstrap, 'people'>, id: string | null | undefined): Person | null {
  if (!id) return null;
  return byId(peopleMaps, data.people ?? NO_PEOPLE).get(id) ?? null;
}

export function orgById(data: Bootstrap, id: string | null | undefined): Organization | null {
  if (!id) return null;
  return byId(orgMaps, data.organizations ?? NO_ORGS).get(id) ?? null;
}

export function childrenByParent(conversations: readonly Conversation[]): Map<string, Conversation[]> {
  let map = childMaps.get(conversations);
  if (!map) {
    map = new Map();
    for (const c of conversations) {
      if (!c.parentId) continue;
      const list = map.get(c.parentId);
      if (list) list.push(c);
      else map.set(c.parentId, [c]);
    }
    childMaps.set(conversations, map);
  }
  return map;
}

export function isSideChat(c: Conversation): boolean {
  return c.deriveKind === 'side';
}

export function isDerivedThread(c: Conversation): boolean {
  return Boolean(c.parentId) && c.deriveKind !== 'side';
}

export function myOrgIds(data: Bootstrap): Set<string> {
  return new Set((data.organizations ?? []).filter((o) => o.myRole).map((o) => o.id));
}

export function isSelfChat(data: Bootstrap, c: Conversation): boolean {
  const members = c.memberIds ?? [];
  return c.kind === 'direct' && members.length > 0 && members.every((id) => id === data.me.id);
}

/** The other member of a direct conversation; my own id for a self chat. */
export function directPeerId(data: Bootstrap, c: Conversation): string | null {
  const other = (c.memberIds ?? []).find((id) => id !== data.me.id);
  if (other) return other;
  return isSelfChat(data, c) ? data.me.id : null;
}

export function isAssistantDirect(c: Conversation): boolean {
  return c.kind === 'direct' && (c.memberIds ?? []).includes(assistantUserId);
}

export function findDirectWith(data: Bootstrap, personId: string): Conversation | null {
  if (personId === data.me.id) return data.conversations.find((c) => isSelfChat(data, c)) ?? null;
  return (
    data.conversations.find(
      (c) => c.kind === 'direct' && !isDerivedThread(c) && (c.memberIds ?? []).includes(personId),
    ) ?? null
  );
}

/** Me as a person: my entry in `people`, else one made from `me`. */
export function meAsPerson(data: Bootstrap): Person {
  return (
    personById(data, data.me.id) ?? {
      id: data.me.id,
      name: data.me.name,
      kind: 'human',
      orgId: data.me.primaryOrgId ?? null,
      title: data.me.title ?? null,
      area: data.me.area ?? null,
      avatarUrl: data.me.avatarUrl ?? null,
      guest: false,
    }
  );
}

const isHuman = (p: Person | null): p is Person => p !== null && (p.kind ?? 'human') === 'human';

/** The people I have direct conversations with, most recent activity first. */
export function recentDirectPeople(data: Bootstrap): string[] {
  const directs = data.conversations
    .filter((c) => c.kind === 'direct' && !isDerivedThread(c) && !isSelfChat(data, c))
    .map((c) => ({ c, at: lastActivityAt(c) }))
    .sort((a, b) => (a.at < b.at ? 1 : a.at > b.at ? -1 : 0));
  const seen = new Set<string>();
  const out: string[] = [];
  for (const { c } of directs) {
    const id = directPeerId(data, c);
    if (!id || seen.has(id) || !isHuman(personById(data, id))) continue;
    seen.add(id);
    out.push(id);
  }
  return out;
}

export function workspaceOf(data: Bootstrap, c: Conversation) {
  return c.workspaceId ? (data.workspaces ?? []).find((w) => w.id === c.workspaceId) ?? null : null;
}

export function workspaceCounterpartOrg(data: Bootstrap, workspaceId: string | null | undefined): Organization | null {
  const ws = workspaceId ? (data.workspaces ?? []).find((w) => w.id === workspaceId) : undefined;
  if (!ws) return null;
  const mine = myOrgIds(data);
  const id = (ws.organizationIds ?? []).find((orgId) => !mine.has(orgId)) ?? ws.owningOrgId;
  return orgById(data, id);
}

/**
 * Whether I may make tasks in the conversation: I can post there (as the conversation says, unless the
 * caller knows better) and am no guest of its workspace.
 */
export function tasksAllowed(data: Bootstrap, c: Conversation, canPost = c.canPost !== false): boolean {
  return canPost && workspaceOf(data, c)?.myRole !== 'guest';
}

/** Where I can post: not derived threads, not where I am a guest; in list order. */
export function postableConversations(data: Bootstrap): Conversation[] {
  const guestIn = new Set((data.workspaces ?? []).filter((w) => w.myRole === 'guest').map((w) => w.id));
  return data.conversations
    .filter((c) => c.canPost && !isDerivedThread(c) && !(c.workspaceId && guestIn.has(c.workspaceId)))
    .sort(compareConversations);
}
