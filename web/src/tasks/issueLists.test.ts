import { beforeEach, describe, expect, it } from 'vitest';
import type { Bootstrap, Issue } from '../core/entities';
import { setLanguage } from '../frame/i18n';
import {
  fieldValueText, filterCounts, filterIssues, issueClientName, issueGroupKey, matchesAssignee, sectionsByGroup, sectionsByPerson, topLevelIssues, visibleIssues,
  type AssigneeFilter, type IssueFilters, type StatusFilter,
} from './issueLists';
import { issueChildren } from './issueChildren';
import { issueStageOrder } from './issueRules';

const data = {
  me: { id: 'me', name: 'Ana Restrepo' },
  people: [
    { id: 'me', name: 'Ana Restrepo' },
    { id: 'zoe', name: 'Zoe Lima' },
    { id: 'bea', name: 'Bea Ruiz' },
  ],
  workspaces: [{ id: 'w1', name: 'Andes' }],
  conversations: [
    { id: 'ops', kind: 'group', name: 'Operaciones', workspaceId: 'w1', memberIds: ['me'] },
    { id: 'port', kind: 'group', name: 'Puerto', memberIds: ['me'] },
  ],
  waInbox: [],
} as unknown as Bootstrap;

const task = (id: string, fields: Partial<Issue> = {}): Issue => ({ id, title: id, status: 'open', conversationId: 'ops', createdAt: '2026-01-01', ...fields });
const map = (...tasks: Issue[]) => Object.fromEntries(tasks.map((t) => [t.id, t]));

beforeEach(() => setLanguage('es'));

describe('client and field text', () => {
  it.each([
    [{ fields: { ' Cliénte ': ' Uninorte ' } }, 'Uninorte'],
    [{ fields: { Cliente: '  ', Empresa: 'Acme' } }, 'Acme'],
    [{ fields: { Company: 'Beta' }, externalMeta: { cliente: 'Gamma' } }, 'Beta'],
    [{ fields: { Tipo: 'Bug' }, externalMeta: { client: 'Delta' } }, 'Delta'],
    [{ fields: { Cliente: 42 } }, null],
  ])('finds the client of %j', (fields, client) => {
    expect(issueClientName(fields)).toBe(client);
  });

  it.each([
    [true, 'Sí'],
    [false, 'No'],
    [undefined, ''],
    [3, '3'],
  ])('reads %j as %j', (value, text) => expect(fieldValueText(value)).toBe(text));
});

describe('what the screen lists', () => {
  it('keeps personal tasks, those of my chats and restricted ones shared from elsewhere', () => {
    const issues = map(task('mine'), task('personal', { conversationId: null }), task('shared', { conversationId: 'far', visibility: 'private' }), task('open-far', { conversationId: 'far', visibility: 'all' }));
    expect(visibleIssues(issues, data).map((i) => i.id)).toEqual(['mine', 'personal', 'shared']);
  });

  it.each([
    ['mine', task('x', { assigneeIds: ['me'] }), true],
    ['byMe', task('x', { createdBy: 'me', assigneeIds: ['zoe'] }), true],
    ['byMe', task('x', { requestedBy: 'me', assigneeIds: ['me'] }), false],
    ['none', task('x', { assigneeIds: [] }), true],
    ['none', task('x', { conversationId: null, assigneeIds: [] }), false],
  ] as const)('the %s filter on %j gives %j', (filter, t, kept) => {
    expect(matchesAssignee(t, filter, 'me')).toBe(kept);
  });

  it('searches title and field values, in any case', () => {
    const list = [task('a', { title: 'Pantalla', fields: { Tipo: 'Bug' } }), task('b', { title: 'Bodega' })];
    const filters: IssueFilters = { assignee: 'all', status: 'all', group: 'all', search: ' BUG ' };
    expect(filterIssues(list, filters, map(...list), 'me').map((i) => i.id)).toEqual(['a']);
  });

  it('counts for every filter choice what that filter keeps', () => {
    const list = [
      task('mine', { assigneeIds: ['me'], status: 'in_progress' }),
      task('given', { createdBy: 'me', assigneeIds: ['zoe'], review: 'pending' }),
      task('free', { assigneeIds: [], conversationId: 'port' }),
      task('free-done', { assigneeIds: [], status: 'done' }),
      task('personal', { conversationId: null, ownerId: 'me', status: 'waiting' }),
      task('child', { parentIssueId: 'given', conversationId: 'port', assigneeIds: ['me'], status: 'cancelled' }),
    ];
    const issues = map(...list);
    const counts = filterCounts(list, issues, 'me');
    const kept = (change: Partial<IssueFilters>) => filterIssues(list, { assignee: 'all', status: 'all', group: 'all', search: '', ...change }, issues, 'me').length;
    for (const assignee of ['mine', 'byMe', 'all'] as AssigneeFilter[]) expect(counts.assignee[assignee]).toBe(kept({ assignee }));
    expect(counts.assignee.none).toBe(kept({ assignee: 'none', status: 'open' }));
    for (const status of ['open', ...issueStageOrder] as StatusFilter[]) expect(counts.status.get(status) ?? 0).toBe(kept({ status }));
    expect([...counts.groups]).toEqual([['ops', 4], ['port', 1]]);
    for (const [group, n] of counts.groups) expect(n).toBe(kept({ group }));
  });

  it('lists sub-tasks under their parent, open first, and by the parent\'s chat', () => {
    const parent = task('p');
    const done = task('c1', { parentIssueId: 'p', status: 'done', createdAt: '2026-01-01' });
    const later = task('c2', { parentIssueId: 'p', createdAt: '2026-01-03', conversationId: 'port' });
    const issues = map(parent, done, later);
    expect(issueChildren(issues, 'p').map((i) => i.id)).toEqual(['c2', 'c1']);
    expect(issueChildren(issues, 'p')).toBe(issueChildren(issues, 'p'));
    expect(issueGroupKey(later, issues)).toBe('ops');
    expect(topLevelIssues([parent, later], issues).map((i) => i.id)).toEqual(['p']);
    expect(topLevelIssues([later], issues).map((i) => i.id)).toEqual(['c2']);
  });
});

describe('sections', () => {
  it('by group: fullest first, labelled by workspace and chat, personal and shared apart', () => {
    const list = [task('a'), task('b'), task('c', { conversationId: 'port' }), task('d', { conversationId: null }), task('e', { conversationId: 'far' })];
    expect(sectionsByGroup(list, map(...list), data).map((s) => [s.label, s.tasks.length])).toEqual([
      ['Andes · Operaciones', 2],
      ['🔒 Personal · solo tú', 1],
      ['Compartidas contigo', 1],
      ['Puerto', 1],
    ]);
  });

  it('by person: me first, then by name, a task under each of its people, unassigned last', () => {
    const list = [task('both', { assigneeIds: ['zoe', 'me'] }), task('bea', { assigneeIds: ['bea'] }), task('nobody', { assigneeIds: [] })];
    expect(sectionsByPerson(list, data).map((s) => [s.label, s.tasks.map((t) => t.id)])).toEqual([
      ['Ana Restrepo (tú)', ['both']],
      ['Bea Ruiz', ['bea']],
      ['Zoe Lima', ['both']],
      ['Sin responsable', ['nobody']],
    ]);
  });
});
