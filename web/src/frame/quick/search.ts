// The quick search of people, groups and chats over the loaded data; no request to the service.
import type { Bootstrap, Conversation, Person } from '../../core/entities';
import {
  compareConversations,
  conversationSubtitle,
  conversationTitle,
  isDerivedThread,
  isSelfChat,
  isSideChat,
  meAsPerson,
  personById,
  personMatches,
  queryMatchesMe,
  recentDirectPeople,
} from '../kit';
import { workspaceCounterpartOrg } from '../kit/lookups';
import { compareNames, foldText } from '../kit/text';

export interface QuickResults {
  people: Person[];
  groups: Conversation[];
  chats: Conversation[];
}

export type QuickSection = keyof QuickResults;

export interface ConversationFormatter {
  title: (c: Conversation) => string;
  subtitle?: (c: Conversation) => string;
}

export const quickResultLimit = 8;

export const conversationFormatter = (data: Bootstrap): ConversationFormatter => ({
  title: (c) => conversationTitle(data, c),
  subtitle: (c) => conversationSubtitle(data, c),
});

const fold = (query: string) => foldText(query.trim());

export function searchPeople(data: Bootstrap, query: string, excluded: ReadonlySet<string> = new Set()): Person[] {
  const q = fold(query);
  if (!q) return [];
  const found: Person[] = [];
  if (!excluded.has(data.me.id) && queryMatchesMe(data, q)) found.push(meAsPerson(data));
  for (const p of data.people ?? []) {
    if (p.id === data.me.id || excluded.has(p.id) || (p.kind ?? 'human') !== 'human') continue;
    if (personMatches(data, p, q)) found.push(p);
  }
  const recent = recentDirectPeople(data);
  const place = new Map(recent.map((id, i) => [id, i]));
  const rank = (p: Person) => place.get(p.id) ?? Number.MAX_SAFE_INTEGER;
  const starts = (p: Person) => (foldText(p.name).startsWith(q) ? 0 : 1);
  return found.sort((a, b) => starts(a) - starts(b) || rank(a) - rank(b) || compareNames(a.name, b.name));
}

export function searchGroups(data: Bootstrap, query: string, formatter: ConversationFormatter): Conversation[] {
  const q = fold(query);
  if (!q) return [];
  const workspaces = new Map((data.workspaces ?? []).map((w) => [w.id, w]));
  return data.conversations
    .filter((c) => {
      if (!c.workspaceId || (c.kind !== 'group' && c.kind !== 'internal') || isSideChat(c) || isDerivedThread(c)) return false;
      const ws = workspaces.get(c.workspaceId);
      const counterpartOrg = workspaceCounterpartOrg(data, c.workspaceId);
      return [formatter.title(c), ws?.name, ws?.counterpartName, counterpartOrg?.name].some((t) => t && foldText(t).includes(q));
    })
    .sort(compareConversations);
}

export function searchChats(data: Bootstrap, query: string, formatter: ConversationFormatter): Conversation[] {
  const q = fold(query);
  if (!q) return [];
  return data.conversations
    .filter((c) => {
      if ((c.kind !== 'direct' && c.kind !== 'multi') || isDerivedThread(c)) return false;
      if (isSelfChat(data, c)) return queryMatchesMe(data, q);
      const texts = [formatter.title(c), formatter.subtitle?.(c)];
      for (const id of c.memberIds ?? []) if (id !== data.me.id) texts.push(personById(data, id)?.name);
      return texts.some((t) => t && foldText(t).includes(q));
    })
    .sort(compareConversations);
}

/** A person who already has a direct chat among the results is listed once, as that chat. */
export function quickSearch(data: Bootstrap, query: string, formatter: ConversationFormatter): QuickResults {
  if (!query.trim()) return { people: [], groups: [], chats: [] };
  const chats = searchChats(data, query, formatter);
  const excluded = new Set<string>();
  for (const c of chats) {
    if (c.kind !== 'direct') continue;
    if (isSelfChat(data, c)) excluded.add(data.me.id);
    else for (const id of c.memberIds ?? []) if (id !== data.me.id) excluded.add(id);
  }
  return { chats, people: searchPeople(data, query, excluded), groups: searchGroups(data, query, formatter) };
}

export type FirstResult = { kind: 'person'; person: Person } | { kind: 'conversation'; conversation: Conversation };

/** What Enter opens: the first entry of the first section, in the screen's order, that has one. */
export function firstResult(results: QuickResults, order: readonly QuickSection[]): FirstResult | null {
  for (const section of order) {
    const list = results[section];
    if (list.length === 0) continue;
    return section === 'people'
      ? { kind: 'person', person: results.people[0] }
      : { kind: 'conversation', conversation: (list as Conversation[])[0] };
  }
  return null;
}
