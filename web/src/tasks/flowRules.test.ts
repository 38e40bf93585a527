import { beforeEach, describe, expect, it } from 'vitest';
import type { Issue } from '../core/entities';
import { setLanguage } from '../frame/i18n';
import { agentAsks, flowCardText, flowColumnOf, flowDropSteps, flowPriority, returnNote, type FlowColumn, type FlowStep } from './flowRules';

const task = (fields: Partial<Issue> = {}): Issue => ({ id: 't', title: 'Tarea', status: 'open', conversationId: 'c1', assigneeIds: ['ana'], ...fields });
const resolve = (id: string) => (id === 'qx' ? { kind: 'agent' as const, name: 'Qx' } : { kind: 'human' as const, name: 'Ana' });
const columnOf = (t: Issue) => flowColumnOf(t, agentAsks(t, resolve));

beforeEach(() => setLanguage('es'));

describe('the column of a task', () => {
  it.each<[string, Partial<Issue>, FlowColumn | null]>([
    ['unassigned', { assigneeIds: [] }, 'new'],
    ['assigned', {}, 'work'],
    ['in progress', { status: 'in_progress' }, 'work'],
    ['blocked with an agent assignee', { status: 'waiting', assigneeIds: ['qx'] }, 'human'],
    ['blocked with a human assignee', { status: 'waiting' }, 'work'],
    ['returned', { review: 'changes' }, 'work'],
    ['to deploy', { review: 'deploy' }, 'work'],
    ['pending review', { review: 'pending' }, 'review'],
    ['needing a person', { review: 'human' }, 'human'],
    ['approved', { review: 'approved' }, 'done'],
    ['done', { status: 'done' }, 'done'],
    ['cancelled', { status: 'cancelled' }, null],
  ])('%s', (_label, fields, column) => expect(columnOf(task(fields))).toBe(column));
});

describe('dropping a card', () => {
  const note = returnNote();
  it.each<[string, Partial<Issue>, FlowColumn, FlowStep[]]>([
    ['unassigned on work opens it', { assigneeIds: [] }, 'work', [{ kind: 'open' }]],
    ['pending review on work returns it with the note', { review: 'pending' }, 'work', [{ kind: 'review', review: 'changes', note }]],
    ['needing a person on work returns it with the note', { review: 'human' }, 'work', [{ kind: 'review', review: 'changes', note }]],
    ['returned on work clears the review, then starts it', { review: 'changes', status: 'done' }, 'work', [
      { kind: 'review', review: null },
      { kind: 'update', patch: { status: 'in_progress' } },
    ]],
    ['an agent’s question on work starts it', { status: 'waiting', assigneeIds: ['qx'] }, 'work', [{ kind: 'update', patch: { status: 'in_progress' } }]],
    ['with a review on new clears it, then unassigns', { review: 'pending' }, 'new', [
      { kind: 'review', review: null },
      { kind: 'update', patch: { assigneeIds: [], status: 'open' } },
    ]],
    ['without review on new unassigns', {}, 'new', [{ kind: 'update', patch: { assigneeIds: [], status: 'open' } }]],
    ['on review asks for it', {}, 'review', [{ kind: 'review', review: 'pending' }]],
    ['on human asks for a person', {}, 'human', [{ kind: 'review', review: 'human' }]],
    ['pending review on done approves it', { review: 'pending' }, 'done', [{ kind: 'review', review: 'approved' }]],
    ['in work on done completes it', { status: 'in_progress' }, 'done', [{ kind: 'update', patch: { status: 'done' } }]],
    ['on its own column sends nothing', { review: 'pending' }, 'review', []],
  ])('%s', (_label, fields, to, steps) => {
    const t = task(fields);
    expect(flowDropSteps(t, columnOf(t), to, note)).toEqual(steps);
  });

  it('writes the return note in the user’s language', () => {
    expect(returnNote()).toBe('Devuelta desde el tablero: revisa los comentarios y archivos más recientes y continúa.');
    setLanguage('en');
    expect(returnNote()).toBe('Returned from the board: check the latest comments and files and continue.');
  });
});

describe('what a card shows', () => {
  it.each<[Record<string, unknown> | null, string | null]>([
    [{ Prioridad: 'Crítica' }, 'high'],
    [{ prioridad: ' urgente ' }, 'high'],
    [{ Priority: 'High' }, 'high'],
    [{ Prioridad: 'Media' }, 'mid'],
    [{ Priority: 'medium' }, 'mid'],
    [{ Prioridad: 'Baja' }, 'low'],
    [{ Prioridad: '  ' }, null],
    [null, null],
  ])('priority %j is %s', (meta, level) => expect(flowPriority(meta)?.level ?? null).toBe(level));

  it.each<[string, Partial<Issue>, { title: string; client: string | null; category: string }]>([
    ['a ticket with a client', { title: 'Ticket #42 · Cambio de clave', externalId: '42', externalMeta: { Cliente: 'Uni Norte' } }, { title: 'Uni Norte', client: 'Uni Norte', category: 'Cambio de clave' }],
    ['a ticket mark in any case, no separator', { title: 'TICKET 42 Cambio', externalId: '42', fields: { Empresa: 'Andes' } }, { title: 'Andes', client: 'Andes', category: 'Cambio' }],
    ['a ticket without a client', { title: 'Ticket #42: Cambio', externalId: '42' }, { title: 'Ticket #42: Cambio', client: null, category: 'Cambio' }],
    ['another id in the title is no ticket title', { title: 'Ticket #41 · Cambio', externalId: '42', externalMeta: { Cliente: 'Uni' } }, { title: 'Ticket #41 · Cambio', client: 'Uni', category: '' }],
    ['a category brought by the ticket wins', { title: 'Ticket #42 · Cambio', externalId: '42', externalMeta: { Categoría: ' Acceso ' } }, { title: 'Ticket #42 · Cambio', client: null, category: 'Acceso' }],
  ])('%s', (_label, fields, shown) => expect(flowCardText(task(fields))).toEqual(shown));
});
