import { describe, expect, it } from 'vitest';
import type { Bootstrap, Conversation, Issue, Workspace } from '../core/entities';
import { buildGroupTree, companyConversations, flattenGroupTree, openTasksOf, unmutedUnread } from './groupTree';
import { workspacePlacement } from './workspacePlacement';

const ws = (id: string, extra: Partial<Workspace>): Workspace =>
  ({ id, name: id, isOrgHome: false, organizationIds: ['own'], owningOrgId: 'own', counterpartName: null, memberIds: [], myRole: 'member', ...extra }) as Workspace;
const group = (id: string, workspaceId: string, extra: Partial<Conversation> = {}): Conversation => ({ id, kind: 'group', workspaceId, name: id, ...extra });

// Our company with its home and a second space, a related company, one invited that has not joined,
// and a company that hosts us as a guest.
function data(): Bootstrap {
  return {
    me: { id: 'me', name: 'Ana' },
    people: [],
    organizations: [
      { id: 'own', name: 'Andes', myRole: 'owner' },
      { id: 'rel', name: 'Caribe' },
      { id: 'host', name: 'Delta' },
    ],
    workspaces: [
      ws('home', { name: 'Andes', isOrgHome: true }),
      ws('bodega', { name: 'Bodega' }),
      ws('puerto', { name: 'Puerto', organizationIds: ['own', 'rel'] }),
      ws('invited', { name: 'Feria', counterpartName: 'Textiles Sol' }),
      ws('visit', { name: 'Junta', organizationIds: ['host'], owningOrgId: 'host', myRole: 'guest' }),
    ],
    conversations: [
      group('ventas-home', 'home', { name: 'Ventas', lastMessageAt: '2026-01-03' }),
      group('ventas-bodega', 'bodega', { name: 'ventas', lastMessageAt: '2026-01-02' }),
      group('ops', 'home', { name: 'Operaciones', lastMessageAt: '2026-01-01' }),
      group('thread', 'home', { parentId: 'ops', deriveKind: 'thread', unread: 2, unreadMentions: 1 }),
      group('thread-of-thread', 'home', { parentId: 'thread', deriveKind: 'thread', unread: 7 }),
      group('side', 'home', { parentId: 'ops', deriveKind: 'side', unread: 5 }),
      group('despachos', 'puerto', { unread: 3 }),
      group('silenciado', 'puerto', { unread: 4, mutedUntil: '9999-12-31T00:00:00Z' }),
      group('junta', 'visit'),
    ],
    waInbox: [],
  } as Bootstrap;
}

const shape = (tree: ReturnType<typeof buildGroupTree>) =>
  tree.map((s) => [s.key, s.companies.map((n) => [n.key, n.pending, n.workspaces.flatMap((w) => w.groups.map((g) => g.label))])]);

describe('buildGroupTree', () => {
  it('lists our organization, then relations with the invited company, then the guest section', () => {
    expect(shape(buildGroupTree(data(), [], 'all'))).toEqual([
      ['org:own', [['org:own', false, ['Operaciones', 'Ventas', 'Bodega · ventas']]]],
      ['relations', [['org:rel', false, ['despachos', 'silenciado']], ['pending:textiles sol', true, []]]],
      ['guest', [['guest:host', false, ['junta']]]],
    ]);
  });

  it('hangs only first-level threads under a root, never side chats, and lists a thread of a thread nowhere', () => {
    const ops = buildGroupTree(data(), [], 'all')[0].companies[0].workspaces[0].groups.find((g) => g.conv.id === 'ops')!;
    expect(ops.derived.map((c) => c.id)).toEqual(['thread']);
    const everywhere = buildGroupTree(data(), [], 'all').flatMap((s) => s.companies.flatMap(companyConversations)).map((c) => c.id);
    expect(everywhere).not.toContain('thread-of-thread');
    expect(everywhere).not.toContain('side');
  });

  it('keeps, under a filter, a group whose only unread is in a thread, and drops the invited company and the guest section', () => {
    const tree = buildGroupTree(data(), [], 'unread');
    expect(shape(tree)).toEqual([
      ['org:own', [['org:own', false, ['Operaciones']]]],
      ['relations', [['org:rel', false, ['despachos']]]],
    ]);
  });

  it('sums a folded head without muted conversations', () => {
    const relations = buildGroupTree(data(), [], 'all')[1];
    expect(unmutedUnread(relations.companies.flatMap(companyConversations))).toBe(3);
  });

  it('orders flat entries with their threads counted in', () => {
    expect(flattenGroupTree(buildGroupTree(data(), [], 'all')).map((f) => [f.entry.conv.id, f.company])).toEqual([
      ['ops', 'Andes'],
      ['despachos', 'Caribe'],
      ['ventas-home', 'Andes'],
      ['ventas-bodega', 'Andes'],
      ['junta', 'Delta'],
      ['silenciado', 'Caribe'],
    ]);
  });
});

describe('openTasksOf', () => {
  const task = (id: string, extra: Partial<Issue>): Issue => ({ id, title: id, status: 'open', conversationId: 'c', ...extra });
  it('keeps open top-level tasks, soonest due first, undated last, then the last changed', () => {
    const tasks = [
      task('late-undated', { updatedAt: '2026-01-01' }),
      task('new-undated', { updatedAt: '2026-02-01' }),
      task('due-later', { dueDate: '2026-03-02' }),
      task('due-soon', { dueDate: '2026-03-01' }),
      task('done', { status: 'done', dueDate: '2026-01-01' }),
      task('cancelled', { status: 'cancelled' }),
      task('sub', { parentIssueId: 'due-soon' }),
      task('elsewhere', { conversationId: 'other' }),
    ];
    expect(openTasksOf(tasks, 'c').map((t) => t.id)).toEqual(['due-soon', 'due-later', 'new-undated', 'late-undated']);
  });
});

describe('workspacePlacement', () => {
  it.each([
    ['guest', 'visit', { section: 'guest', key: 'guest:host', name: 'Delta', pending: false }],
    ['shared with another company', 'puerto', { section: 'relations', key: 'org:rel', name: 'Caribe', pending: false }],
    ['invited company not joined yet', 'invited', { section: 'relations', key: 'pending:textiles sol', name: 'Textiles Sol', pending: true }],
    ['our own', 'bodega', { section: 'org', key: 'org:own', name: 'Andes', pending: false }],
  ])('%s', (_, id, expected) => {
    const d = data();
    expect(workspacePlacement(d, d.workspaces!.find((w) => w.id === id)!)).toMatchObject(expected);
  });
});
