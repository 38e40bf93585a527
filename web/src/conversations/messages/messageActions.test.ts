import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Bootstrap, Conversation, Message } from '../../core/entities';
import { ApiError } from '../../core/apiError';
import { clientStore } from '../../core/store/clientStore';
import { setLanguage } from '../../frame/i18n';
import * as overlays from '../../frame/overlays';
import { conversationMenuItems } from '../head/conversationMenuItems';
import { forwardTargets, sendForward, toggleTarget } from '../share/ForwardDialog';
import { deleteSelection, deleteSelectionQuestion, outsideForwardText, saveEdit, selectionParts, selectionText, slackForwardText } from './messageActions';
import { messageMenuItems, type MessageMenuContext } from './messageMenu';

const conv = (id: string, fields: Partial<Conversation> = {}): Conversation => ({ id, kind: 'group', name: id, canPost: true, memberIds: ['ana', 'bruno'], ...fields });
const data = {
  me: { id: 'ana', name: 'Ana Restrepo' },
  people: [{ id: 'ana', name: 'Ana Restrepo' }, { id: 'bruno', name: 'Bruno Salazar' }],
  organizations: [],
  workspaces: [],
  conversations: [
    conv('ops', { lastMessageAt: '2026-12-15T10:00:00Z', name: 'Operaciones' }),
    conv('ventas', { lastMessageAt: '2026-12-15T12:00:00Z' }),
    conv('lectura', { canPost: false }),
    conv('pagos', { lastMessageAt: '2026-12-14T12:00:00Z' }),
  ],
} as unknown as Bootstrap;

const msg = (seq: number, fields: Partial<Message> = {}): Message => ({
  id: `m${seq}`, conversationId: 'ops', seq, kind: 'text', authorId: 'bruno', body: `texto ${seq}`, createdAt: '2026-12-15T09:05:00Z', ...fields,
});

beforeEach(() => {
  setLanguage('es');
  clientStore.set({ data });
});
afterEach(() => {
  vi.restoreAllMocks();
  vi.unstubAllGlobals();
  clientStore.set({ data: null });
});

describe('selection', () => {
  it('forwards what is neither deleted nor view-once and deletes only mine, in seq order', () => {
    const messages = [msg(3, { authorId: 'ana' }), msg(1), msg(2, { viewOnce: true, authorId: 'ana' }), msg(4, { deletedAt: 'x', authorId: 'ana' })];
    const parts = selectionParts(messages, new Set(['m1', 'm2', 'm3', 'm4']), 'ana');
    expect(parts.forwardable.map((m) => m.seq)).toEqual([1, 3]);
    expect(parts.deletable.map((m) => m.seq)).toEqual([2, 3]);
  });

  it('copies "author · time" blocks with attachments, separated by a blank line', () => {
    const text = selectionText(data, [msg(1, { attachments: [{ id: 'a', name: 'plan.pdf' }] }), msg(2, { authorId: 'ana', body: 'mío' })]);
    const [first, second] = text.split('\n\n');
    expect(first).toMatch(/^Bruno Salazar · .+\ntexto 1\n📎 plan\.pdf$/);
    expect(second).toMatch(/^Ana Restrepo · .+\nmío$/);
  });

  it('names what is deleted and what stays when others\u2019 messages are picked', () => {
    expect(deleteSelectionQuestion(1, 2)).toBe('¿Eliminar este mensaje? Se verá como «Mensaje eliminado».\n\nSolo puedes eliminar los tuyos: se eliminan 1 y quedan 2 de otras personas.');
    expect(deleteSelectionQuestion(3, 0)).toBe('¿Eliminar 3 mensajes? Se verán como «Mensaje eliminado».');
  });

  it('stops at the first failure and says how far it went; a dismissed question sends nothing', async () => {
    const toast = vi.spyOn(overlays, 'showToast');
    const remove = vi.spyOn(clientStore, 'deleteMessage').mockImplementation(async (id) => {
      if (id === 'm2') throw new ApiError(500, 'internal', 'boom');
      return msg(1);
    });
    vi.stubGlobal('confirm', vi.fn().mockReturnValueOnce(false).mockReturnValueOnce(true));
    const mine = [msg(3), msg(1), msg(2)];
    expect(await deleteSelection(mine, 0)).toBe(false);
    expect(remove).not.toHaveBeenCalled();
    expect(await deleteSelection(mine, 0)).toBe(true);
    expect(remove.mock.calls.map(([id]) => id)).toEqual(['m1', 'm2']);
    expect(toast.mock.calls[0][0]).toMatch(/^Se eliminaron 1 de 3\. /);
  });
});

