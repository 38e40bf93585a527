import { afterEach, describe, expect, it, vi } from 'vitest';
import type { Bootstrap, Person } from '../../core/entities';
import { clientStore } from '../../core/store/clientStore';
import { setLanguage } from '../i18n';
import { personMenuItems } from './personMenu';

const bruno: Person = { id: 'p-bruno', name: 'Bruno' };

afterEach(() => {
  vi.restoreAllMocks();
  clientStore.set({ data: null });
});

describe('person menu', () => {
  it('is empty for myself and offers a direct chat with anybody else', async () => {
    setLanguage('es');
    clientStore.set({ data: { me: { id: 'p-ana', name: 'Ana' }, people: [], organizations: [], workspaces: [], conversations: [] } as unknown as Bootstrap });
    expect(personMenuItems({ id: 'p-ana', name: 'Ana' })).toEqual([]);

    const openDirect = vi.spyOn(clientStore, 'openDirect').mockResolvedValue({ id: 'c-1' } as never);
    const [item, ...rest] = personMenuItems(bruno);
    expect(rest).toEqual([]);
    expect([item.label, item.icon]).toEqual(['Enviar mensaje', '✉']);
    item.onSelect!();
    await vi.waitFor(() => expect(location.pathname).toBe('/c/c-1'));
    expect(openDirect).toHaveBeenCalledWith('p-bruno');
  });
});
