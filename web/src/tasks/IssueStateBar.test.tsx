import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Bootstrap, Issue } from '../core/entities';
import { clientStore } from '../core/store/clientStore';
import { setLanguage } from '../frame/i18n';
import { settle, show, type Shown } from '../frame/testing/render';
import { IssueStateBar } from './IssueStateBar';

const data: Bootstrap = {
  me: { id: 'me', name: 'Ana Restrepo' },
  people: [
    { id: 'me', name: 'Ana Restrepo', kind: 'human', orgId: 'o1' },
    { id: 'bruno', name: 'Bruno Salazar', kind: 'human', orgId: 'o1' },
    { id: 'qx', name: 'Qx', kind: 'agent', orgId: 'o1' },
    { id: 'lia', name: 'Lía', kind: 'agent', orgId: 'o1' },
  ],
  conversations: [
    { id: 'two-agents', kind: 'group', memberIds: ['me', 'bruno', 'qx', 'lia'] },
    { id: 'people', kind: 'group', memberIds: ['me', 'bruno'] },
  ],
  waInbox: [],
};
const task = (fields: Partial<Issue> = {}): Issue => ({ id: 't1', title: 'Tarea', status: 'open', conversationId: 'people', assigneeIds: ['bruno'], ...fields });

let shown: Shown | null = null;
let errors: string[] = [];
const render = async (i: Issue, orgIds: string[] = ['o1']) => {
  clientStore.set({ data, issues: { [i.id]: i } });
  shown = await show('/', <IssueStateBar i={i} orgIds={orgIds} onError={(text) => errors.push(text)} />);
};
const chips = () => [...shown!.host.querySelectorAll('.state-bar-chips button')].map((b) => `${b.textContent}${b.classList.contains('primary') ? ' *' : ''}`);
const chip = (text: string) => [...shown!.host.querySelectorAll('.state-bar-chips button')].find((b) => b.textContent?.includes(text));

beforeEach(() => {
  setLanguage('es');
  errors = [];
});
afterEach(() => {
  shown?.unmount();
  shown = null;
  clientStore.set({ data: null, issues: {} });
  vi.restoreAllMocks();
});

describe('chips', () => {
  it.each<[string, Partial<Issue>, string[]]>([
    [
      'review asked by an agent',
      { review: 'pending', reviewRequestedBy: 'qx' },
      ['✅ Aprobar y cerrar *', '🚀 Aprobar y desplegar', '↩ Pedir corrección a la IA', '🙋 Pasar a una persona'],
    ],
    ['review asked by a person', { review: 'pending', reviewRequestedBy: 'bruno' }, ['✅ Aprobar y cerrar *', '↩ Pedir corrección', '🙋 Pasar a una persona']],
    ['waiting in a chat with two agents', { conversationId: 'two-agents', assigneeIds: [] }, ['🤖 Pasar a Qx *', '🤖 Pasar a Lía', '⚙️ La tomo yo', '✖ Descartar']],
    ['waiting in a chat without agents', { assigneeIds: [] }, ['⚙️ La tomo yo *', '✖ Descartar']],
    ['a personal task at work', { conversationId: null, status: 'in_progress' }, ['⏸ Esperando respuesta', '✅ Completar *', '✖ Descartar']],
    ['a chat task at work', { status: 'in_progress' }, ['👀 Pasar a revisión *', '⏸ Esperando respuesta', '✅ Completar', '✖ Descartar']],
    ['done', { status: 'done' }, ['↺ Reabrir']],
  ])('%s', async (_name, fields, expected) => {
    await render(task(fields));
    expect(chips()).toEqual(expected);
  });

  it('offers the companies waited on only when the chat has more than one', async () => {
    await render(task({ status: 'waiting' }), ['o1']);
    expect(shown!.$('.state-bar-orgs')).toBeNull();
    shown!.unmount();
    await render(task({ status: 'waiting', waitingOnOrgId: 'o2' }), ['o1', 'o2']);
    const update = vi.spyOn(clientStore, 'updateIssue').mockResolvedValue(task());
    const orgs = [...shown!.host.querySelectorAll('.state-bar-orgs button')];
    expect(orgs.map((b) => b.getAttribute('aria-pressed'))).toEqual(['false', 'true']);
    await shown!.press(orgs[1]);
    await shown!.press(orgs[0]);
    await settle();
    expect(update.mock.calls).toEqual([['t1', { waitingOnOrgId: null }], ['t1', { waitingOnOrgId: 'o1' }]]);
  });
});

describe('actions', () => {
  it('returns only with a note, and sends the note with the review', async () => {
    const review = vi.spyOn(clientStore, 'reviewIssue').mockResolvedValue(task());
    await render(task({ review: 'pending', reviewRequestedBy: 'bruno' }));
    await shown!.press(chip('Pedir corrección'));
    expect(errors).toEqual(['Escribe por qué la devuelves.']);
    expect(review).not.toHaveBeenCalled();
    await shown!.type('.state-bar-note textarea', '  Falta la foto  ');
    await shown!.press(chip('Pedir corrección'));
    await settle();
    expect(review.mock.calls).toEqual([['t1', 'changes', 'Falta la foto', []]]);
    expect(shown!.$<HTMLTextAreaElement>('.state-bar-note textarea')!.value).toBe('');
  });

  it('takes the task, clearing its review first, and ignores a second press while the first runs', async () => {
    let finish = () => {};
    const review = vi.spyOn(clientStore, 'reviewIssue').mockResolvedValue(task());
    const update = vi.spyOn(clientStore, 'updateIssue').mockImplementation(() => new Promise((done) => (finish = () => done(task()))));
    await render(task({ review: 'human' }));
    await shown!.press(chip('La tomo yo'));
    await settle();
    await shown!.press(chip('La tomo yo'));
    finish();
    await settle();
    expect(review.mock.calls).toEqual([['t1', null]]);
    expect(update.mock.calls).toEqual([['t1', { assigneeIds: ['me'], status: 'in_progress' }]]);
  });

  it('keeps the note after a failure and reports it', async () => {
    vi.spyOn(clientStore, 'commentIssue').mockResolvedValue(task());
    vi.spyOn(clientStore, 'updateIssue').mockRejectedValue(Object.assign(new Error('x'), { status: 500, code: 'internal', message: 'Se cayó' }));
    await render(task());
    await shown!.type('.state-bar-note textarea', 'Voy');
    await shown!.press(chip('Empezar'));
    await settle();
    expect(errors).toHaveLength(1);
    expect(shown!.$<HTMLTextAreaElement>('.state-bar-note textarea')!.value).toBe('Voy');
  });
});
