// Who may be asked in a private side chat, and whom a message suggests.
import type { Bootstrap, Conversation, Message, Person } from '../../core/entities';
import { firstName, orgById } from '../../frame/kit';
import { myOrgIds } from '../../frame/kit/lookups';
import { newestFirst } from './threads';

const SUGGESTIONS = 6;
const RECENT_DIRECTS = 6;

export interface SideCandidate {
  person: Person;
  group: 'chat' | 'colleague' | 'outsider';
  /** Why the person cannot be picked; null when they can. */
  reason: 'side.why.blocked' | 'side.why.outsider' | null;
}

const GROUP_ORDER = { chat: 0, colleague: 1, outsider: 2 };

/** Everyone but the user, grouped by how near they are to the chat; outsiders and blocked people cannot be picked. */
export function sideChatCandidates(data: Bootstrap, conv: Conversation, blocked: ReadonlySet<string>): SideCandidate[] {
  const members = new Set(conv.memberIds ?? []);
  const orgs = myOrgIds(data);
  const list = (data.people ?? [])
    .filter((p) => p.id !== data.me.id)
    .map((person): SideCandidate => {
      const group = members.has(person.id) ? 'chat' : person.orgId && orgs.has(person.orgId) ? 'colleague' : 'outsider';
      const reason = blocked.has(person.id) ? 'side.why.blocked' : group === 'outsider' ? 'side.why.outsider' : null;
      return { person, group, reason };
    });
  return list.sort((a, b) => GROUP_ORDER[a.group] - GROUP_ORDER[b.group] || a.person.name.localeCompare(b.person.name));
}

/** The candidates a search shows; outsiders only while something is typed. */
export function searchCandidates(data: Bootstrap, list: readonly SideCandidate[], query: string): SideCandidate[] {
  const q = query.trim().toLowerCase();
  if (!q) return list.filter((c) => c.group !== 'outsider');
  return list.filter(({ person: p }) =>
    [p.name, p.title, p.area, orgById(data, p.orgId)?.name].some((field) => field?.toLowerCase().includes(q)),
  );
}

/** Up to six pickable people the message points to: its author, people it names, and those of my latest direct chats. */
export function sideSuggestions(data: Bootstrap, list: readonly SideCandidate[], message: Message): SideCandidate[] {
  const body = message.body.toLowerCase();
  const directs = data.conversations
    .filter((c) => c.kind === 'direct' && (c.memberIds ?? []).some((id) => id !== data.me.id))
    .sort(newestFirst)
    .slice(0, RECENT_DIRECTS);
  const recent = new Set(directs.flatMap((c) => c.memberIds ?? []));
  const named = (p: Person) => {
    const first = firstName(p.name).toLowerCase();
    return !!first && body.includes(first);
  };
  return list.filter((c) => !c.reason && (c.person.id === message.authorId || named(c.person) || recent.has(c.person.id))).slice(0, SUGGESTIONS);
}
