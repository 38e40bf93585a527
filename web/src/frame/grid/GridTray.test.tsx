import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Bootstrap, Conversation } from '../../core/entities';
import { clientStore } from '../../core/store/clientStore';
import { show, type Shown } from '../testing/render';
import { GridTray } from './GridTray';
import { loadPaneGrid, paneGridState } from './paneGridStore';
import { trayChats } from './trayChats';

const chat = (id: string, fields: Partial<Conversation> = {}) => ({ id, kind: 'group', name: id, canPost: true, ...fields }) as Conversation;

function bootstrap(conversations: Conversation[]): Bootstrap {
  return { me: { id: 'p-ana', name: 'Ana' }, people: [], organizations: [], workspaces: [], conversations, waInbox: [] } as unknown as Bootstrap;
}

/** Starts a drag of a section from a source inside the page; the source may cancel the start. */
async function startDrag(shown: Shown, cancel = false): Promise<void> {
  const source = document.createElement('div');
  shown.host.append(source);
  source.addEventListener('dragstart', (event) => {
    event.dataTransfer?.setData('application/x-tolmur-section', JSON.stringify({ section: 'agenda' }));
    if (cancel) event.preventDefault();
  });
  // The test document's drag events drop their init's data transfer: it is laid on the event itself.
  const event = new DragEvent('dragstart', { bubbles: true, cancelable: true });
  Object.defineProperty(event, 'dataTransfer', { value: new DataTransfer() });
  await act(async () => {
    source.dispatchEvent(event);
    await vi.advanceTimersByTimeAsync(0);
  });
}

beforeEach(() => {
  vi.useFakeTimers();
  localStorage.clear();
  loadPaneGrid();
  clientStore.set({ data: bootstrap([chat('c1')]) });
});

afterEach(() => {
  vi.useRealTimers();
  clientStore.set({ data: null });
});

describe('the grid tray', () => {
  it('rises for a grid drag with the slot zone open and the chat zone dimmed for a section', async () => {
    const shown = await show('/agenda', <GridTray gridVisible={false} />);
    expect(shown.$('.tray')).toBeNull();
    await startDrag(shown);
    expect(paneGridState().dropTarget).toBe('section');
    expect(shown.$('.tray')?.getAttribute('aria-label')).toBe('Grid');
    const [chats, slots] = [...shown.host.querySelectorAll('.tray-zone')];
    expect(chats!.className).toBe('tray-zone is-dim');
    expect(chats!.textContent).toContain('This goes to a slot, not to a chat');
    expect(slots!.querySelector('.slot-map')).not.toBeNull();
    await act(async () => document.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' })));
    expect(shown.$('.tray')).toBeNull();
    expect(paneGridState().dropTarget).toBeNull();
    shown.unmount();
  });

  it('raises nothing for a drag whose start the page cancelled', async () => {
    const shown = await show('/agenda', <GridTray gridVisible={false} />);
    await startDrag(shown, true);
    expect(paneGridState().dropTarget).toBeNull();
    expect(shown.$('.tray')).toBeNull();
    shown.unmount();
  });

  it('tracks the drag but stays hidden while a grid is in view, and a blur drops it', async () => {
    const shown = await show('/cuadricula', <GridTray gridVisible />);
    await startDrag(shown);
    expect(paneGridState().dropTarget).toBe('section');
    expect(shown.$('.tray')).toBeNull();
    await act(async () => window.dispatchEvent(new Event('blur')));
    expect(paneGridState().dropTarget).toBeNull();
    shown.unmount();
  });
});

describe('trayChats', () => {
  it('keeps chats I can post in, without side chats or threads, pinned first then latest, at most 8', () => {
    const at = (n: number) => `2026-01-${String(n).padStart(2, '0')}T00:00:00.000Z`;
    const list = [
      chat('old', { lastMessageAt: at(1) }),
      chat('mute', { canPost: false, lastMessageAt: at(20) }),
      chat('side', { deriveKind: 'side', lastMessageAt: at(21) }),
      chat('thread', { parentId: 'old', lastMessageAt: at(22) }),
      chat('pinned', { pinnedAt: at(2), lastMessageAt: at(2) }),
      chat('open', { canPost: undefined, lastMessageAt: at(5) }),
      ...Array.from({ length: 8 }, (_, i) => chat(`n${i}`, { lastMessageAt: at(10 + i) })),
    ];
    expect(trayChats(bootstrap(list)).map((c) => c.id)).toEqual(['pinned', 'n7', 'n6', 'n5', 'n4', 'n3', 'n2', 'n1']);
    expect(trayChats(bootstrap(list.slice(0, 6))).map((c) => c.id)).toEqual(['pinned', 'open', 'old']);
    expect(trayChats(null)).toEqual([]);
  });
});
