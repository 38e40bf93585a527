import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Bootstrap, Call } from '../core/entities';
import { clientStore } from '../core/store/clientStore';
import { setLanguage } from '../frame/i18n';
import { showToast, ToastHost } from '../frame/overlays';
import { settle, show, type Shown } from '../frame/testing/render';
import { CallWindow, DOCK_POS_KEY } from './CallWindow';
import { publishCall, type LiveCall } from './liveCallState';

const engine = vi.hoisted(() => ({
  bindTile: vi.fn(),
  canShareScreen: vi.fn(() => false),
  hangUp: vi.fn(async () => undefined),
  toggleMute: vi.fn(),
  toggleCamera: vi.fn(async () => undefined),
}));
vi.mock('./callEngine', () => engine);

const data = {
  me: { id: 'me', name: 'Carla Ruiz' },
  people: [
    { id: 'me', name: 'Carla Ruiz' },
    { id: 'u2', name: 'Ana María' },
    { id: 'u3', name: 'Bruno Díaz' },
  ],
  organizations: [],
  workspaces: [],
  conversations: [{ id: 'c1', kind: 'group', name: 'Operaciones' }],
  waInbox: [],
  features: { calls: true },
} as unknown as Bootstrap;
const call = (over: Partial<Call> = {}): Call => ({ id: 'k1', conversationId: 'c1', kind: 'audio', startedBy: 'me', startedAt: new Date().toISOString(), activeUserIds: ['me'], ...over });
const live = (c: Call, over: Partial<LiveCall> = {}): LiveCall => ({
  call: c, phase: 'live', muted: false, camera: false, tiles: [], screens: [], sharing: false, captions: [], speaking: [], mutedUsers: [], audioInput: '', audioOutput: '', error: null, guest: false, ...over,
});

let shown: Shown | null = null;
const dock = () => shown!.$('.call-dock')!;
const text = () => dock().textContent ?? '';
const button = (label: string) => [...dock().querySelectorAll('button')].find((b) => b.textContent === label || b.getAttribute('aria-label') === label) ?? null;
const viewport = (width: number, height = 800) => act(async () => {
  (window as unknown as { happyDOM: { setViewport(size: { width: number; height: number }): void } }).happyDOM.setViewport({ width, height });
  window.dispatchEvent(new Event('resize'));
});
const open = async (state: LiveCall) => {
  shown = await show('/', <><CallWindow /><ToastHost /></>);
  await act(async () => publishCall(state));
  await settle();
};
const pointer = (type: string, x: number, y: number) =>
  act(async () => {
    shown!.$('.call-head')!.dispatchEvent(new PointerEvent(type, { bubbles: true, button: 0, pointerId: 1, clientX: x, clientY: y }));
  });

beforeEach(() => {
  setLanguage('es');
  localStorage.clear();
  clientStore.set({ data, calls: {} });
});
afterEach(async () => {
  await act(async () => publishCall(null));
  shown?.unmount();
  shown = null;
  vi.useRealTimers();
  vi.clearAllMocks();
  clientStore.set({ data: null, calls: {} });
});

