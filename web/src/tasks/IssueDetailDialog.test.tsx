import { act } from 'react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import type { Bootstrap, Issue } from '../core/entities';
import { clientStore } from '../core/store/clientStore';
import { ToastHost } from '../frame/overlays';
import { settle } from '../frame/testing/render';
import { taskScreens } from './testing/taskScreens';
import { deleteIssueWithConfirm, duePresets, issueMenuItems } from './issueActions';
import { IssueCheckbox } from './IssueCheckbox';
import { IssueDetailDialog } from './IssueDetailDialog';

const data: Bootstrap = {
  me: { id: 'me', name: 'Ana Restrepo' },
  people: [{ id: 'me', name: 'Ana Restrepo', kind: 'human', orgId: 'o1' }],
  conversations: [{ id: 'c1', kind: 'group', name: 'Operaciones', memberIds: ['me'] }],
  waInbox: [],
};
const task = (fields: Partial<Issue> = {}): Issue => ({ id: 't1', title: 'Inventario', status: 'open', conversationId: 'c1', createdBy: 'me', ...fields });

const show = taskScreens(data);
// The fields section reads the group's columns.
beforeEach(() => {
  vi.spyOn(clientStore, 'taskColumns').mockResolvedValue({ columns: [], canEdit: false });
});

const buttonWith = (text: string) => [...document.querySelectorAll('button')].find((b) => b.textContent === text);

describe('checkbox', () => {
  it('shows an approved task at work as open, reopens it with its review cleared, and undoes to its status', async () => {
    const i = task({ status: 'in_progress', review: 'approved' });
    const calls: unknown[][] = [];
    vi.spyOn(clientStore, 'reviewIssue').mockImplementation(async (...args) => (calls.push(['review', ...args]), i));
    vi.spyOn(clientStore, 'updateIssue').mockImplementation(async (...args) => (calls.push(['update', ...args]), i));
    const shown = await show('/', (
      <>
        <IssueCheckbox i={i} />
        <ToastHost />
      </>
    ));
    const box = shown.$('.issue-check')!;
    expect([box.getAttribute('aria-checked'), box.getAttribute('aria-label')]).toEqual(['false', 'Completar']);
    await shown.press(box);
    await settle();
    expect(calls).toEqual([['review', 't1', null], ['update', 't1', { status: 'open' }]]);
    expect(document.querySelector('.toast')?.textContent).toContain('Tarea reabierta');
    await shown.press(buttonWith('Deshacer'));
    await settle();
    expect(calls.at(-1)).toEqual(['update', 't1', { status: 'in_progress' }]);
  });

  it('completes with Space and keeps the press from the row under it', async () => {
    const update = vi.spyOn(clientStore, 'updateIssue').mockResolvedValue(task());
    const row = vi.fn();
    const shown = await show('/', (
      <div onClick={row} onKeyDown={row}>
        <IssueCheckbox i={task()} />
      </div>
    ));
    await act(async () => {
      shown.$('.issue-check')!.dispatchEvent(new KeyboardEvent('keydown', { key: ' ', bubbles: true, cancelable: true }));
    });
    await settle();
    expect(update.mock.calls).toEqual([['t1', { status: 'done' }]]);
    expect(row).not.toHaveBeenCalled();
  });
});

describe('comment composer', () => {
  it('counts characters only past 15000', async () => {
    clientStore.set({ issues: { t1: task() } });
    vi.spyOn(clientStore, 'issueDetail').mockResolvedValue({ issue: task(), children: [], events: [] });
    const shown = await show('/', <IssueDetailDialog id="t1" onClose={() => {}} />);
    await settle();
    const status = () => shown.$('.task-reply-status')!.textContent;
    await shown.type('.task-reply textarea', 'a'.repeat(15000));
    expect(status()).toBe('Arrastra capturas o archivos, o pégalos con Ctrl+V');
    await shown.type('.task-reply textarea', 'a'.repeat(15001));
    expect(status()).toBe('15001/20000');
  });

  it('keeps the rest working when the events fail to load', async () => {
    clientStore.set({ issues: { t1: task() } });
    vi.spyOn(clientStore, 'issueDetail').mockRejectedValue(Object.assign(new Error('x'), { status: 500, code: 'internal', message: 'Se cayó' }));
    const shown = await show('/', <IssueDetailDialog id="t1" onClose={() => {}} />);
    await settle();
    expect(shown.$('.error-line')?.textContent).toBeTruthy();
    expect(shown.$('.state-bar')).not.toBeNull();
    expect(shown.$<HTMLInputElement>('.issue-title-input')!.value).toBe('Inventario');
  });
});

