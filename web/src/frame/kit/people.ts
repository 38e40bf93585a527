// Person pickers and what a query that names me looks like.
import type { Bootstrap, Organization, Person } from '../../core/entities';
import { meAsPerson, orgById } from './lookups';
import { compareNames, foldText } from './text';

const SELF_WORDS = ['tu', 'yo', 'notas', 'conmigo', 'you', 'me', 'notes', 'self', 'myself'];

/** Whether a person's name, title, area or organization name contains the folded query. */
export function personMatches(data: Bootstrap, p: Person, folded: string): boolean {
  const org = orgById(data, p.orgId)?.name;
  return [p.name, p.title, p.area, org].some((field) => field && foldText(field).includes(folded));
}

/** A folded query names me: a self word it begins (two characters or more), or my own details. */
export function queryMatchesMe(data: Bootstrap, folded: string): boolean {
  if (folded.length >= 2 && SELF_WORDS.some((word) => word.startsWith(folded))) return true;
  return folded.length > 0 && personMatches(data, meAsPerson(data), folded);
}

export interface DirectoryGroup {
  orgId: string | null;
  org: Organization | null;
  isMine: boolean;
  people: Person[];
}

/** People grouped by organization for pickers: mine first, guests last. */
export function peopleDirectory(data: Bootstrap, query: string, excluded: readonly string[] = []): DirectoryGroup[] {
  const folded = foldText(query.trim());
  const skip = new Set(excluded);
  const candidates: Person[] = [];
  if (!skip.has(data.me.id) && (folded === '' || queryMatchesMe(data, folded))) candidates.push(meAsPerson(data));
  skip.add(data.me.id);
  const others = (data.people ?? [])
    .filter((p) => (p.kind ?? 'human') === 'human' && !skip.has(p.id) && (folded === '' || personMatches(data, p, folded)))
    .sort((a, b) => compareNames(a.name, b.name));
  candidates.push(...others);

  const groups = new Map<string, DirectoryGroup>();
  for (const p of candidates) {
    const org = orgById(data, p.orgId);
    const key = org ? org.id : 'guests';
    let group = groups.get(key);
    if (!group) {
      group = { orgId: org?.id ?? null, org, isMine: Boolean(org) && org?.id === data.me.primaryOrgId, people: [] };
      groups.set(key, group);
    }
    group.people.push(p);
  }
  const rank = (g: DirectoryGroup) => (g.isMine ? 0 : g.org ? 1 : 2);
  return [...groups.values()].sort((a, b) => rank(a) - rank(b) || compareNames(a.org?.name ?? '', b.org?.name ?? ''));
}
