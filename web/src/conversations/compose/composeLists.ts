// What the new chat dialog lists, how its keys act, and what its main button does, over the loaded data.
import type { Bootstrap, Conversation, Organization, Person } from '../../core/entities';
import { translate } from '../../frame/i18n';
import { firstName, isSelfChat, orgById, peopleDirectory, personById, recentDirectPeople, type DirectoryGroup } from '../../frame/kit';
import { conversationFormatter, searchChats, searchGroups } from '../../frame/quick/search';

const CHATS = 8;
const GROUPS = 6;
const RECENTS = 8;

export interface ComposeLists {
  chats: Conversation[];
  groups: Conversation[];
  people: DirectoryGroup[];
  recents: Person[];
}

export type ComposeRow = { kind: 'conversation'; c: Conversation } | { kind: 'person'; p: Person };

export function composeLists(data: Bootstrap, query: string, selected: readonly string[]): ComposeLists {
  const searching = query.trim() !== '' && selected.length === 0;
  const formatter = conversationFormatter(data);
  const chats = searching ? searchChats(data, query, formatter).slice(0, CHATS) : [];
  const groups = searching ? searchGroups(data, query, { title: formatter.title }).slice(0, GROUPS) : [];
  // Whoever already shows as a found direct chat is not listed a second time as a person.
  const excluded: string[] = [];
  for (const c of chats) {
    if (c.kind !== 'direct') continue;
    if (isSelfChat(data, c)) excluded.push(data.me.id);
    else excluded.push(...(c.memberIds ?? []).filter((id) => id !== data.me.id));
  }
  const recents = recentDirectPeople(data)
    .slice(0, RECENTS)
    .map((id) => personById(data, id))
    .filter((p): p is Person => p !== null);
  return { chats, groups, people: peopleDirectory(data, query, excluded), recents };
}

/** The rows the arrows walk through, in the order they are drawn. */
export function composeRows(lists: ComposeLists): ComposeRow[] {
  const rows: ComposeRow[] = [...lists.chats, ...lists.groups].map((c) => ({ kind: 'conversation', c }));
  for (const group of lists.people) for (const p of group.people) rows.push({ kind: 'person', p });
  return rows;
}

/** The first `count` people of the groups, as drawn; groups past the cut are left out. */
export function firstPeople(groups: readonly DirectoryGroup[], count: number): { groups: DirectoryGroup[]; cut: boolean } {
  const out: DirectoryGroup[] = [];
  let left = count;
  for (const group of groups) {
    if (left <= 0) return { groups: out, cut: true };
    out.push(group.people.length <= left ? group : { ...group, people: group.people.slice(0, left) });
    left -= group.people.length;
  }
  return { groups: out, cut: left < 0 };
}

export type ComposeKeyAction = 'down' | 'up' | 'removeLast' | 'create' | 'activate' | null;

export function composeKeyAction(
  key: { key: string; ctrlKey: boolean; metaKey: boolean },
  query: string,
  selectedCount: number,
): ComposeKeyAction {
  switch (key.key) {
    case 'ArrowDown':
      return 'down';
    case 'ArrowUp':
      return 'up';
    case 'Backspace':
      return query === '' && selectedCount > 0 ? 'removeLast' : null;
    case 'Enter':
      if (selectedCount > 0 && (key.ctrlKey || key.metaKey || query.trim() === '')) return 'create';
      return 'activate';
    default:
      return null;
  }
}

export const clampRow = (index: number, count: number) => Math.max(0, Math.min(index, count - 1));

export type CreatePlan = { kind: 'direct'; personId: string } | { kind: 'chat'; userIds: string[]; name?: string };

/** One other person, or only me, is a direct chat (my notes); two or more others make a new chat. */
export function createPlan(meId: string, selected: readonly string[], name: string): CreatePlan {
  const others = selected.filter((id) => id !== meId);
  if (others.length <= 1) return { kind: 'direct', personId: others[0] ?? meId };
  const trimmed = name.trim();
  return trimmed ? { kind: 'chat', userIds: others, name: trimmed } : { kind: 'chat', userIds: others };
}

/** A chat name the service takes: empty, or 2 to 120 characters once trimmed. */
export const chatNameAccepted = (name: string) => {
  const length = name.trim().length;
  return length === 0 || (length >= 2 && length <= 120);
};


export function createLabel(data: Bootstrap, selected: readonly string[]): string {
  const others = selected.filter((id) => id !== data.me.id);
  if (others.length >= 2) return translate('chat.createGroup', { n: others.length + 1 });
  const person = others[0] ? personById(data, others[0]) : null;
  return translate('compose.openWith', { name: person ? firstName(person.name) : translate('self.title') });
}

/** The organizations a chat of these people spans: mine first, then the others' in selection order. */
export function involvedOrganizations(data: Bootstrap, selected: readonly string[]): Organization[] {
  const ids = [data.me.primaryOrgId, ...selected.map((id) => personById(data, id)?.orgId)];
  const out: Organization[] = [];
  for (const id of ids) {
    const org = orgById(data, id);
    if (org && !out.includes(org)) out.push(org);
  }
  return out;
}

/** A person's title and area, as the second line of a row. */
export function personRoleLine(person: Pick<Person, 'title' | 'area'>): string {
  return [person.title, person.area].filter((part) => part && part.trim()).join(' · ');
}

/** The second line of a person's row: role, else guest, else the organization. */
export function personDetailLine(data: Bootstrap, person: Person): string {
  if (person.id === data.me.id) return translate('self.rowHint');
  return personRoleLine(person) || (person.guest ? translate('common.guest') : (orgById(data, person.orgId)?.name ?? ''));
}
