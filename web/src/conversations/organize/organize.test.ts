import { describe, expect, it } from 'vitest';
import type { Bootstrap, Conversation } from '../../core/entities';
import type { PersonalPreferences } from '../../frame/preferences/types';
import { organizedConversations, withoutSection, withSectionRenamed, type OrganizeTab } from './organize';

const conv = (id: string, name: string, extra: Partial<Conversation> = {}): Conversation => ({ id, kind: 'group', name, memberIds: ['me'], ...extra });
const data: Bootstrap = {
  me: { id: 'me', name: 'Me' },
  conversations: [
    conv('old', 'Bodega', { lastMessageAt: '2026-01-01T00:00:00Z' }),
    conv('new', 'Flota', { lastMessageAt: '2026-03-01T00:00:00Z' }),
    conv('unread', 'Ventas Ñandú', { lastMessageAt: '2026-02-01T00:00:00Z', unread: 2 }),
    conv('pinned', 'Compras', { lastMessageAt: '2025-01-01T00:00:00Z', pinnedAt: '2026-01-01T00:00:00Z' }),
    conv('gone', 'Archivo viejo', { lastMessageAt: '2026-04-01T00:00:00Z' }),
  ],
  waInbox: [],
};
const prefs: PersonalPreferences = {
  sections: [{ id: 's1', name: 'Clientes' }, { id: 's2', name: 'Otros' }],
  conversations: {
    new: { favorite: true, sectionId: 's1' },
    unread: { sectionId: 's1' },
    gone: { archived: true, favorite: true, sectionId: 's1' },
    old: { sectionId: 's2' },
  },
};

describe('the organize tabs', () => {
  it.each<[string, OrganizeTab, string, string[]]>([
    ['all: pinned, then unread, then newest; no archived', 'all', '', ['pinned', 'unread', 'new', 'old']],
    ['favourites leave archived ones out', 'favorites', '', ['new']],
    ['the archive shows only archived ones', 'archived', '', ['gone']],
    ['a section', { sectionId: 's1' }, '', ['unread', 'new']],
    ['a search in any case', 'all', 'ÑAN', ['unread']],
  ])('%s', (_name, tab, query, ids) => {
    expect(organizedConversations(data, prefs, tab, query).map((c) => c.id)).toEqual(ids);
  });
});

describe('sections', () => {
  it('deleting one keeps its chats and clears their section only', () => {
    const after = withoutSection(prefs, 's1');
    expect(after.sections).toEqual([{ id: 's2', name: 'Otros' }]);
    expect(after.conversations).toEqual({
      new: { favorite: true, sectionId: null },
      unread: { sectionId: null },
      gone: { archived: true, favorite: true, sectionId: null },
      old: { sectionId: 's2' },
    });
  });

  it('renaming one trims the name and leaves the others', () => {
    expect(withSectionRenamed(prefs, 's2', '  Proveedores ').sections).toEqual([{ id: 's1', name: 'Clientes' }, { id: 's2', name: 'Proveedores' }]);
  });
});
