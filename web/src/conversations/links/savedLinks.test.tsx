import { act } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { Bootstrap } from '../../core/entities';
import { clientStore } from '../../core/store/clientStore';
import { show, type Shown } from '../../frame/testing/render';
import { reminderChoices } from './LinkRow';
import { markLinkSeen, noteLinkState, toggleSavedLink, usePendingSavedCount } from './savedLinks';

const signedIn = (id: string) => ({ me: { id, name: id }, people: [], organizations: [], conversations: [] }) as unknown as Bootstrap;
const SAVED = '2026-03-10T10:00:00.000Z';

function Count() {
  return <output>{usePendingSavedCount()}</output>;
}

let shown: Shown | null = null;
afterEach(() => {
  shown?.unmount();
  shown = null;
  clientStore.set({ data: null });
  vi.restoreAllMocks();
});

const count = () => Number(shown!.$('output')!.textContent);
const settle = () => act(async () => {});

describe('the saved-links cache', () => {
  it('counts saved unseen links once, follows each answer, and starts over for another user', async () => {
    const load = vi.spyOn(clientStore, 'listSavedLinks').mockImplementation(async () =>
      clientStore.getState().data?.me.id === 'ana'
        ? { links: [{ id: 'l1', savedAt: SAVED, seenAt: null }], hasMore: false, pending: 1 }
        : { links: [], hasMore: false, pending: 4 },
    );
    const setState = vi.spyOn(clientStore, 'setLinkState').mockImplementation(async (id, change) => ({
      id, savedAt: change.saved === false ? null : SAVED, seenAt: change.seen ? SAVED : null,
    }));
    clientStore.set({ data: signedIn('ana') });
    shown = await show('/', <Count />);
    await settle();
    expect(count()).toBe(1);

    await act(async () => void (await toggleSavedLink('l2', true)));
    expect(setState).toHaveBeenLastCalledWith('l2', { saved: true, seen: false });
    expect(count()).toBe(2);
    await act(async () => noteLinkState({ id: 'l2', savedAt: SAVED, seenAt: null }));
    expect(count()).toBe(2);

    await act(async () => markLinkSeen('l2'));
    await settle();
    expect(setState).toHaveBeenLastCalledWith('l2', { seen: true });
    expect(count()).toBe(1);
    setState.mockClear();
    markLinkSeen('l2');
    expect(setState).not.toHaveBeenCalled();

    await act(async () => noteLinkState({ id: 'l1', savedAt: null, seenAt: null }));
    await act(async () => noteLinkState({ id: 'l1', savedAt: null, seenAt: null }));
    expect(count()).toBe(0);

    await act(async () => clientStore.set({ data: signedIn('bruno') }));
    await settle();
    expect(count()).toBe(4);
    expect(load).toHaveBeenCalledTimes(2);
  });

  it('keeps the marks when saving is refused', async () => {
    vi.spyOn(clientStore, 'listSavedLinks').mockResolvedValue({ links: [], hasMore: false, pending: 0 });
    vi.spyOn(clientStore, 'setLinkState').mockRejectedValue(new Error('caído'));
    clientStore.set({ data: signedIn('carla') });
    shown = await show('/', <Count />);
    await settle();
    let answer: unknown = 'unset';
    await act(async () => void (answer = await toggleSavedLink('l9', true)));
    expect(answer).toBeNull();
    expect(count()).toBe(0);
  });
});

describe('reminder times of a saved link', () => {
  const keys = (at: string) => reminderChoices(new Date(at)).map((c) => `${c.key} ${c.at.getDate()}/${c.at.getHours()}`);
  it.each([
    ['Tuesday 16:59', '2026-03-10T16:59:00', ['eve 10/18', 'tom 11/9', 'fri 13/9']],
    ['Tuesday 17:00', '2026-03-10T17:00:00', ['tom 11/9', 'fri 13/9']],
    ['Friday morning', '2026-03-13T08:00:00', ['eve 13/18', 'tom 14/9', 'fri 20/9']],
  ])('%s offers %j', (_name, at, offered) => {
    expect(keys(at)).toEqual(offered);
  });
});
