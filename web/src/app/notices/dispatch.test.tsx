import { act } from 'react';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Bootstrap, Message } from '../../core/entities';
import { show } from '../../frame/testing/render';
import { installFakeAudio } from '../../frame/notices/testAudio';

const ME = 'u-ana';
const NOW = Date.parse('2026-09-29T15:00:00Z');

function boot(fields: Partial<Bootstrap> = {}): Bootstrap {
  return {
    me: { id: ME, name: 'Ana Restrepo', dndUntil: null },
    people: [
      { id: ME, name: 'Ana Restrepo', orgId: 'o-andes' },
      { id: 'u-bruno', name: 'Bruno Salazar', orgId: 'o-andes' },
      { id: 'u-carla', name: 'Carla Mejía', orgId: 'o-caribe' },
    ],
    organizations: [
      { id: 'o-andes', name: 'Andes Logística', myRole: 'owner' },
      { id: 'o-caribe', name: 'Caribe Textiles' },
    ],
    workspaces: [{ id: 'w-puerto', name: 'Puerto', organizationIds: ['o-andes', 'o-caribe'], owningOrgId: 'o-andes' }],
    conversations: [
      { id: 'c-direct', kind: 'direct', memberIds: [ME, 'u-bruno'] },
      { id: 'c-ops', kind: 'group', name: 'Operaciones' },
      { id: 'c-puerto', kind: 'group', name: 'Despachos', workspaceId: 'w-puerto' },
      { id: 'c-four', kind: 'group', name: 'Cuatro' },
    ],
    waInbox: [],
    ...fields,
  };
}

const message = (conversationId: string, seq: number, fields: Partial<Message> = {}): Message => ({
  id: `${conversationId}-${seq}`,
  conversationId,
  seq,
  kind: 'text',
  authorId: 'u-bruno',
  body: `mensaje ${seq}`,
  createdAt: '2026-09-29T15:00:00Z',
  ...fields,
});

interface Shown {
  title: string;
  options: NotificationOptions;
  onclick: (() => void) | null;
  closed: boolean;
}
const notifications: Shown[] = [];
class FakeNotification {
  static permission: NotificationPermission = 'granted';
  onclick: (() => void) | null = null;
  constructor(title: string, options: NotificationOptions) {
    const entry: Shown = { title, options, onclick: null, closed: false };
    notifications.push(entry);
    Object.defineProperty(this, 'onclick', { set: (f) => (entry.onclick = f), get: () => entry.onclick });
    Object.assign(this, { close: () => (entry.closed = true) });
  }
}

let hidden = false;
async function load() {
  vi.resetModules();
  const fake = installFakeAudio('running');
  const { clientStore: store } = await import('../../core/store/clientStore');
  const { dispatchNotice } = await import('./dispatch');
  const audio = await import('../../frame/notices/audio');
  const toasts = await import('../../frame/overlays/toasts');
  const bubbles = await import('../../frame/notices/bubbles');
  audio.unlockAudio();
  bubblesModule = bubbles;
  return { ...fake, store, dispatchNotice, audio, toasts, bubbles };
}

// The first load compiles the store and the notice modules, which on a busy machine takes longer than
// a test may; here it has its own time, and each test only evaluates them again.
beforeAll(() => load(), 60_000);

beforeEach(() => {
  vi.useFakeTimers({ now: NOW, toFake: ['Date', 'setTimeout', 'clearTimeout', 'setInterval', 'clearInterval'] });
  notifications.length = 0;
  hidden = false;
  FakeNotification.permission = 'granted';
  Object.assign(window, { Notification: FakeNotification });
  Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (hidden ? 'hidden' : 'visible') });
  history.replaceState(null, '', '/');
  localStorage.clear();
  localStorage.setItem('brondix:lang', 'es');
});
afterEach(() => {
  vi.useRealTimers();
  delete (window as { __TOLMUR_SHELL__?: unknown }).__TOLMUR_SHELL__;
});

