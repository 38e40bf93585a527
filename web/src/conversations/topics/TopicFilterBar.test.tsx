import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Conversation, Topic } from '../../core/entities';
import { clientStore } from '../../core/store/clientStore';
import { setLanguage } from '../../frame/i18n';
import { closeContextMenu, currentContextMenu } from '../../frame/overlays';
import { show, type Shown } from '../../frame/testing/render';
import { TopicFilterBar } from './TopicFilterBar';

const conv: Conversation = { id: 'ops', kind: 'group', name: 'Operaciones', memberIds: ['me', 'bruno'] };
const rutas: Topic = { id: 'r', conversationId: 'ops', name: 'Rutas', icon: '🌐', color: 'green', position: 0, createdBy: 'bruno' };
const viejo: Topic = { id: 'v', conversationId: 'ops', name: 'Viejo', position: 1, archivedAt: '2026-01-01T00:00:00Z' };

let shown: Shown | null = null;
beforeEach(() => {
  setLanguage('es');
  clientStore.set({ data: { me: { id: 'me', name: 'Ana' }, people: [{ id: 'bruno', name: 'Bruno Díaz' }], conversations: [conv], waInbox: [] } });
});
afterEach(() => {
  shown?.unmount();
  shown = null;
  clientStore.set({ data: null });
});

/** Each flag of the bar as its text and title. */
async function flags(list: Topic[], filter: string | null, canPost: boolean) {
  shown = await show('/c/ops', <TopicFilterBar conv={conv} list={list} filter={filter} onFilter={() => {}} counts={new Map()} unread={new Map([['', 2]])} canPost={canPost} />);
  return [...shown.host.querySelectorAll('.topic-bar button')].map((b) => [b.textContent, b.getAttribute('title')]);
}

describe('the topic bar', () => {
  it.each([
    ['no topic yet: one flag for everything and ＋', [], null, true, [['💬Todo', null], ['＋', 'Nuevo tema']]],
    [
      'General chosen',
      [rutas, viejo],
      null,
      true,
      [
        ['💬General2', 'General · Solo los mensajes sin tema'],
        ['☰', 'Todo · Todos los mensajes, con y sin tema'],
        ['🌐Rutas', 'Bruno Díaz · Arrastra para ordenar'],
        ['＋', 'Nuevo tema'],
        ['🗄', 'Archivados (1)'],
      ],
    ],
    [
      'a topic chosen by someone who cannot post',
      [rutas],
      'r',
      false,
      [
        ['💬2', 'General · Solo los mensajes sin tema'],
        ['☰', 'Todo · Todos los mensajes, con y sin tema'],
        ['🌐Rutas', 'Bruno Díaz'],
      ],
    ],
  ])('%s', async (_case, list, filter, canPost, expected) => {
    expect(await flags(list, filter, canPost)).toEqual(expected);
  });

  it('is not there for someone who cannot post where there is no topic', async () => {
    expect(await flags([], null, false)).toEqual([]);
    expect(shown?.host.querySelector('.topic-bar')).toBeNull();
  });

  it.each([
    ['es', 1, '¿Quitar «Rutas»? 1 mensaje queda sin tema. No se borra ningún mensaje.'],
    ['es', 3, '¿Quitar «Rutas»? 3 mensajes quedan sin tema. No se borra ningún mensaje.'],
    ['en', 1, 'Remove “Rutas”? 1 message becomes untagged. No message is deleted.'],
    ['en', 3, 'Remove “Rutas”? 3 messages become untagged. No message is deleted.'],
  ] as const)('in %s asks before removing a topic that tags %d messages, and removes nothing when refused', async (language, n, question) => {
    setLanguage(language);
    const confirm = vi.fn(() => false);
    vi.stubGlobal('confirm', confirm);
    const removed = vi.spyOn(clientStore, 'deleteTopic');
    shown = await show('/c/ops', <TopicFilterBar conv={conv} list={[rutas]} filter={null} onFilter={() => {}} counts={new Map([['r', n]])} canPost />);
    const flag = shown.host.querySelector('[data-topic="r"]')!;
    await act(async () => void flag.dispatchEvent(new MouseEvent('contextmenu', { bubbles: true, clientX: 20, clientY: 30 })));
    const remove = currentContextMenu()?.items.find((item) => item.danger);
    await act(async () => remove?.onSelect?.());
    expect(confirm).toHaveBeenCalledWith(question);
    expect(removed).not.toHaveBeenCalled();
    closeContextMenu();
    vi.unstubAllGlobals();
    removed.mockRestore();
  });
});