describe('editing', () => {
  it.each([
    ['the same text', ' hola @Bruno Salazar #ventas ', 0],
    ['an empty text', '   ', 0],
    ['a text over 8000 characters', 'x'.repeat(8001), 0],
    ['a changed text', '  ya @Bruno Salazar, mira #ventas  ', 1],
  ])('edits after %s only when it changed', (_name, text, calls) => {
    const edit = vi.spyOn(clientStore, 'editMessage').mockResolvedValue(msg(1));
    const m = msg(1, { authorId: 'ana', body: 'hola @Bruno Salazar #ventas', mentions: [{ userId: 'bruno', start: 5, length: 14 }], refs: [{ conversationId: 'ventas', start: 20, length: 7 }] });
    saveEdit(m, text);
    expect(edit).toHaveBeenCalledTimes(calls);
    if (calls) expect(edit).toHaveBeenCalledWith('m1', 'ya @Bruno Salazar, mira #ventas', [{ userId: 'bruno', start: 3, length: 14 }], [{ conversationId: 'ventas', start: 24, length: 7 }]);
  });
});

describe('forwarding', () => {
  it('lists postable chats newest first, never the sources\u2019 own, by their title', () => {
    expect(forwardTargets(data, [msg(1)], '').map((c) => c.id)).toEqual(['ventas', 'pagos']);
    expect(forwardTargets(data, [msg(1)], ' PAG ').map((c) => c.id)).toEqual(['pagos']);
  });

  it('ticks at most ten targets', () => {
    let chosen: string[] = [];
    for (let i = 1; i <= 11; i++) chosen = toggleTarget(chosen, `c${i}`);
    expect(chosen).toHaveLength(10);
    expect(toggleTarget(chosen, 'c3')).not.toContain('c3');
  });

  it('sends per target the comment, then the sources in order with their origin and attachments', async () => {
    const send = vi.spyOn(clientStore, 'send').mockResolvedValue(undefined);
    const sources = [msg(1, { attachments: [{ id: 'att-1', name: 'f' }] }), msg(2, { authorId: 'ana', displayBody: 'visible' })];
    await sendForward(data, ['ventas', 'pagos'], sources, 'mirad');
    expect(send.mock.calls.map((c) => [c[0], c[1]])).toEqual([
      ['ventas', 'mirad'], ['ventas', 'texto 1'], ['ventas', 'visible'], ['pagos', 'mirad'], ['pagos', 'texto 1'], ['pagos', 'visible'],
    ]);
    expect(send.mock.calls[1].slice(2)).toEqual([null, { source: 'brondix', author: 'Bruno Salazar', sentAt: msg(1).createdAt, fromConversationId: 'ops' }, { forwardAttachmentIds: ['att-1'] }]);
  });

  it('writes the outside forms with the message address', () => {
    const m = msg(7, { body: 'uno\ndos' });
    const url = `${location.origin}/c/ops?m=7`;
    expect(outsideForwardText(data, data.conversations[0], m)).toBe(`Bruno Salazar: uno\ndos\n\n— Operaciones · tolmur\n${url}`);
    expect(slackForwardText(data, data.conversations[0], m)).toBe(`>uno\n>dos\n— *Bruno Salazar* · Operaciones · <${url}|tolmur>`);
  });
});