describe('a new message in a hidden page', () => {
  it.each<[string, string, boolean, string, string]>([
    // A direct chat is titled by the person alone: the chat's title is that same name.
    ['a direct chat', 'c-direct', false, 'Bruno Salazar', 'mensaje 1'],
    ['a workspace group', 'c-puerto', false, 'Caribe Textiles - Despachos', 'Bruno Salazar: mensaje 1'],
    ['a mention', 'c-ops', true, 'Bruno Salazar te mencionó', 'Operaciones: mensaje 1'],
  ])('%s: title and body', async (_, conversationId, mentioned, title, body) => {
    const { store, dispatchNotice } = await load();
    store.set({ data: boot() });
    hidden = true;
    dispatchNotice({ kind: 'message', conversationId, message: message(conversationId, 1), mentioned, muted: false });
    expect(notifications.map((n) => [n.title, n.options.body, n.options.tag, n.options.icon])).toEqual([
      [title, body, conversationId, '/icon-192.png'],
    ]);
  });

  it('a click focuses the page and opens the message', async () => {
    const { store, dispatchNotice } = await load();
    store.set({ data: boot() });
    hidden = true;
    const focus = vi.spyOn(window, 'focus').mockImplementation(() => undefined);
    dispatchNotice({ kind: 'message', conversationId: 'c-ops', message: message('c-ops', 7), mentioned: false, muted: false });
    notifications[0]!.onclick!();
    expect(focus).toHaveBeenCalled();
    expect(location.pathname + location.search).toBe('/c/c-ops?m=7');
    expect(notifications[0]!.closed).toBe(true);
  });

  it('cuts a long body before a surrogate pair and names view-once messages', async () => {
    const { store, dispatchNotice } = await load();
    store.set({ data: boot() });
    hidden = true;
    const long = 'a'.repeat(159) + '😀tail';
    dispatchNotice({ kind: 'message', conversationId: 'c-ops', message: message('c-ops', 1, { body: long }), mentioned: false, muted: false });
    const once = message('c-ops', 2, { viewOnce: true, attachments: [{ id: 'a1', name: 'v.ogg', kind: 'voice' }] });
    dispatchNotice({ kind: 'message', conversationId: 'c-ops', message: once, mentioned: false, muted: false });
    expect(notifications.map((n) => n.options.body)).toEqual(['a'.repeat(159), '① Nota de voz']);
  });
});

describe('the notification permission', () => {
  it('is read only when a notification could be shown', async () => {
    const { store, dispatchNotice } = await load();
    store.set({ data: boot() });
    const read = vi.fn((): NotificationPermission => 'granted');
    Object.defineProperty(FakeNotification, 'permission', { configurable: true, get: read });
    try {
      dispatchNotice({ kind: 'message', conversationId: 'c-ops', message: message('c-ops', 3), mentioned: false, muted: false });
      expect(read).not.toHaveBeenCalled();
      hidden = true;
      dispatchNotice({ kind: 'message', conversationId: 'c-ops', message: message('c-ops', 4), mentioned: false, muted: false });
      expect(read).toHaveBeenCalled();
      expect(notifications).toHaveLength(1);
    } finally {
      Object.defineProperty(FakeNotification, 'permission', { configurable: true, writable: true, value: 'granted' });
    }
  });
});