describe('title and composer keys', () => {
  const open = async (fields: Partial<Issue> = {}) => {
    clientStore.set({ issues: { t1: task(fields) } });
    vi.spyOn(clientStore, 'issueDetail').mockResolvedValue({ issue: task(fields), children: [], events: [] });
    const shown = await show('/', <IssueDetailDialog id="t1" onClose={() => {}} />);
    await settle();
    return shown;
  };

  it('restores a title under 2 characters without saving it', async () => {
    const update = vi.spyOn(clientStore, 'updateIssue');
    const shown = await open();
    await shown.type('.issue-title-input', ' x ');
    await act(async () => {
      shown.$('.issue-title-input')!.dispatchEvent(new FocusEvent('focusout', { bubbles: true }));
    });
    expect(shown.$<HTMLInputElement>('.issue-title-input')!.value).toBe('Inventario');
    expect(update).not.toHaveBeenCalled();
  });

  it('lets Escape in the sub-task title empty it and keep the dialog; an empty title lets Escape close it', async () => {
    const onClose = vi.fn();
    clientStore.set({ issues: { t1: task() } });
    vi.spyOn(clientStore, 'issueDetail').mockResolvedValue({ issue: task(), children: [], events: [] });
    const shown = await show('/', <IssueDetailDialog id="t1" onClose={onClose} />);
    await settle();
    const field = '.subtask-form input[aria-label="Título de la subtarea"]';
    await shown.type(field, 'Contar cajas');
    const escape = () =>
      act(async () => {
        shown.$(field)!.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true, cancelable: true }));
      });
    await escape();
    expect(shown.$<HTMLInputElement>(field)!.value).toBe('');
    expect(onClose).not.toHaveBeenCalled();
    await escape();
    expect(onClose).toHaveBeenCalledOnce();
  });

  it('sends a comment with Ctrl+Enter, not with Enter alone', async () => {
    const comment = vi.spyOn(clientStore, 'commentIssue').mockResolvedValue(task());
    const shown = await open();
    await shown.type('.task-reply textarea', ' Listo ');
    const key = (init: KeyboardEventInit) =>
      act(async () => {
        shown.$('.task-reply textarea')!.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true, cancelable: true, ...init }));
      });
    await key({});
    expect(comment).not.toHaveBeenCalled();
    await key({ ctrlKey: true });
    await settle();
    expect(comment.mock.calls).toEqual([['t1', 'Listo', [], false]]);
  });

  it('lights the dialog while files are dragged over it', async () => {
    await open();
    const modal = document.querySelector('.modal')!;
    const drag = (type: string) => {
      const event = new Event(type, { bubbles: true }) as Event & { dataTransfer: { types: string[] } };
      Object.defineProperty(event, 'dataTransfer', { value: { types: ['Files'], files: [] } });
      modal.querySelector('.issue-title-input')!.dispatchEvent(event);
    };
    drag('dragenter');
    drag('dragenter');
    drag('dragleave');
    expect(modal.classList.contains('is-file-drag')).toBe(true);
    drag('dragleave');
    expect(modal.classList.contains('is-file-drag')).toBe(false);
  });
});

describe('menu', () => {
  const labels = (i: Issue) => issueMenuItems(i, data).filter((item) => item.label).map((item) => item.label);

  it.each<[string, Partial<Issue>, boolean, boolean]>([
    ['a chat task', {}, true, true],
    ['a personal task', { conversationId: null }, false, false],
    ['a private task', { visibility: 'private' }, true, false],
    ['a sub-task', { parentIssueId: 'p' }, false, false],
  ])('of %s', (_name, fields, subtask, sidechat) => {
    const shownLabels = labels(task(fields));
    expect(shownLabels.includes('＋ Subtarea')).toBe(subtask);
    expect(shownLabels.includes('Hablar aparte (sidechat)')).toBe(sidechat);
  });

  it('puts the sub-task and side chat entries after completing, and never deletes a ticket', () => {
    const items = issueMenuItems(task(), data).map((item) => item.label ?? '—');
    expect(items).toEqual(['Completar', '＋ Subtarea', 'Hablar aparte (sidechat)', '—', 'Marcar en curso', 'Marcar en espera', '—', 'Abrir', 'Copiar enlace', 'Eliminar tarea']);
    expect(issueMenuItems(task({ integrationId: 'zd' }), data).some((item) => item.label === 'Eliminar tarea')).toBe(false);
  });

  it('asks before deleting and takes the sub-tasks the service removed out of the store', async () => {
    const parent = task({ id: 'p', title: 'x' });
    clientStore.set({ issues: { p: parent, a: task({ id: 'a', parentIssueId: 'p' }), b: task({ id: 'b', parentIssueId: 'p' }), other: task({ id: 'other' }) } });
    const confirm = vi.fn(() => true);
    vi.stubGlobal('confirm', confirm);
    vi.spyOn(clientStore, 'request').mockResolvedValue({ deleted: ['p', 'a', 'b'] });
    const done = vi.fn();
    await deleteIssueWithConfirm(parent, done);
    expect(confirm).toHaveBeenCalledWith('¿Eliminar «x» y sus 2 subtareas? Se borran sus comentarios y archivos. No se puede deshacer.');
    expect(Object.keys(clientStore.getState().issues)).toEqual(['other']);
    expect(done).toHaveBeenCalled();
  });
});

describe('due presets', () => {
  it.each([
    ['a Monday', new Date(2026, 8, 14), ['2026-09-14', '2026-09-15', '2026-09-18', '2026-09-21']],
    ['a Thursday, Friday being tomorrow', new Date(2026, 8, 17), ['2026-09-17', '2026-09-18', '2026-09-21']],
    ['a Saturday', new Date(2026, 8, 19), ['2026-09-19', '2026-09-20', '2026-09-25', '2026-09-21']],
  ])('on %s', (_name, now, dates) => {
    expect(duePresets(now).map((p) => p.date)).toEqual(dates);
  });
});
