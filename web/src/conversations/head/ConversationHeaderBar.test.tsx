import { act, useState } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Bootstrap, Conversation } from '../../core/entities';
import { clientStore } from '../../core/store/clientStore';
import { setLanguage } from '../../frame/i18n';
import { personalPreferences } from '../../frame/preferences/personalPreferences';
import { settle, show, type Shown } from '../../frame/testing/render';
import { ConversationHeaderBar } from './ConversationHeaderBar';
import { HeaderPopoverContext } from './OverflowPopover';

const chat = { id: 'c1', kind: 'group', name: 'Bodega', workspaceId: 'w1', memberIds: ['ana', 'bruno'], canPost: true } as Conversation;
const thread = { id: 't1', kind: 'group', name: 'Aduana', workspaceId: 'w1', memberIds: ['ana', 'bruno'], parentId: 'c1', deriveKind: 'same', lastMessageSeq: 3, canPost: true } as Conversation;

const data = {
  me: { id: 'ana', name: 'Ana' },
  people: [
    { id: 'ana', name: 'Ana' },
    { id: 'bruno', name: 'Bruno' },
  ],
  organizations: [],
  conversations: [chat, thread],
} as unknown as Bootstrap;

let closePopover: () => void = () => {};

/** The bar inside an open options popover that the test can close. */
function InPopover({ onOpenThread }: { onOpenThread: (id: string) => void }) {
  const [open, setOpen] = useState(true);
  closePopover = () => setOpen(false);
  return (
    <HeaderPopoverContext.Provider value={open}>
      <ConversationHeaderBar conv={chat} pinnedCount={0} canOpenIssues onPins={() => {}} onLinks={() => {}} onOpenIssue={() => {}} onNewIssue={() => {}} onOpenThread={onOpenThread} />
    </HeaderPopoverContext.Provider>
  );
}

let shown: Shown | null = null;
beforeEach(() => {
  setLanguage('en');
  clientStore.set({ data });
  // The agenda and the preferences would ask the service; the bar shows what the store holds.
  vi.spyOn(clientStore, 'loadEvents').mockResolvedValue(undefined as never);
  vi.spyOn(personalPreferences, 'ensureLoaded').mockImplementation(() => {});
});
afterEach(() => {
  shown?.unmount();
  shown = null;
  clientStore.set({ data: null });
  vi.restoreAllMocks();
});

const modal = () => document.querySelector('.modal');

/** Waits for the dialogs' module, then for what its arrival updates. */
const arrived = async () => {
  await act(() => import('./BarDialogs').then(() => undefined));
  await settle();
};

describe('the dialogs of the counters bar', () => {
  it('opens the threads dialog once it has arrived, and a thread chosen there closes it and is opened', async () => {
    const opened: string[] = [];
    shown = await show('/c/c1', <InPopover onOpenThread={(id) => opened.push(id)} />);
    await shown.press(shown.$('.hbar-threads'));
    await arrived();
    expect(modal()?.querySelector('.hbar-thread')?.getAttribute('data-conversation-id')).toBe('t1');
    await shown.press(modal()?.querySelector('.hbar-thread'));
    expect(opened).toEqual(['t1']);
    expect(modal()).toBeNull();
  });

  it('leaves nothing open when the popover closes before the asked dialog arrives', async () => {
    shown = await show('/c/c1', <InPopover onOpenThread={() => {}} />);
    await act(async () => {
      shown!.$('.hbar-agenda')!.dispatchEvent(new MouseEvent('click', { bubbles: true }));
      closePopover();
    });
    await arrived();
    expect(modal()).toBeNull();
    closePopover = () => {};
  });
});
