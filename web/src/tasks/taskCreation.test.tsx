import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Bootstrap, Issue } from '../core/entities';
import { ApiError } from '../core/apiError';
import { clientStore } from '../core/store/clientStore';
import { setLanguage } from '../frame/i18n';
import { settle, show, type Shown } from '../frame/testing/render';
import { NewCardDialog } from './NewCardDialog';
import { NewIssueDialog } from './NewIssueDialog';
import { SubtaskAddForm } from './Subtasks';

const data: Bootstrap = {
  me: { id: 'me', name: 'Ana Restrepo', primaryOrgId: 'andes' },
  people: [
    { id: 'me', name: 'Ana Restrepo', kind: 'human', orgId: 'andes' },
    { id: 'jose', name: 'Jose Pérez', kind: 'human', orgId: 'andes' },
    { id: 'bot', name: 'Qx', kind: 'agent', orgId: 'andes' },
    { id: 'carla', name: 'Carla Mejía', kind: 'human', orgId: 'caribe' },
  ],
  organizations: [
    { id: 'andes', name: 'Andes Logística' },
    { id: 'caribe', name: 'Caribe Textiles' },
  ],
  conversations: [
    { id: 'ops', kind: 'group', name: 'Operaciones', memberIds: ['me', 'jose', 'bot'], canPost: true },
    { id: 'side', kind: 'multi', name: 'Aparte', memberIds: ['me', 'jose'], canPost: true, parentId: 'ops', deriveKind: 'side', },
  ],
  waInbox: [],
} as Bootstrap;
const made = (fields: Partial<Issue> = {}): Issue => ({ id: 'new', title: 'Hecha', status: 'open', conversationId: 'ops', ...fields });
const parent = made({ id: 'p1', title: 'Padre' });

let shown: Shown | null = null;
beforeEach(() => {
  setLanguage('es');
  clientStore.set({ data, issues: { p1: parent } });
});
afterEach(() => {
  shown?.unmount();
  shown = null;
  clientStore.set({ data: null, issues: {} });
  vi.restoreAllMocks();
});

const $$ = (selector: string) => [...document.querySelectorAll<HTMLElement>(selector)];
const button = (text: string) => $$('button').find((b) => b.textContent === text);
const pressed = () => $$('button[aria-pressed="true"]').map((b) => b.textContent?.trim());

describe('the new-task dialog', () => {
  it.each([
    ['José', undefined, ['Jose Pérez']],
    ['Bruno', undefined, ['Ana Restrepo (tú)']],
    [undefined, '2026-3-1', ['Ana Restrepo (tú)']],
  ])('starts with the assignee named %j, else me, and only a YYYY-MM-DD date (%j)', async (name, due, chosen) => {
    shown = await show('/', <NewIssueDialog conversationId="ops" defaultAssigneeName={name} defaultDue={due} onClose={() => {}} />);
    expect(pressed()).toEqual(chosen);
    expect(shown.$<HTMLInputElement>('input[type="date"]')!.value).toBe('');
  });

  it.each([
    ['m1', { originMessageId: 'm1' }],
    [undefined, { originMessageId: null, topicId: 't1' }],
  ])('sends the origin message %j and the topic only without one', async (originMessageId, expected) => {
    const create = vi.spyOn(clientStore, 'createIssue').mockResolvedValue(made());
    const onCreated = vi.fn();
    const onClose = vi.fn();
    shown = await show('/', <NewIssueDialog conversationId="ops" originMessageId={originMessageId} topicId="t1" defaultTitle="Revisar" defaultDue="2026-03-01" onClose={onClose} onCreated={onCreated} />);
    await shown.submit();
    await settle();
    expect(create).toHaveBeenCalledWith('ops', { title: 'Revisar', assigneeIds: ['me'], dueDate: '2026-03-01', ...expected });
    expect([onCreated.mock.calls.length, onClose.mock.calls.length]).toEqual([1, 1]);
  });

  it('turns personal: no owner chips, only title and date sent', async () => {
    const personal = vi.spyOn(clientStore, 'createPersonalIssue').mockResolvedValue(made({ conversationId: null }));
    shown = await show('/', <NewIssueDialog defaultTitle="Mía" onClose={() => {}} />);
    const where = shown.$<HTMLSelectElement>('select')!;
    await act(async () => {
      where.value = 'ops';
      where.dispatchEvent(new Event('change', { bubbles: true }));
    });
    expect(pressed()).toEqual(['Ana Restrepo (tú)']);
    await act(async () => {
      where.value = '__personal';
      where.dispatchEvent(new Event('change', { bubbles: true }));
    });
    expect($$('[aria-pressed]')).toEqual([]);
    await shown.submit();
    await settle();
    expect(personal).toHaveBeenCalledWith({ title: 'Mía', dueDate: null });
  });

  it('cuts a suggested title to 200 code units, before a character that would be split', async () => {
    shown = await show('/', <NewIssueDialog conversationId="ops" defaultTitle={`${'a'.repeat(199)}😀 y más`} onClose={() => {}} />);
    expect(shown.$<HTMLInputElement>('input')!.value).toBe('a'.repeat(199));
  });

  it('stays open with the error and what was typed after a refusal', async () => {
    vi.spyOn(clientStore, 'createIssue').mockRejectedValue(new ApiError(400, 'invalid_request', 'Fecha no válida', {}));
    const onClose = vi.fn();
    shown = await show('/', <NewIssueDialog conversationId="ops" defaultTitle="Revisar" onClose={onClose} />);
    await shown.submit();
    await settle();
    expect(document.querySelector('.error-line')?.textContent).toContain('Fecha no válida');
    expect(onClose).not.toHaveBeenCalled();
    expect(shown.$<HTMLInputElement>('input')!.value).toBe('Revisar');
  });
});

