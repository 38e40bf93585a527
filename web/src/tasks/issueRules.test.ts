import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Bootstrap, Issue } from '../core/entities';
import { setLanguage } from '../frame/i18n';
import {
  ageText, closedIssueOrder, daysSince, issueAssigneeIds, issueStage, issueStageLabel, issueTimeState, issueUrgencyOrder, localDateKey, sortByUrgency, stageLabelFor,
  type IssueStage,
} from './issueRules';

const NOW = new Date(2026, 8, 15, 10, 0, 0);
const task = (fields: Partial<Issue> = {}): Issue => ({ id: 't', title: 'Tarea', status: 'open', conversationId: 'c1', ...fields });
const hoursAgo = (h: number) => new Date(NOW.getTime() - h * 3_600_000).toISOString();

const data: Bootstrap = {
  me: { id: 'me', name: 'Ana Restrepo' },
  people: [
    { id: 'me', name: 'Ana Restrepo', kind: 'human' },
    { id: 'bruno', name: 'Bruno Salazar', kind: 'human' },
    { id: 'qx', name: 'Qx', kind: 'agent', orgId: 'o1' },
  ],
  conversations: [],
  waInbox: [],
};

beforeEach(() => {
  setLanguage('es');
  vi.useFakeTimers();
  vi.setSystemTime(NOW);
});
afterEach(() => vi.useRealTimers());

describe('stage', () => {
  it.each<[string, Partial<Issue>, IssueStage]>([
    ['done with a fix asked', { status: 'done', review: 'changes' }, 'done'],
    ['cancelled while pending review', { status: 'cancelled', review: 'pending' }, 'cancelled'],
    ['approved while in progress', { status: 'in_progress', review: 'approved' }, 'done'],
    ['claimed with a fix asked', { claimedBy: 'qx', review: 'changes' }, 'processing'],
    ['waiting with a claim', { status: 'waiting', claimedBy: 'qx' }, 'processing'],
    ['waiting', { status: 'waiting' }, 'blocked'],
    ['to deploy', { review: 'deploy' }, 'deploying'],
    ['needing a person', { review: 'human' }, 'human'],
    ['an empty assignee list beside an owner', { assigneeIds: [], ownerId: 'me' }, 'waiting'],
    ['no assignee list beside an owner', { ownerId: 'me' }, 'assigned'],
    ['nobody at all', { ownerId: null }, 'waiting'],
  ])('%s', (_name, fields, stage) => {
    expect(issueStage(task(fields))).toBe(stage);
  });

  it('keeps an empty assignee list empty and falls back to the owner only without one', () => {
    expect(issueAssigneeIds(task({ assigneeIds: [], ownerId: 'me' }))).toEqual([]);
    expect(issueAssigneeIds(task({ ownerId: 'me' }))).toEqual(['me']);
  });

  it('gives a personal task to its owner even with an empty assignee list, and reads it as assigned', () => {
    const personal = task({ conversationId: null, assigneeIds: [], ownerId: 'me' });
    expect(issueAssigneeIds(personal)).toEqual(['me']);
    expect(issueStage(personal)).toBe('assigned');
  });
});

describe('stage labels', () => {
  it.each<[string, Partial<Issue>, string]>([
    ['review by people, the user as Yo', { review: 'pending', assigneeIds: ['me', 'bruno'] }, 'Revisión de Yo, Bruno'],
    ['review with an agent among the assignees', { review: 'pending', assigneeIds: ['bruno', 'qx'] }, 'Por revisar'],
    ['an agent claiming', { claimedBy: 'qx', assigneeIds: ['qx'] }, 'La IA está trabajando'],
    ['a person claiming', { claimedBy: 'bruno', assigneeIds: ['bruno'] }, 'Procesando'],
    ['an agent deploying', { review: 'deploy', claimedBy: 'qx', assigneeIds: ['qx'] }, 'La IA está desplegando'],
    ['an agent asking', { status: 'waiting', assigneeIds: ['qx'] }, 'La IA pregunta · falta respuesta'],
    ['a fix asked of the agent that asked for review', { review: 'changes', assigneeIds: ['bruno'], reviewRequestedBy: 'qx' }, 'Corrección pedida a la IA'],
    ['given up by the agent', { review: 'human', reviewBy: 'qx', assigneeIds: ['bruno'] }, 'La IA no pudo · la toma una persona'],
    ['nobody has it', { assigneeIds: [] }, 'Sin asignar · decide una persona'],
  ])('%s', (_name, fields, label) => {
    const t = task(fields);
    expect(stageLabelFor(issueStage(t), t, data)).toBe(label);
  });

  it('speaks English when asked, and gives the plain label without a task', () => {
    expect(issueStageLabel('review', 'en')).toBe('To review');
    expect(stageLabelFor('blocked')).toBe('Esperando respuesta');
  });
});

