import { act } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { Conversation } from '../../core/entities';
import { clientStore } from '../../core/store/clientStore';
import { show } from '../testing/render';
import { blinkTitle, documentTitleFor, unreadConversationCount, useDocumentTitle } from './title';

const conv = (id: string, fields: Partial<Conversation>): Conversation => ({ id, kind: 'group', ...fields });

function TitleOwner() {
  useDocumentTitle();
  return null;
}

afterEach(() => vi.useRealTimers());

describe('the document title', () => {
  it.each([
    [0, 'tolmur'],
    [3, '(3) tolmur'],
    [99, '(99) tolmur'],
    [150, '(99+) tolmur'],
  ])('%i unread conversations: %s', (n, title) => {
    expect(documentTitleFor(n, null)).toBe(title);
  });

  it('counts unread conversations, mentions in muted ones, and not muted ones without', () => {
    const far = '9999-12-31T00:00:00Z';
    const list = [
      conv('a', { unread: 2 }),
      conv('b', { unread: 5, mutedUntil: far }),
      conv('c', { unread: 1, unreadMentions: 1, mutedUntil: far }),
      conv('d', { unread: 0 }),
    ];
    expect(unreadConversationCount(list)).toBe(2);
  });

  it('gives the badge the count once the task that changed it is over, and only a count it does not show', async () => {
    vi.useFakeTimers();
    const setAppBadge = vi.fn(async (_n: number) => undefined);
    const clearAppBadge = vi.fn(async () => undefined);
    Object.assign(navigator, { setAppBadge, clearAppBadge });
    const unread = (...counts: number[]) =>
      act(() => clientStore.set({ data: { me: { id: 'me', name: 'Ana' }, conversations: counts.map((n, i) => conv(`c${i}`, { unread: n })), waInbox: [] } }));
    await unread(1);
    const shown = await show('/', <TitleOwner />);
    await act(() => vi.advanceTimersByTime(0));
    expect(setAppBadge.mock.calls).toEqual([[1]]);
    // Read and another message before the task is over: the badge already shows 1.
    await unread(0);
    await unread(1);
    await act(() => vi.advanceTimersByTime(0));
    expect(setAppBadge).toHaveBeenCalledTimes(1);
    await unread(1, 1);
    await act(() => vi.advanceTimersByTime(0));
    await unread(0, 0);
    await act(() => vi.advanceTimersByTime(0));
    expect([setAppBadge.mock.calls, clearAppBadge.mock.calls.length]).toEqual([[[1], [2]], 1]);
    shown.unmount();
    delete (navigator as { setAppBadge?: unknown }).setAppBadge;
    delete (navigator as { clearAppBadge?: unknown }).clearAppBadge;
  });

  it('blinks a text every second until cleared, then returns to the count', async () => {
    vi.useFakeTimers();
    clientStore.set({ data: { me: { id: 'me', name: 'Ana' }, conversations: [conv('a', { unread: 1 })], waInbox: [] } });
    const shown = await show('/', <TitleOwner />);
    expect(document.title).toBe('(1) tolmur');
    await act(() => blinkTitle('📞 Bruno te está llamando'));
    expect(document.title).toBe('📞 Bruno te está llamando');
    await act(() => vi.advanceTimersByTime(1000));
    expect(document.title).toBe('(1) tolmur');
    await act(() => vi.advanceTimersByTime(1000));
    expect(document.title).toBe('📞 Bruno te está llamando');
    await act(() => blinkTitle(null));
    expect(document.title).toBe('(1) tolmur');
    shown.unmount();
    expect(document.title).toBe('tolmur');
  });
});
