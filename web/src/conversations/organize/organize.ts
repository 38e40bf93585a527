// The organize page's tabs over my personal preferences: favourites, archive and my own sections.
import type { Bootstrap, Conversation } from '../../core/entities';
import { conversationTitle } from '../../frame/kit';
import type { PersonalPreferences } from '../../frame/preferences/types';

export type OrganizeTab = 'all' | 'favorites' | 'archived' | { sectionId: string };

export const SECTION_NAME_MAX = 80;

const newestFirst = (a?: string | null, b?: string | null) => (b ?? '').localeCompare(a ?? '');

export function organizedConversations(data: Bootstrap, prefs: PersonalPreferences, tab: OrganizeTab, query: string): Conversation[] {
  const q = query.trim().toLocaleLowerCase();
  return data.conversations
    .filter((c) => {
      const p = prefs.conversations[c.id] ?? {};
      if (tab === 'archived' ? !p.archived : p.archived) return false;
      if (tab === 'favorites' && !p.favorite) return false;
      if (typeof tab === 'object' && p.sectionId !== tab.sectionId) return false;
      return !q || conversationTitle(data, c).toLocaleLowerCase().includes(q);
    })
    .sort(
      (a, b) =>
        Number(Boolean(b.pinnedAt)) - Number(Boolean(a.pinnedAt)) ||
        Number((b.unread ?? 0) > 0) - Number((a.unread ?? 0) > 0) ||
        newestFirst(a.lastMessageAt, b.lastMessageAt),
    );
}

export function withSection(prefs: PersonalPreferences, id: string, name: string): PersonalPreferences {
  return { ...prefs, sections: [...prefs.sections, { id, name: name.trim().slice(0, SECTION_NAME_MAX) }] };
}

export function withSectionRenamed(prefs: PersonalPreferences, id: string, name: string): PersonalPreferences {
  return { ...prefs, sections: prefs.sections.map((s) => (s.id === id ? { ...s, name: name.trim().slice(0, SECTION_NAME_MAX) } : s)) };
}

/** The section goes; its chats stay, in no section. */
export function withoutSection(prefs: PersonalPreferences, id: string): PersonalPreferences {
  const conversations = Object.fromEntries(
    Object.entries(prefs.conversations).map(([cid, p]) => [cid, p.sectionId === id ? { ...p, sectionId: null } : p]),
  );
  return { ...prefs, sections: prefs.sections.filter((s) => s.id !== id), conversations };
}
