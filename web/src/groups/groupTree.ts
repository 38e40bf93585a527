// The groups as a tree: the user's own organizations, the companies they work with, and those that host
// them as a guest; each company with its workspaces' root groups and, under each root, its threads.
import type { Bootstrap, Conversation, Issue, Organization, Workspace } from '../core/entities';
import {
  compareConversations,
  conversationTitle,
  effectiveUnread,
  isMuted,
  isSideChat,
  lastActivityAt,
  withThreadUnread,
} from '../frame/kit';
import { matchesHomeFilter } from '../frame/layout/homeFilter';
import { isIssueClosed } from '../tasks';
import { workspacePlacement, type PlacementSection } from './workspacePlacement';

export interface GroupEntry {
  conv: Conversation;
  derived: Conversation[];
  issues: Issue[];
  label: string;
}

export interface CompanyNode {
  key: string;
  org: Organization | null;
  name: string;
  pending: boolean;
  section: PlacementSection;
  workspaces: { ws: Workspace; groups: GroupEntry[] }[];
}

export interface GroupSection {
  key: string;
  kind: PlacementSection;
  org: Organization | null;
  companies: CompanyNode[];
}

/** A task due "9999" sorts after every real date. */
const dueKey = (i: Issue) => i.dueDate || '9999';

/** The open top-level tasks of a conversation: soonest due first, then the last changed. */
export function openTasksOf(tasks: readonly Issue[], conversationId: string): Issue[] {
  return tasks
    .filter((i) => i.conversationId === conversationId && !i.parentIssueId && !isIssueClosed(i))
    .sort((a, b) => {
      const due = dueKey(a).localeCompare(dueKey(b));
      if (due) return due;
      const at = a.updatedAt ?? '';
      const bt = b.updatedAt ?? '';
      return at < bt ? 1 : at > bt ? -1 : 0;
    });
}

export interface ActivitySummary {
  pinned: boolean;
  mention: boolean;
  unread: number;
  activity: string;
}

export function activitySummary(list: readonly Conversation[]): ActivitySummary {
  const summary: ActivitySummary = { pinned: false, mention: false, unread: 0, activity: '' };
  for (const c of list) {
    if (c.pinnedAt) summary.pinned = true;
    if ((c.unreadMentions ?? 0) > 0) summary.mention = true;
    summary.unread += effectiveUnread(c);
    const at = lastActivityAt(c);
    if (at > summary.activity) summary.activity = at;
  }
  return summary;
}

export function compareActivitySummaries(a: ActivitySummary, b: ActivitySummary): number {
  if (a.pinned !== b.pinned) return a.pinned ? -1 : 1;
  if (a.mention !== b.mention) return a.mention ? -1 : 1;
  if (a.unread > 0 !== b.unread > 0) return a.unread > 0 ? -1 : 1;
  if (a.unread !== b.unread) return b.unread - a.unread;
  return a.activity < b.activity ? 1 : a.activity > b.activity ? -1 : 0;
}

/** Every conversation of a company: roots and threads. */
export function companyConversations(node: CompanyNode): Conversation[] {
  const out: Conversation[] = [];
  for (const { groups } of node.workspaces) for (const g of groups) out.push(g.conv, ...g.derived);
  return out;
}

/** What a folded head counts: the unread of its conversations that are not muted. */
export function unmutedUnread(list: readonly Conversation[]): number {
  let total = 0;
  for (const c of list) if (!isMuted(c)) total += c.unread ?? 0;
  return total;
}

/** Sorts entries by their roots counted with their threads, each counted once rather than at every comparison. */
function sortByRootWithThreads<T>(list: T[], entryOf: (item: T) => GroupEntry): T[] {
  const keyed = list.map((item) => ({ item, c: withThreadUnread(entryOf(item).conv, entryOf(item).derived) }));
  keyed.sort((a, b) => compareConversations(a.c, b.c));
  return keyed.map((k) => k.item);
}