describe('the panel', () => {
  it.each([
    ['someone else rings', call({ ringingUserIds: ['u2'] }), 'Sonando…'],
    ['I started it', call(), 'Llamando…'],
    ['someone else started it', call({ startedBy: 'u2' }), 'Esperando a que alguien entre…'],
  ])('while nobody else is in and %s it says what it waits for', async (_name, c, waiting) => {
    await open(live(c));
    expect(shown!.$('.call-waiting')?.textContent).toBe(waiting);
  });

  it('lists people with their mute badge and, minimized, keeps only the status and controls', async () => {
    await open(live(call({ activeUserIds: ['me', 'u2'], transcribing: true }), {
      mutedUsers: ['u2'],
      captions: ['a', 'b', 'c', 'd', 'e'].map((t, i) => ({ resultId: `r${i}`, userId: 'u2', text: t, partial: i === 4 })),
    }));
    expect(shown!.$('[data-participant="u2"]')!.textContent).toMatch(/ Ana🔇$/);
    expect(shown!.$('[data-participant="me"] .call-badge')).toBeNull();
    const captions = shown!.$('.call-captions')!;
    expect(captions.getAttribute('aria-live')).toBe('polite');
    expect([...captions.querySelectorAll('p')].map((p) => p.textContent)).toEqual(['Ana: b', 'Ana: c', 'Ana: d', 'Ana: e']);
    await shown!.press(button('Minimizar'));
    expect(shown!.$('.call-people')).toBeNull();
    expect(shown!.$('.call-captions')).toBeNull();
    expect(text()).toContain('Se está transcribiendo');
    expect(button('Colgar')).not.toBeNull();
  });

  it('shows a grid once any camera tile is visible, a cell per participant with its badges', async () => {
    await open(live(call({ activeUserIds: ['me', 'u2', 'u3'] }), {
      camera: false,
      mutedUsers: ['u3'],
      tiles: [
        { tileId: 1, local: true, userId: null, active: true },
        { tileId: 7, local: false, userId: 'u2', active: true },
      ],
    }));
    expect(shown!.$('.call-people')).toBeNull();
    expect(shown!.$('.call-grid')!.className).toBe('call-grid size-3');
    const badges = (id: string) => [...shown!.$(`[data-participant="${id}"]`)!.querySelectorAll('.call-badge')].map((b) => b.textContent);
    expect(shown!.$('[data-participant="me"] video')).toBeNull();
    expect(badges('me')).toEqual(['📷̸']);
    expect(shown!.$('[data-participant="u2"] video')).not.toBeNull();
    expect(badges('u2')).toEqual([]);
    expect(badges('u3')).toEqual(['📷̸', '🔇']);
    await vi.waitFor(() => expect(engine.bindTile).toHaveBeenCalledWith(7, shown!.$('[data-participant="u2"] video')));
  });

  it('shows the controls in order, the chat only for a member call of a known chat', async () => {
    await open(live(call()));
    const labels = [...dock().querySelectorAll('.call-controls button')].map((b) => b.getAttribute('aria-label') ?? b.textContent);
    expect(labels).toEqual(['Silenciar', 'Encender cámara', 'Transcripción', 'Audio', 'Enlace para invitados', 'Abrir el chat', '＋ Agregar', 'Colgar']);
    await act(async () => publishCall(live(call({ roomId: 'r1' }))));
    expect(button('Abrir el chat')).toBeNull();
  });

  it('marks an invitee unanswered 45 s after the ring, refreshed every 5 s, and rings again', async () => {
    vi.useFakeTimers({ toFake: ['setInterval', 'clearInterval', 'Date'] });
    const invite = vi.spyOn(clientStore, 'inviteToCall').mockResolvedValue(call());
    await open(live(call({ invited: [{ userId: 'u3', at: new Date().toISOString(), joined: false }] })));
    expect(shown!.$('.call-invited')!.textContent).toContain('Llamando…');
    await act(async () => vi.advanceTimersByTime(44_000));
    expect(shown!.$('.call-invited')!.textContent).toContain('Llamando…');
    await act(async () => vi.advanceTimersByTime(1_000));
    expect(shown!.$('.call-invited')!.textContent).toContain('No contestó');
    await shown!.press(button('Volver a llamar'));
    expect(invite).toHaveBeenCalledWith('k1', ['u3']);
  });
});

describe('the dock', () => {
  it.each([
    ['at 1400 px a far-right position stays', 1400, { left: '1012px', top: '300px' }],
    ['at 1000 px it is brought back 8 px inside', 1000, { left: '612px', top: '300px' }],
    ['at 860 px it is not applied', 860, { left: '', top: '' }],
  ])('%s', async (_name, width, style) => {
    await viewport(1400);
    localStorage.setItem(DOCK_POS_KEY, JSON.stringify({ x: 1012, y: 300 }));
    await open(live(call()));
    await viewport(width);
    expect({ left: dock().style.left, top: dock().style.top }).toEqual(style);
  });

  it('ignores an unreadable saved position', async () => {
    await viewport(1400);
    localStorage.setItem(DOCK_POS_KEY, '{"x":"a","y":3}');
    await open(live(call()));
    expect(dock().style.left).toBe('');
  });

  it('moves only after 4 px, saves where it was dropped, and a double click forgets it', async () => {
    await viewport(1400);
    await open(live(call()));
    await pointer('pointerdown', 500, 500);
    await pointer('pointermove', 503, 500);
    await pointer('pointerup', 503, 500);
    expect(dock().style.left).toBe('');
    expect(localStorage.getItem(DOCK_POS_KEY)).toBeNull();
    await pointer('pointerdown', 500, 500);
    await pointer('pointermove', 400, 450);
    expect(dock().style.left).not.toBe('');
    await pointer('pointerup', 400, 450);
    expect(localStorage.getItem(DOCK_POS_KEY)).not.toBeNull();
    await act(async () => shown!.$('.call-head')!.dispatchEvent(new MouseEvent('dblclick', { bubbles: true })));
    expect(localStorage.getItem(DOCK_POS_KEY)).toBeNull();
    expect(dock().style.left).toBe('');
  });

  it('in full screen holds the toasts and leaves on Escape, but not on an Escape from the call chat', async () => {
    await open(live(call()));
    await shown!.press(button('Pantalla completa'));
    expect(dock().classList.contains('is-full')).toBe(true);
    await act(async () => void showToast('Hola'));
    expect(dock().textContent).toContain('Hola');
    const inChat = document.createElement('div');
    inChat.className = 'call-chat';
    dock().append(inChat);
    await act(async () => inChat.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true })));
    expect(dock().classList.contains('is-full')).toBe(true);
    await act(async () => window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' })));
    expect(dock().classList.contains('is-full')).toBe(false);
  });

  it('is gone once the call is', async () => {
    await open(live(call()));
    await act(async () => publishCall(null));
    expect(shown!.$('.call-dock')).toBeNull();
  });
});