describe('message bubbles', () => {
  it('keep three, one per chat, for 6 s or 9 s for a mention', async () => {
    const { store, dispatchNotice } = await load();
    store.set({ data: boot() });
    const shown = await show('/', <MessageBubblesHost />);
    const send = (c: string, seq: number, mentioned = false) =>
      act(() => dispatchNotice({ kind: 'message', conversationId: c, message: message(c, seq), mentioned, muted: false }));
    await send('c-direct', 1);
    await send('c-ops', 1, true);
    await send('c-puerto', 1);
    await send('c-four', 1);
    await send('c-puerto', 2);
    const titles = () => [...shown.host.querySelectorAll('.msg-bubble-body')].map((b) => b.textContent);
    expect(titles()).toEqual(['mensaje 1', 'mensaje 1', 'mensaje 2']);
    expect(shown.host.querySelectorAll('.msg-bubble.at-me')).toHaveLength(1);
    await act(() => vi.advanceTimersByTime(6000));
    expect(titles()).toEqual(['mensaje 1']);
    await act(() => vi.advanceTimersByTime(3000));
    expect(shown.host.querySelector('.msg-bubbles')).toBeNull();
    shown.unmount();
  });

  it('none and no sound in the open chat at its end; a click opens the message', async () => {
    const { store, dispatchNotice, played } = await load();
    store.set({ data: boot() });
    const shown = await show('/c/c-ops', <MessageBubblesHost />);
    await act(() => dispatchNotice({ kind: 'message', conversationId: 'c-ops', message: message('c-ops', 3), mentioned: false, muted: false }));
    expect(shown.host.querySelector('.msg-bubble')).toBeNull();
    expect(played).toEqual([]);
    await act(() => dispatchNotice({ kind: 'message', conversationId: 'c-four', message: message('c-four', 5), mentioned: false, muted: false }));
    expect(played).toHaveLength(2);
    await shown.press(shown.host.querySelector('.msg-bubble'));
    expect(location.pathname + location.search).toBe('/c/c-four?m=5');
    expect(shown.host.querySelector('.msg-bubble')).toBeNull();
    shown.unmount();
  });
});

describe('other notices', () => {
  it('a task assignment in do-not-disturb: the toast, no sound, no notification', async () => {
    const { store, dispatchNotice, played, toasts } = await load();
    store.set({ data: boot({ me: { id: ME, name: 'Ana', dndUntil: '2026-09-29T18:00:00Z' } }) });
    hidden = true;
    const toast = vi.spyOn(toasts, 'showToast');
    dispatchNotice({ kind: 'taskInbox', item: { issueId: 'i1', actorId: 'u-bruno', reason: 'review' }, issue: { id: 'i1', title: 'Cotizar', status: 'open', conversationId: null } });
    expect(toast.mock.calls[0]?.slice(0, 1)).toEqual(['📋 Bruno Salazar te pide revisar: Cotizar']);
    expect(toast.mock.calls[0]?.[2]).toBe(12000);
    expect(played).toEqual([]);
    expect(notifications).toEqual([]);
  });

  it('a reminder in a visible page: both a toast and a notification', async () => {
    const { store, dispatchNotice, toasts } = await load();
    store.set({ data: boot() });
    const toast = vi.spyOn(toasts, 'showToast');
    dispatchNotice({ kind: 'reminder', reminder: { id: 'r1', conversationId: 'c-ops', messageId: 'm9', messageSeq: 9, remindAt: '', note: null } });
    expect(toast.mock.calls[0]?.[0]).toBe('⏰ Operaciones');
    expect(notifications.map((n) => [n.title, n.options.body, n.options.tag, n.options.requireInteraction])).toEqual([
      ['⏰ Recordatorio', 'Operaciones', 'r1', true],
    ]);
    notifications[0]!.onclick!();
    expect(location.pathname + location.search).toBe('/c/c-ops?m=9');
  });

  it('a reminder without note about a message the page holds says that message', async () => {
    const { store, dispatchNotice, toasts } = await load();
    const held = { ...message('c-ops', 9), id: 'm9', body: 'Revisar el contrato' };
    store.set({ data: boot(), conversations: { 'c-ops': { messages: [held], lastEventSeq: 0, hasMore: false, loaded: true, loading: false } } });
    const toast = vi.spyOn(toasts, 'showToast');
    dispatchNotice({ kind: 'reminder', reminder: { id: 'r1', conversationId: 'c-ops', messageId: 'm9', messageSeq: 9, remindAt: '', note: null } });
    expect(toast.mock.calls[0]?.[0]).toBe('⏰ Revisar el contrato');
    expect(notifications.map((n) => n.options.body)).toEqual(['Revisar el contrato']);
  });

  it('names dropped mentions, "all" as todos and unknown people as "?"', async () => {
    const { store, dispatchNotice, toasts } = await load();
    store.set({ data: boot() });
    const toast = vi.spyOn(toasts, 'showToast');
    dispatchNotice({ kind: 'mentionsDropped', conversationId: 'c-ops', userIds: ['u-carla', 'all', 'u-x'] });
    expect(toast.mock.calls[0]?.[0]).toBe('No se pudo mencionar a: Carla Mejía, todos, ?');
  });

  it('drops notices that come before the bootstrap data', async () => {
    const { store, dispatchNotice, toasts } = await load();
    store.set({ data: null });
    const toast = vi.spyOn(toasts, 'showToast');
    dispatchNotice({ kind: 'mentionsDropped', conversationId: 'c-ops', userIds: ['all'] });
    expect(toast).not.toHaveBeenCalled();
  });
});

