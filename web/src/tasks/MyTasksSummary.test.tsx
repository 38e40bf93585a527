import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Bootstrap, Issue } from '../core/entities';
import { clientStore } from '../core/store/clientStore';
import { setLanguage } from '../frame/i18n';
import { settle, show, type Shown } from '../frame/testing/render';
import { MyTasksSummary } from './MyTasksSummary';

const data: Bootstrap = { me: { id: 'me', name: 'Ana' }, people: [{ id: 'me', name: 'Ana', kind: 'human', orgId: 'o1' }], conversations: [], waInbox: [] };
const task = (id: string, fields: Partial<Issue> = {}): Issue => ({ id, title: id, status: 'open', conversationId: null, assigneeIds: ['me'], statusSince: new Date(2026, 2, 5, 9).toISOString(), ...fields });
const report = [
  task('late', { dueDate: '2026-03-01' }),
  task('stale', { statusSince: new Date(2026, 2, 3, 11).toISOString() }),
  task('today', { dueDate: '2026-03-05', status: 'in_progress' }),
  task('done', { status: 'done' }),
  task('nobody', { assigneeIds: [] }),
  task('theirs', { assigneeIds: ['bruno'] }),
];

let shown: Shown | null = null;
const counters = () => Object.fromEntries([...shown!.host.querySelectorAll('.task-today-counter')].map((c) => [c.getAttribute('data-counter'), c.querySelector('strong')?.textContent]));
const ring = () => shown!.$('.task-ring');

beforeEach(() => {
  setLanguage('es');
  vi.useFakeTimers({ toFake: ['Date'] });
  vi.setSystemTime(new Date(2026, 2, 5, 10, 0));
  clientStore.set({ data, issues: {} });
});
afterEach(() => {
  shown?.unmount();
  shown = null;
  clientStore.set({ data: null, issues: {} });
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe('MyTasksSummary', () => {
  it('counts the user’s assigned tasks and drops one the moment it leaves the store', async () => {
    let answer: (tasks: Issue[]) => void = () => undefined;
    vi.spyOn(clientStore, 'issueReport').mockImplementation(
      () =>
        new Promise((resolve) => {
          answer = (tasks) => {
            clientStore.set({ issues: Object.fromEntries(tasks.map((t) => [t.id, t])) });
            resolve(tasks);
          };
        }),
    );
    shown = await show('/', <MyTasksSummary />);
    expect(counters()).toEqual({ pending: '—', important: '—', completed: '—', overdue: '—' });
    expect(ring()?.getAttribute('aria-label')).toBe('Calculando estadísticas');
    await act(async () => answer(report));
    await settle();
    expect(counters()).toEqual({ pending: '3', important: '2', completed: '1', overdue: '1' });
    expect(ring()?.getAttribute('aria-label')).toBe('1 completadas de 4');
    expect(ring()?.textContent).toBe('25%completado');
    expect(shown.$('.task-today-line')?.textContent).toBe('1 para hoy · 1 en curso · 0 esperando');

    const { late: _late, ...rest } = clientStore.getState().issues;
    await act(async () => clientStore.set({ issues: rest }));
    expect(counters()).toEqual({ pending: '2', important: '1', completed: '1', overdue: '0' });
    await act(async () => clientStore.set({ issues: { ...rest, late: task('late', { dueDate: '2026-03-01' }) } }));
    expect(counters()).toMatchObject({ overdue: '1' });
  });

  it('shows a failed load with a retry that loads again', async () => {
    const load = vi.spyOn(clientStore, 'issueReport').mockRejectedValueOnce(new Error('sin red')).mockResolvedValueOnce([task('done', { status: 'done' })]);
    shown = await show('/', <MyTasksSummary />);
    await settle();
    const alert = shown.$('[role="alert"]');
    expect(alert?.textContent).toBe('No fue posible actualizar las estadísticas. Reintentar');
    await shown.press(alert?.querySelector('button'));
    await settle();
    expect(load).toHaveBeenCalledTimes(2);
    expect(shown.$('[role="alert"]')).toBeNull();
    expect(ring()?.textContent).toBe('100%completado');
  });
});