describe('time', () => {
  it.each([
    [47, 0],
    [48, 2],
    [24 * 5 + 1, 5],
  ])('%i hours in the same status stall it %i days', (hours, days) => {
    expect(issueTimeState(task({ statusSince: hoursAgo(hours) })).stalledDays).toBe(days);
  });

  it('never stalls a closed task, and reads due dates against today', () => {
    expect(issueTimeState(task({ status: 'done', statusSince: hoursAgo(100), dueDate: '2026-09-01' }))).toEqual({ stalledDays: 0, overdue: false, dueToday: false });
    expect(issueTimeState(task({ dueDate: '2026-09-15' }))).toEqual({ stalledDays: 0, overdue: false, dueToday: true });
    expect(issueTimeState(task({ dueDate: '2026-09-14', statusSince: 'not a time' }))).toEqual({ stalledDays: 0, overdue: true, dueToday: false });
    expect(localDateKey(new Date(2026, 0, 5))).toBe('2026-01-05');
    expect(daysSince(undefined)).toBe(0);
  });

  it.each([
    ['a time ahead', new Date(NOW.getTime() + 60_000).toISOString(), 'ahora'],
    ['29 seconds', new Date(NOW.getTime() - 29_000).toISOString(), 'ahora'],
    ['90 seconds', new Date(NOW.getTime() - 90_000).toISOString(), '2 min'],
    ['90 minutes', hoursAgo(1.5), '2 h'],
    ['36 hours', hoursAgo(36), '2 d'],
    ['nothing', null, ''],
  ])('ages %s as "%s"', (_name, at, text) => {
    expect(ageText(at)).toBe(text);
  });
});

describe('order', () => {
  it.each([
    ['the comparison', (list: Issue[]) => list.sort(issueUrgencyOrder)],
    ['the keyed sort', sortByUrgency],
  ])('sorts a shuffled list by urgency through %s', (_name, sort) => {
    const list = [
      task({ id: 'undated-old', createdAt: '2026-09-01T00:00:00Z' }),
      task({ id: 'due-later', dueDate: '2026-10-10' }),
      task({ id: 'stalled', statusSince: hoursAgo(72) }),
      task({ id: 'undated-doing', status: 'in_progress', createdAt: '2026-08-01T00:00:00Z' }),
      task({ id: 'overdue', dueDate: '2026-09-10' }),
      task({ id: 'due-sooner', dueDate: '2026-09-20' }),
      task({ id: 'undated-new', createdAt: '2026-09-10T00:00:00Z' }),
      task({ id: 'stalled-more', statusSince: hoursAgo(120) }),
    ];
    expect(sort(list).map((t) => t.id)).toEqual([
      'overdue', 'stalled-more', 'stalled', 'due-sooner', 'due-later', 'undated-doing', 'undated-new', 'undated-old',
    ]);
  });

  it('lists closed tasks newest closed first, unclosed last', () => {
    const list = [task({ id: 'none' }), task({ id: 'old', closedAt: '2026-01-01T00:00:00Z' }), task({ id: 'new', closedAt: '2026-09-01T00:00:00Z' })];
    expect(list.sort(closedIssueOrder).map((t) => t.id)).toEqual(['new', 'old', 'none']);
  });
});
