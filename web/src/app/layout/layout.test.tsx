import { act, createRef } from 'react';
import { createRoot } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Conversation } from '../../core/entities';
import { clientStore } from '../../core/store/clientStore';
import { setLanguage } from '../../frame/i18n';
import { matchesHomeFilter } from '../../frame/layout/homeFilter';
import { signOut } from './LogoutButton';
import {
  clampProviderSidebarWidth,
  providerSidebarLimits,
  readProviderWidth,
  resizeGesture,
  storeProviderWidth,
} from './providerWidth';
import { ProviderSidebarResizer } from './ProviderSidebarResizer';
import { isGroupConversation, railLayout, unmutedUnreadTotal, unreadTotal } from './railCounts';
import { currentSidebarTab, readStoredTab, setSidebarTab } from './sidebarTab';
import { useWhatsAppUnread } from './unreadCounters';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

const WIDTHS = 'tolmur:provider-sidebar-width:v1';
const FUTURE = '2999-01-01T00:00:00Z';

beforeEach(() => {
  setLanguage('es');
  localStorage.clear();
});
afterEach(() => vi.useRealTimers());

describe('provider sidebar widths', () => {
  it.each([
    [900, 68, 1, 240, 512],
    [1400, 68, 1, 240, 720],
    [1400, 85, 1.25, 300, 815.3],
    [300, 68, 1, 116, 116],
  ])('limits of a %i px shell with a %i px rail at zoom %s: %s to %s', (shell, rail, zoom, min, max) => {
    const limits = providerSidebarLimits(shell, rail, zoom);
    expect(limits.min).toBeCloseTo(min, 1);
    expect(limits.max).toBeCloseTo(max, 1);
  });

  it('clamps into the limits and turns a width that is not a number into 272 × zoom', () => {
    const limits = providerSidebarLimits(1400, 85, 1.25);
    expect(clampProviderSidebarWidth(Number.NaN, limits)).toBe(340);
    expect(clampProviderSidebarWidth(100, limits)).toBe(300);
    expect(clampProviderSidebarWidth(5000, limits)).toBeCloseTo(815.3, 1);
  });

  it.each([['{"whatsapp":100}'], ['{"whatsapp":2000}'], ['[300]'], ['not json'], ['{"whatsapp":"300"}']])(
    'ignores the stored %s and opens at 272',
    (stored) => {
      localStorage.setItem(WIDTHS, stored);
      expect(readProviderWidth('whatsapp')).toBe(272);
    },
  );

  it('stores each provider apart, merging into the stored object', () => {
    localStorage.setItem(WIDTHS, '{"mail":400,"other":5}');
    storeProviderWidth('whatsapp', 350);
    storeProviderWidth('whatsapp', 9000);
    expect(JSON.parse(localStorage.getItem(WIDTHS)!)).toEqual({ mail: 400, whatsapp: 350 });
    expect(readProviderWidth('mail')).toBe(400);
  });

  it('a gesture commits only a moved width, cancel puts the start back, and calls after the end do nothing', () => {
    const apply = vi.fn();
    const commit = vi.fn();
    const still = resizeGesture(300, apply, commit);
    still.update(300);
    still.finish();
    expect(commit).not.toHaveBeenCalled();
    const moved = resizeGesture(300, apply, commit);
    moved.update(340);
    moved.finish();
    moved.update(500);
    expect(commit).toHaveBeenCalledWith(340);
    expect(apply).toHaveBeenLastCalledWith(340);
    const cancelled = resizeGesture(300, apply, commit);
    cancelled.update(420);
    cancelled.cancel();
    cancelled.finish();
    expect(apply).toHaveBeenLastCalledWith(300);
    expect(commit).toHaveBeenCalledTimes(1);
  });
});