describe('the sub-task form in a side chat about the task', () => {
  it('offers only the side chat and private, and sends the side chat as the place', async () => {
    const child = vi.spyOn(clientStore, 'createChildIssue').mockResolvedValue(made({ parentIssueId: 'p1', conversationId: 'side' }));
    shown = await show('/', <SubtaskAddForm parent={parent} conversationId="side" />);
    await shown.type('input', 'Pedir cotización');
    expect($$('.subtask-visibility button').map((b) => b.textContent)).toEqual(['👁 Solo este sidechat', '🔒 Privada']);
    expect($$('.subtask-visibility button[aria-pressed="true"]').map((b) => b.textContent)).toEqual(['👁 Solo este sidechat']);
    await shown.submit();
    await settle();
    expect(child).toHaveBeenCalledWith('p1', { title: 'Pedir cotización', assigneeIds: ['me'], visibility: 'all', conversationId: 'side' });
    expect(shown.$<HTMLInputElement>('input')!.value).toBe('');
  });
});

describe('the new card', () => {
  it('sends the client alone as a field, then the description as the first comment', async () => {
    const create = vi.spyOn(clientStore, 'createIssue').mockResolvedValue(made());
    const comment = vi.spyOn(clientStore, 'commentIssue').mockResolvedValue(made());
    const onCreated = vi.fn();
    shown = await show('/', <NewCardDialog onClose={() => {}} onCreated={onCreated} />);
    const [title, client] = [$$('input')[0], $$('input')[1]];
    title.setAttribute('data-t', 'title');
    client.setAttribute('data-t', 'client');
    await shown.type('[data-t="title"]', ' Cuenta Moodle ');
    await shown.type('textarea', 'Pasos a seguir');
    await shown.type('[data-t="client"]', ' Universidad Norte ');
    expect(button('Crear tarjeta')).toBeTruthy();
    await shown.press(button('🤖 Qx'));
    expect(button('Crear y pasarla al agente')).toBeTruthy();
    await shown.press(button('⏳ Nadie: queda en espera'));
    await shown.submit();
    await settle();
    expect(create).toHaveBeenCalledWith('ops', { title: 'Cuenta Moodle', fields: { Cliente: 'Universidad Norte' } });
    expect(comment).toHaveBeenCalledWith('new', 'Pasos a seguir');
    expect(onCreated).toHaveBeenCalledWith('new');
  });

  it('after the comment failed, tries only the comment again: never a second task', async () => {
    const create = vi.spyOn(clientStore, 'createIssue').mockResolvedValue(made());
    const comment = vi.spyOn(clientStore, 'commentIssue').mockRejectedValueOnce(new ApiError(500, 'internal', 'Falló', {})).mockResolvedValue(made());
    const onCreated = vi.fn();
    shown = await show('/', <NewCardDialog onClose={() => {}} onCreated={onCreated} />);
    await shown.type('input', 'Cuenta Moodle');
    await shown.type('textarea', 'Pasos');
    await shown.submit();
    await settle();
    expect(document.querySelector('.error-line')?.textContent).toContain('Falló');
    expect(onCreated).not.toHaveBeenCalled();
    await shown.submit();
    await settle();
    expect([create.mock.calls.length, comment.mock.calls.length, onCreated.mock.calls.length]).toEqual([1, 2, 1]);
  });
});
