import { beforeEach, describe, expect, it } from 'vitest';
import type { Bootstrap, Issue } from '../../core/entities';
import { setLanguage } from '../../frame/i18n';
import { greetingKey, myTasks, todaySummary } from './today';

beforeEach(() => setLanguage('es'));

const boot = (fields: Partial<Bootstrap> = {}): Bootstrap => ({
  me: { id: 'me', name: 'Ana Restrepo' },
  organizations: [{ id: 'o1', name: 'Andes', myRole: 'owner' }, { id: 'o2', name: 'Caribe' }],
  workspaces: [
    { id: 'w1', name: 'Andes', organizationIds: ['o1'] },
    { id: 'w2', name: 'Puerto', organizationIds: ['o1', 'o2'] },
  ],
  conversations: [
    { id: 'c1', kind: 'group', unread: 3 },
    { id: 'c2', kind: 'group', unread: 1 },
    { id: 'c3', kind: 'group', unread: 0 },
  ],
  waInbox: [],
  ...fields,
});

describe('the greeting', () => {
  it.each([
    [0, 'today.morning'],
    [11, 'today.morning'],
    [12, 'today.afternoon'],
    [18, 'today.afternoon'],
    [19, 'today.evening'],
    [23, 'today.evening'],
  ])('at %i h is %s', (hour, key) => expect(greetingKey(hour)).toBe(key));
});

describe('the summary line', () => {
  it('counts unread messages, waiting conversations, spaces and the other companies', () => {
    expect(todaySummary(boot())).toBe('4 mensajes nuevos en 2 conversaciones · 2 espacios con 1 empresa');
  });

  it('is up to date without unread messages, and counts 0 companies when all are mine', () => {
    const own = boot({
      conversations: [{ id: 'c1', kind: 'group', unread: 0 }],
      workspaces: [{ id: 'w1', name: 'Andes', organizationIds: ['o1'] }],
    });
    expect(todaySummary(own)).toBe('Estás al día. · 1 espacio con 0 empresas');
  });
});

describe('my tasks', () => {
  const task = (id: string, fields: Partial<Issue>): Issue => ({ id, title: id, status: 'open', conversationId: null, ...fields });
  it('are mine or assigned, open, personal or of my conversations, by due date with undated last', () => {
    const issues = Object.fromEntries(
      [
        task('undated', { ownerId: 'me' }),
        task('late', { ownerId: 'me', dueDate: '2026-10-05' }),
        task('early', { assigneeIds: ['me'], dueDate: '2026-09-30', conversationId: 'c1' }),
        task('closed', { ownerId: 'me', status: 'done' }),
        task('others', { ownerId: 'u2' }),
        task('elsewhere', { ownerId: 'me', conversationId: 'c-not-mine' }),
      ].map((i) => [i.id, i]),
    );
    expect(myTasks(boot(), issues).map((i) => i.id)).toEqual(['early', 'late', 'undated']);
  });
});
