import { afterEach, describe, expect, it, vi } from 'vitest';
import type { Bootstrap } from '../../core/entities';
import { clientStore } from '../../core/store/clientStore';
import { setLanguage } from '../../frame/i18n';
import { show, type Shown } from '../../frame/testing/render';
import { NoteEditor } from './NoteEditor';

let shown: Shown | null = null;
afterEach(() => {
  shown?.unmount();
  shown = null;
  clientStore.set({ data: null });
  vi.restoreAllMocks();
});

describe('the note editor', () => {
  it('takes the typing into the title as it opens', async () => {
    setLanguage('es');
    vi.spyOn(clientStore, 'loadIssues').mockResolvedValue([] as never);
    clientStore.set({ data: { me: { id: 'me', name: 'Ana' }, people: [], conversations: [], waInbox: [] } as unknown as Bootstrap });
    shown = await show('/archivos', <NoteEditor note={null} onSaved={() => undefined} onDeleted={() => undefined} onClose={() => undefined} />);
    expect(document.activeElement).toBe(shown.$('.note-title'));
  });
});
