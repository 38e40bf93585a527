import type { ReactNode } from 'react';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import type { Bootstrap, Conversation } from '../../core/entities';
import { clientStore } from '../../core/store/clientStore';
import { setLanguage } from '../../frame/i18n';
import { show, type Shown } from '../../frame/testing/render';
import { DerivedFromNotice, LineageBar } from './LineageBar';

const parent: Conversation = { id: 'ops', kind: 'group', name: 'Operaciones', memberIds: ['me'] };
const thread: Conversation = { id: 't1', kind: 'group', name: 'Hilo · Ruta', parentId: 'ops', parentMessageSeq: 2, deriveKind: 'internal', memberIds: ['me'] };
const data = (conversations: Conversation[]): Bootstrap => ({ me: { id: 'me', name: 'Ana' }, people: [], conversations, waInbox: [] });

let shown: Shown | null = null;
beforeEach(() => setLanguage('es'));
afterEach(() => {
  shown?.unmount();
  shown = null;
  clientStore.set({ data: null });
});

const render = async (conversations: Conversation[], element: ReactNode) => {
  clientStore.set({ data: data(conversations) });
  shown = await show('/c/t1', element);
  return shown.host.textContent;
};

describe('the lineage bar', () => {
  it.each([
    ['a visible parent, not yet returned', [parent, thread], thread, ['↖ De «Operaciones»', 'Interno', '↩ Devolver resultado'], ['✓']],
    ['a parent the user cannot see', [thread], thread, ['↖ De un chat que no ves'], ['↩', '«']],
    ['a returned side chat', [parent, { ...thread, deriveKind: 'side', returnedAt: '2026-09-29T12:00:00Z' }], { ...thread, deriveKind: 'side', returnedAt: '2026-09-29T12:00:00Z' }, ['Sidechat', '✓ Resultado publicado'], ['↩']],
    ['a chat where the user cannot post', [parent, { ...thread, canPost: false }], { ...thread, canPost: false }, ['↖ De «Operaciones»'], ['↩']],
  ])('%s', async (_case, conversations, conv, present, absent) => {
    const text = await render(conversations, <LineageBar conv={conv} />);
    for (const part of present) expect(text).toContain(part);
    for (const part of absent) expect(text).not.toContain(part);
  });
});

describe('the notice of a returned result', () => {
  it.each([
    ['a side chat', 'side', [parent, thread], '↩ Respuesta de un sidechatAbrir'],
    ['a visible thread', 'same', [parent, thread], 'Resultado de «Ruta»Abrir'],
    ['a thread the user cannot see', 'same', [parent], 'Resultado de una derivada que no ves'],
  ])('%s', async (_case, kind, conversations, expected) => {
    expect(await render(conversations, <DerivedFromNotice childId="t1" kind={kind} />)).toBe(expected);
  });
});
