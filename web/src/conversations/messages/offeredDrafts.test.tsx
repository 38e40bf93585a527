import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import type { Bootstrap } from '../../core/entities';
import { clientStore } from '../../core/store/clientStore';
import { setLanguage } from '../../frame/i18n';
import { show, type Shown } from '../../frame/testing/render';
import { Composer } from '../composer/Composer';
import { conversationHost } from '../view/conversationHost';

const conversation = { id: 'c1', kind: 'group', name: 'Operaciones', memberIds: ['me'], canPost: true } as Bootstrap['conversations'][number];
const data = { me: { id: 'me', name: 'Ana Restrepo' }, people: [], conversations: [conversation], waInbox: [] } as Bootstrap;

let shown: Shown | null = null;
beforeEach(() => {
  setLanguage('es');
  localStorage.clear();
  clientStore.set({ data });
});
afterEach(() => {
  shown?.unmount();
  shown = null;
  clientStore.set({ data: null });
});

describe("an assistant's draft in the composer", () => {
  it('fills and focuses the composer, tagged while it holds text', async () => {
    const dropTarget = { current: null as ((files: File[]) => void) | null };
    shown = await show('/c/c1', <Composer id="c1" title="Operaciones" data={data} conversation={conversation} reply={null} onReply={() => {}} onSent={() => {}} dropTarget={dropTarget} />);
    const area = shown.$<HTMLTextAreaElement>('textarea')!;
    expect(shown.$('.composer-ai-draft')).toBeNull();
    await act(async () => conversationHost('c1').useDraft('Te confirmo mañana a las 9'));
    expect([area.value, document.activeElement === area, shown.$('.composer-ai-draft')?.textContent]).toEqual(['Te confirmo mañana a las 9', true, '✨ Borrador de qx']);
    await shown.type('textarea', '');
    expect(shown.$('.composer-ai-draft')).toBeNull();
  });
});
