import { afterEach, describe, expect, it } from 'vitest';
import type { Bootstrap } from '../core/entities';
import { clientStore } from '../core/store/clientStore';
import { setLanguage } from '../frame/i18n';
import { show, type Shown } from '../frame/testing/render';
import { TraceScreen } from './TraceScreen';

let shown: Shown | null = null;
afterEach(() => {
  shown?.unmount();
  shown = null;
  clientStore.set({ data: null });
});

describe('the trace page', () => {
  it('labels the branches by their kind and leaves the root unlabelled', async () => {
    setLanguage('es');
    const data = {
      me: { id: 'me', name: 'Ana' },
      people: [],
      organizations: [],
      workspaces: [],
      waInbox: [],
      conversations: [
        { id: 'root', kind: 'group', name: 'Operaciones', memberIds: ['me'] },
        { id: 'b1', kind: 'group', name: 'Muelle', parentId: 'root', deriveKind: 'same', memberIds: ['me'] },
      ],
    } as unknown as Bootstrap;
    clientStore.set({ data });
    shown = await show('/trazo', <TraceScreen />);
    const badge = (id: string) => shown!.$(`[data-conversation-id="${id}"] .derive-badge`)?.textContent ?? null;
    expect(badge('root')).toBeNull();
    expect(badge('b1')).toBe('Hilo');
  });
});