describe('ProviderSidebarResizer', () => {
  async function mount(zoom: string) {
    const shell = document.createElement('div');
    shell.style.setProperty('--ui-zoom', zoom);
    const rail = document.createElement('nav');
    rail.className = 'rail';
    shell.append(rail);
    document.body.append(shell);
    vi.spyOn(shell, 'getBoundingClientRect').mockReturnValue({ width: 1400 } as DOMRect);
    vi.spyOn(rail, 'getBoundingClientRect').mockReturnValue({ width: zoom === '1' ? 68 : 85 } as DOMRect);
    const ref = createRef<HTMLElement>();
    (ref as { current: HTMLElement | null }).current = shell;
    const host = document.createElement('div');
    shell.append(host);
    const root = createRoot(host);
    await act(async () => root.render(<ProviderSidebarResizer shellRef={ref} provider="mail" />));
    const separator = host.querySelector<HTMLElement>('.provider-sidebar-resize')!;
    const press = async (key: string, shiftKey = false) => {
      await act(async () => void separator.dispatchEvent(new KeyboardEvent('keydown', { key, shiftKey, bubbles: true })));
      await act(async () => void separator.dispatchEvent(new KeyboardEvent('keyup', { key, shiftKey, bubbles: true })));
    };
    const width = () => shell.style.getPropertyValue('--provider-sidebar-width');
    return { shell, separator, press, width, unmount: () => act(async () => root.unmount()) };
  }

  it('widens by 48 px with Shift+ArrowRight at zoom 1 and stores the width at text size 1', async () => {
    const r = await mount('1');
    expect(r.width()).toBe('272px');
    expect(r.separator.getAttribute('aria-valuenow')).toBe('272');
    expect(r.separator.getAttribute('aria-label')).toBe('Cambiar ancho lateral de Correo');
    await r.press('ArrowRight', true);
    expect(r.width()).toBe('320px');
    expect(JSON.parse(localStorage.getItem(WIDTHS)!)).toEqual({ mail: 320 });
    await r.press('End');
    expect(r.width()).toBe('720px');
    await r.unmount();
    expect(r.width()).toBe('');
  });

  it('widens by 60 px at zoom 1.25, and Escape during a drag restores the width without storing', async () => {
    const r = await mount('1.25');
    expect(r.width()).toBe('340px');
    await r.press('ArrowRight', true);
    expect(r.width()).toBe('400px');
    expect(JSON.parse(localStorage.getItem(WIDTHS)!).mail).toBeCloseTo(320, 5);
    const pointer = (type: string, clientX: number) =>
      act(async () => void r.separator.dispatchEvent(new PointerEvent(type, { pointerId: 7, isPrimary: true, button: 0, clientX, bubbles: true })));
    await pointer('pointerdown', 500);
    await pointer('pointermove', 550);
    expect(r.width()).toBe('450px');
    expect(document.documentElement.classList.contains('provider-sidebar-is-resizing')).toBe(true);
    await act(async () => void window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' })));
    expect(r.width()).toBe('400px');
    expect(document.documentElement.classList.contains('provider-sidebar-is-resizing')).toBe(false);
    await pointer('pointerup', 550);
    expect(JSON.parse(localStorage.getItem(WIDTHS)!).mail).toBeCloseTo(320, 5);
    await r.unmount();
  });
});

describe('sidebar tab', () => {
  it.each([['groups', 'groups'], ['mail', 'mail'], ['nope', 'all'], [null, 'all']])('reads a stored %s as %s', (stored, tab) => {
    if (stored) localStorage.setItem('tolmur:sidebarTab', stored);
    expect(readStoredTab()).toBe(tab);
  });

  it('drops the provider parameter without a new history entry, stores the tab and tells the page', () => {
    history.replaceState(null, '', '/correo?provider=mail&x=1');
    const length = history.length;
    const told = vi.fn();
    window.addEventListener('tolmur:provider', told);
    setSidebarTab('whatsapp');
    window.removeEventListener('tolmur:provider', told);
    expect(location.search).toBe('?x=1');
    expect(history.length).toBe(length);
    expect(localStorage.getItem('tolmur:sidebarTab')).toBe('whatsapp');
    expect(currentSidebarTab()).toBe('whatsapp');
    expect(told).toHaveBeenCalledTimes(1);
    setSidebarTab('all');
  });
});

describe('rail counts', () => {
  const c = (id: string, extra: Partial<Conversation>): Conversation => ({ id, kind: 'group', workspaceId: 'w', ...extra });

  it('counts a muted group only with mentions on the rail, and never on the tab bar', () => {
    const list = [c('a', { unread: 4 }), c('m', { unread: 9, mutedUntil: FUTURE }), c('mm', { unread: 2, unreadMentions: 1, mutedUntil: FUTURE }), c('side', { unread: 5, deriveKind: 'side', parentId: 'a' })];
    expect(unreadTotal(list, isGroupConversation)).toBe(6);
    expect(unmutedUnreadTotal(list, (x) => Boolean(x.workspaceId))).toBe(9);
  });

  // A rail of 900 px with the ten fixed items: logo, profile button and padding take 106 px, the
  // fixed items with the separator 589, More 56, so two overflow items of 58 fit and a third is cut.
  it.each([
    [900, 10, { item: 56, fit: 2 }],
    [1000, 10, { item: 56, fit: 4 }],
    [1000, 9, { item: 56, fit: 5 }],
    [1275, 10, { item: 56, fit: 10 }],
    [1274, 10, { item: 56, fit: 9 }],
    [720, 10, { item: 53, fit: 0 }],
    [600, 10, { item: 42, fit: 0 }],
    [300, 10, { item: 36, fit: 0 }],
  ])('lays out a %i px rail with %i fixed items as %j', (height, fixed, layout) => {
    expect(railLayout(height, 106, fixed)).toEqual(layout);
  });

  it.each([
    ['unread', { unread: 2 }, true],
    ['unread', { unread: 2, mutedUntil: FUTURE }, false],
    ['unread', { unread: 2, mutedUntil: FUTURE, unreadMentions: 1 }, true],
    ['mentions', { unreadMentions: 1 }, true],
    ['issues', { openIssues: 0 }, false],
    ['chats', { kind: 'multi' as const }, true],
    ['sides', { deriveKind: 'side' }, true],
    ['all', {}, true],
  ])('filter %s on %j gives %s', (filter, extra, expected) => {
    expect(matchesHomeFilter(c('x', extra), filter)).toBe(expected);
  });
});

describe('unread counters and sign-out', () => {
  it('asks WhatsApp at most once per 10 s and ignores an answer outdated by a newer change', async () => {
    vi.useFakeTimers();
    let answer: (value: unknown) => void = () => {};
    const request = vi.spyOn(clientStore, 'request').mockImplementation(() => new Promise((resolve) => (answer = resolve)));
    let shown = -1;
    function Probe() {
      shown = useWhatsAppUnread();
      return null;
    }
    const root = createRoot(document.createElement('div'));
    await act(async () => root.render(<Probe />));
    await act(async () => void vi.advanceTimersByTime(20_000));
    expect(request).toHaveBeenCalledTimes(1);
    expect(request).toHaveBeenCalledWith('/whatsapp/chats?limit=1');
    const first = answer;
    await act(async () => clientStore.set({ waRevision: clientStore.getState().waRevision + 1 }));
    await act(async () => first({ categories: { a: { unread: 1 } } }));
    expect(shown).toBe(0);
    await act(async () => clientStore.set({ waRevision: clientStore.getState().waRevision + 1 }));
    await act(async () => void vi.advanceTimersByTime(5_000));
    expect(request).toHaveBeenCalledTimes(2);
    await act(async () => answer({ categories: { a: { unread: 2 }, b: { unread: 3 }, c: {} } }));
    expect(shown).toBe(5);
    await act(async () => clientStore.set({ waRevision: clientStore.getState().waRevision + 1 }));
    // The second request started 5 s ago: the third waits the other 5.
    await act(async () => void vi.advanceTimersByTime(4_999));
    expect(request).toHaveBeenCalledTimes(2);
    await act(async () => void vi.advanceTimersByTime(1));
    expect(request).toHaveBeenCalledTimes(3);
    await act(async () => root.unmount());
  });

  it('lands on /login even when the sign-out fails', async () => {
    history.replaceState(null, '', '/ajustes');
    vi.spyOn(clientStore, 'logout').mockRejectedValue(new Error('offline'));
    await expect(signOut()).resolves.toBeUndefined();
    expect(location.pathname).toBe('/login');
  });
});