describe('menus', () => {
  const context = (fields: Partial<MessageMenuContext> = {}): MessageMenuContext => ({
    data, conversation: data.conversations[0], canReact: true, actions: false, selectable: true, embedded: false, pinned: () => false,
    selection: { ids: new Set(), forwardable: 0, deletable: 0, toggle: () => {}, clear: () => {}, forward: () => {}, copy: () => {}, remove: () => {} },
    onReply: () => {}, onEdit: () => {}, onForward: () => {}, ...fields,
  });
  const labels = (items: ReturnType<typeof messageMenuItems>) => items.map((i) => (i.divider ? '—' : i.label));

  it('lists the message menu in its order, with edit and delete only for mine', () => {
    expect(labels(messageMenuItems(msg(1, { authorId: 'ana' }), { x: 0, y: 0 }, context()))).toEqual([
      'Reaccionar', 'Responder', 'Seleccionar', '—', 'Copiar mensaje completo', 'Copiar enlace', '—', 'Fijar mensaje', 'Recordarme',
      'Marcar como no leído desde aquí', '—', 'Crear tarea con este mensaje', 'Programar una reunión', 'Reenviar a otro chat', 'Reenviar',
      'Guardar en mis notas', '—', 'Editar', 'Eliminar',
    ]);
    expect(labels(messageMenuItems(msg(1), { x: 0, y: 0 }, context({ canReact: false })))).not.toContain('Eliminar');
    expect(labels(messageMenuItems(msg(1, { authorId: 'ana', viewOnce: true }), { x: 0, y: 0 }, context()))).toEqual(['Responder', 'Recordarme', 'Marcar como no leído desde aquí', '—', 'Eliminar']);
  });

  // Where the message is and who reads it, and which of the entries other features add it offers.
  const made = ['Crear tarea con este mensaje', 'Programar una reunión', 'Guardar en mis notas'];
  it.each([
    ['a group where I post', conv('ops'), {}, {}, made],
    ['a chat where I cannot post', conv('ops', { canPost: false }), {}, { canReact: false }, ['Guardar en mis notas']],
    ['a workspace where I am a guest', conv('ops', { workspaceId: 'w1' }), {}, {}, ['Programar una reunión', 'Guardar en mis notas']],
    ['my notes', conv('notas', { kind: 'direct', memberIds: ['ana'] }), {}, {}, ['Crear tarea con este mensaje', 'Programar una reunión']],
    ['a message without text', conv('ops'), { kind: 'poll' }, {}, ['Crear tarea con este mensaje', 'Programar una reunión']],
  ] as [string, Conversation, Partial<Message>, Partial<MessageMenuContext>, string[]][])('in %s offers what is made from the message as it may', (_where, c, fields, ctx, offered) => {
    const here = { ...data, workspaces: [{ id: 'w1', myRole: 'guest' }], conversations: [c] } as unknown as Bootstrap;
    clientStore.set({ data: here });
    const shown = labels(messageMenuItems(msg(1, { conversationId: c.id, ...fields }), { x: 0, y: 0 }, context({ data: here, conversation: c, ...ctx })));
    expect(made.filter((label) => shown.includes(label))).toEqual(offered);
  });

  it('offers mark read for unread only in a thread, and asks before leaving', async () => {
    const thread = conv('hilo', { parentId: 'ops', deriveKind: 'same', unread: 2 });
    clientStore.set({ data: { ...data, conversations: [...data.conversations, thread] } });
    const read = vi.spyOn(clientStore, 'markTreeRead').mockResolvedValue(undefined);
    const items = conversationMenuItems(data.conversations[0]);
    items.find((i) => i.label === 'Marcar como leído')!.onSelect!();
    expect(read).toHaveBeenCalledWith('ops');
    const remove = vi.spyOn(clientStore, 'removeMember').mockResolvedValue(undefined as never);
    const ask = vi.fn().mockReturnValue(false);
    vi.stubGlobal('confirm', ask);
    items.find((i) => i.label === 'Salir del grupo')!.onSelect!();
    expect(ask).toHaveBeenCalledWith('¿Salir de este grupo?');
    expect(remove).not.toHaveBeenCalled();
  });
});
