import { describe, expect, it, vi } from 'vitest';
import type { Conversation } from '../../core/entities';
import { conversation } from '../../core/testing/signedInStore';
import { attentionWatcher, unreadTotal } from './attention';

function setup(isMac: boolean) {
  let conversations: Conversation[] | null = null;
  let focused = false;
  const win = {
    requestUserAttention: vi.fn(() => Promise.resolve()),
    setBadgeCount: vi.fn((_count: number | null) => Promise.resolve()),
  };
  const watch = attentionWatcher(win, () => ({ data: conversations && ({ conversations } as never) }), {
    isMac,
    hasFocus: () => focused,
  });
  return {
    win,
    /** Sets the unread counts of the store's conversations and runs the watcher as a store change does. */
    unread(...counts: number[]) {
      conversations = counts.map((n, i) => conversation(`c${i}`, { unread: n }));
      watch();
    },
    focus(on: boolean) {
      focused = on;
    },
  };
}

describe('unread total', () => {
  it('sums what counts as unread and is 0 without bootstrap data', () => {
    const future = new Date(Date.now() + 3600_000).toISOString();
    expect(unreadTotal({ data: null })).toBe(0);
    const conversations = [
      conversation('a', { unread: 2 }),
      conversation('b', { unread: 5, mutedUntil: future }),
      conversation('c', { unread: 1, mutedUntil: future, unreadMentions: 1 }),
    ];
    expect(unreadTotal({ data: { conversations } as never })).toBe(3);
  });
});

describe('attention request (Windows)', () => {
  it('asks once when the total rises in the background, not when it falls, not while focused', () => {
    const s = setup(false);
    s.unread(3);
    expect(s.win.requestUserAttention).toHaveBeenCalledTimes(1);
    s.unread(4);
    expect(s.win.requestUserAttention).toHaveBeenCalledTimes(2);
    s.unread(3);
    s.unread(3);
    expect(s.win.requestUserAttention).toHaveBeenCalledTimes(2);
    s.focus(true);
    s.unread(9);
    expect(s.win.requestUserAttention).toHaveBeenCalledTimes(2);
    expect(s.win.setBadgeCount).not.toHaveBeenCalled();
  });

  it('ignores a failing request', async () => {
    const s = setup(false);
    s.win.requestUserAttention.mockImplementation(() => Promise.reject('no window'));
    s.unread(1);
    s.unread(2);
    await Promise.resolve();
    expect(s.win.requestUserAttention).toHaveBeenCalledTimes(2);
  });
});

describe('badge (macOS)', () => {
  it('follows the total, removing the badge at 0, once per change', () => {
    const s = setup(true);
    s.unread(0);
    s.unread(2, 1);
    s.unread(3);
    s.unread(0);
    expect(s.win.setBadgeCount.mock.calls).toEqual([[null], [3], [null]]);
    expect(s.win.requestUserAttention).not.toHaveBeenCalled();
  });
});