export function buildGroupTree(data: Bootstrap, tasks: readonly Issue[], tab: string): GroupSection[] {
  const byWorkspace = new Map<string, Conversation[]>();
  for (const c of data.conversations) {
    if (!c.workspaceId || (c.kind !== 'group' && c.kind !== 'internal') || isSideChat(c)) continue;
    const list = byWorkspace.get(c.workspaceId);
    if (list) list.push(c);
    else byWorkspace.set(c.workspaceId, [c]);
  }
  const tasksByConv = new Map<string, Issue[]>();
  for (const i of tasks) {
    if (!i.conversationId) continue;
    const list = tasksByConv.get(i.conversationId);
    if (list) list.push(i);
    else tasksByConv.set(i.conversationId, [i]);
  }

  const companies = new Map<string, CompanyNode>();
  for (const ws of data.workspaces ?? []) {
    const convs = byWorkspace.get(ws.id) ?? [];
    const ids = new Set(convs.map((c) => c.id));
    const threads = new Map<string, Conversation[]>();
    const roots: Conversation[] = [];
    for (const c of convs) {
      if (c.parentId && ids.has(c.parentId)) {
        const list = threads.get(c.parentId);
        if (list) list.push(c);
        else threads.set(c.parentId, [c]);
      } else roots.push(c);
    }
    // A root's threads are one level deep: a thread of a thread hangs from a thread, not from a root.
    let groups: GroupEntry[] = roots.map((conv) => ({
      conv,
      derived: (threads.get(conv.id) ?? []).sort(compareConversations),
      issues: openTasksOf(tasksByConv.get(conv.id) ?? [], conv.id),
      label: '',
    }));
    if (tab !== 'all') groups = groups.filter((g) => matchesHomeFilter(g.conv, tab) || g.derived.some((t) => matchesHomeFilter(t, tab)));
    groups = sortByRootWithThreads(groups, (g) => g);
    if (groups.length === 0 && !(tab === 'all' && ws.counterpartName)) continue;
    const place = workspacePlacement(data, ws);
    let node = companies.get(place.key);
    if (!node) {
      node = { key: place.key, org: place.org, name: place.name, pending: place.pending, section: place.section, workspaces: [] };
      companies.set(place.key, node);
    }
    node.workspaces.push({ ws, groups });
  }

  for (const node of companies.values()) {
    const summaries = new Map(node.workspaces.map((w) => [w.ws.id, activitySummary(w.groups.flatMap((g) => [g.conv, ...g.derived]))]));
    node.workspaces.sort((a, b) => {
      if (a.ws.isOrgHome !== b.ws.isOrgHome) return a.ws.isOrgHome ? -1 : 1;
      return compareActivitySummaries(summaries.get(a.ws.id)!, summaries.get(b.ws.id)!) || (a.ws.id < b.ws.id ? -1 : a.ws.id > b.ws.id ? 1 : 0);
    });
    const titles = new Map<string, number>();
    for (const { groups } of node.workspaces) {
      for (const g of groups) {
        g.label = conversationTitle(data, g.conv);
        const folded = g.label.toLowerCase();
        titles.set(folded, (titles.get(folded) ?? 0) + 1);
      }
    }
    for (const { ws, groups } of node.workspaces) {
      if (ws.isOrgHome) continue;
      for (const g of groups) if ((titles.get(g.label.toLowerCase()) ?? 0) > 1) g.label = `${ws.name} · ${g.label}`;
    }
  }

  const byActivity = (list: CompanyNode[]) => {
    const summaries = new Map(list.map((n) => [n.key, activitySummary(companyConversations(n))]));
    return list.sort((a, b) => compareActivitySummaries(summaries.get(a.key)!, summaries.get(b.key)!) || (a.key < b.key ? -1 : a.key > b.key ? 1 : 0));
  };
  const all = [...companies.values()];
  const sections: GroupSection[] = (data.organizations ?? [])
    .filter((o) => o.myRole)
    .map((org) => {
      const own = companies.get(`org:${org.id}`);
      return { key: `org:${org.id}`, kind: 'org' as const, org, companies: own && own.section === 'org' ? [own] : [] };
    });
  sections.push({ key: 'relations', kind: 'relations', org: null, companies: byActivity(all.filter((n) => n.section === 'relations')) });
  const guest = byActivity(all.filter((n) => n.section === 'guest'));
  if (guest.length > 0) sections.push({ key: 'guest', kind: 'guest', org: null, companies: guest });
  return sections;
}

export interface FlatGroupEntry {
  entry: GroupEntry;
  ws: Workspace;
  company: string;
}

export function flattenGroupTree(sections: readonly GroupSection[]): FlatGroupEntry[] {
  const out: FlatGroupEntry[] = [];
  for (const section of sections) {
    for (const node of section.companies) {
      const company = section.kind === 'org' ? section.org?.name ?? node.name : node.name;
      for (const { ws, groups } of node.workspaces) for (const entry of groups) out.push({ entry, ws, company });
    }
  }
  return sortByRootWithThreads(out, (f) => f.entry);
}

/** A company's rows: all its workspaces' roots, each ordered by itself alone. */
export function companyRows(node: CompanyNode): { entry: GroupEntry; ws: Workspace }[] {
  const rows = node.workspaces.flatMap(({ ws, groups }) => groups.map((entry) => ({ entry, ws })));
  return rows.sort((a, b) => compareConversations(a.entry.conv, b.entry.conv));
}