describe('call transcript events', () => {
  it('reach the captions of the live call they belong to', async () => {
    const { store, dispatchNotice } = await load();
    store.set({ data: boot() });
    const calls = await import('../../calls/liveCallState');
    calls.publishCall({
      call: { id: 'k1', conversationId: 'c-ops', kind: 'audio', transcribing: true },
      phase: 'live', muted: false, camera: false, tiles: [], screens: [], sharing: false, captions: [], speaking: [], mutedUsers: [],
      audioInput: '', audioOutput: '', error: null, guest: false,
    });
    dispatchNotice({ kind: 'callTranscript', event: { type: 'call.processing', callId: 'k1', segId: 's1', userId: 'u-bruno' } });
    await vi.waitFor(() => expect(calls.currentCall()?.captions.map((c) => c.resultId)).toEqual(['p:s1']));
    calls.publishCall(null);
  });
});

describe('inside the desktop shell', () => {
  it.each([
    [80_000, '/c/c-ops?m=4'],
    [100_000, '/'],
  ])('a focus %i ms after the notification opens %s, and a second focus nothing', async (after, path) => {
    Object.assign(window, { __TOLMUR_SHELL__: { invoke: () => Promise.resolve(null), listen: () => Promise.resolve(() => {}) } });
    const { store, dispatchNotice } = await load();
    store.set({ data: boot() });
    hidden = true;
    dispatchNotice({ kind: 'message', conversationId: 'c-ops', message: message('c-ops', 4), mentioned: false, muted: false });
    vi.advanceTimersByTime(after);
    window.dispatchEvent(new Event('focus'));
    expect(location.pathname + location.search).toBe(path);
    history.replaceState(null, '', '/');
    window.dispatchEvent(new Event('focus'));
    expect(location.pathname).toBe('/');
  });

  it('a deep link opened after the notification wins over the focus that brings the window up', async () => {
    Object.assign(window, { __TOLMUR_SHELL__: { invoke: () => Promise.resolve(null), listen: () => Promise.resolve(() => {}) } });
    const { store, dispatchNotice } = await load();
    const { navigateFromShell } = await import('../../frame/desktop');
    store.set({ data: boot() });
    hidden = true;
    dispatchNotice({ kind: 'message', conversationId: 'c-ops', message: message('c-ops', 4), mentioned: false, muted: false });
    vi.advanceTimersByTime(30_000);
    navigateFromShell('/asuntos');
    window.dispatchEvent(new Event('focus'));
    expect(location.pathname + location.search).toBe('/asuntos');
    history.replaceState(null, '', '/');
  });
});

// The bubbles component of the freshly loaded module, so the dispatcher and the view share one list.
let bubblesModule: typeof import('../../frame/notices/bubbles') | null = null;
function MessageBubblesHost() {
  const Bubbles = bubblesModule!.MessageBubbles;
  return <Bubbles />;
}
