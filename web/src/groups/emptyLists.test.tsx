import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Bootstrap } from '../core/entities';
import { clientStore } from '../core/store/clientStore';
import { setLanguage } from '../frame/i18n';
import { settle, show, type Shown } from '../frame/testing/render';
import { DirectsScreen } from './DirectsScreen';
import { GroupsFlatList } from './GroupsLists';
import { GroupsTree } from './GroupsTree';

// Ana's company with its home space and nothing in it yet.
const empty = (): Bootstrap => ({
  me: { id: 'me', name: 'Ana' },
  people: [],
  organizations: [{ id: 'own', name: 'Andes', myRole: 'owner' }],
  workspaces: [{ id: 'home', name: 'Andes', isOrgHome: true, organizationIds: ['own'], owningOrgId: 'own', memberIds: ['me'] }],
  conversations: [],
  waInbox: [],
});

let shown: Shown | null = null;
beforeEach(() => {
  setLanguage('es');
  vi.spyOn(clientStore, 'request').mockResolvedValue({ sections: [], conversations: {} } as never);
  clientStore.set({ data: empty() });
});
afterEach(() => {
  shown?.unmount();
  shown = null;
  vi.restoreAllMocks();
  clientStore.set({ data: null });
});

const hints = () => [...document.querySelectorAll('.side-list-empty')].map((p) => p.textContent);

describe('empty lists', () => {
  it('hint at ＋ in each section of the unfiltered tree, and say nothing more under a filter', async () => {
    shown = await show('/', <GroupsTree tab="all" activeConv={null} />);
    expect(hints()).toEqual([
      'Aún no hay grupos internos. Crea uno con ＋.',
      'Aún no tienes relaciones con otras empresas. Crea un grupo con una empresa con ＋.',
    ]);
    shown.unmount();
    shown = await show('/', <GroupsTree tab="unread" activeConv={null} />);
    expect(hints()).toEqual([]);
  });

  it('gives no relations hint above a company that is listed without groups yet', async () => {
    const data = empty();
    data.organizations!.push({ id: 'caribe', name: 'Caribe Textiles' });
    data.workspaces!.push({ id: 'w2', name: 'Andes · Caribe', organizationIds: ['own', 'caribe'], counterpartName: 'Caribe Textiles', memberIds: ['me'] });
    clientStore.set({ data });
    shown = await show('/', <GroupsTree tab="all" activeConv={null} />);
    expect(shown.host.textContent).toContain('Caribe Textiles');
    expect(hints()).toEqual(['Aún no hay grupos internos. Crea uno con ＋.']);
  });

  it.each([
    ['all', 'Aún no hay grupos internos. Crea uno con ＋.'],
    ['unread', 'Nada por aquí.'],
  ])('flat list under "%s" says %s', async (tab, text) => {
    shown = await show('/', <GroupsFlatList tab={tab} activeConv={null} />);
    expect(hints()).toEqual([text]);
  });

  it('offers a new chat on the private chats page when there is none', async () => {
    const openCompose = vi.fn();
    shown = await show('/dms', <DirectsScreen pieces={{ results: () => null, openCompose }} />);
    await settle();
    expect(shown.host.querySelector('.empty p')?.textContent).toBe('Aún no tienes mensajes directos.');
    await shown.press(shown.host.querySelector('.empty button'));
    expect(openCompose).toHaveBeenCalledTimes(1);
    expect(shown.host.querySelector('.empty button')?.textContent).toBe('✎ Mensaje nuevo');
  });
});
