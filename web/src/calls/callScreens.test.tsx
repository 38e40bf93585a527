import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Bootstrap, Call, Conversation } from '../core/entities';
import { clientStore } from '../core/store/clientStore';
import { setLanguage } from '../frame/i18n';
import { blinkTitle } from '../frame/notices/title';
import { startRingtone, stopRingtone } from '../frame/notices/audio';
import { showToast } from '../frame/overlays';
import { settle, show, type Shown } from '../frame/testing/render';
import { ActiveCallBanner, CallButtons, InCallDot } from './ChatCallPieces';
import { IncomingCallDialog } from './IncomingCallDialog';
import { OtherDeviceCallBar } from './OtherDeviceCallBar';
import { publishCall, type LiveCall } from './liveCallState';
import { ringIncomingCall, ringingCall, stopRinging } from './ringing';

const engine = vi.hoisted(() => ({
  startCall: vi.fn(async () => undefined),
  joinCall: vi.fn(async () => undefined),
  passHere: vi.fn(async () => undefined),
}));
vi.mock('./callEngine', () => engine);
vi.mock('../frame/overlays/toasts', async (original) => ({ ...(await original<object>()), showToast: vi.fn() }));
vi.mock('../frame/notices/audio', () => ({ startRingtone: vi.fn(), stopRingtone: vi.fn() }));
vi.mock('../frame/notices/title', () => ({ blinkTitle: vi.fn() }));

const conv: Conversation = { id: 'c1', kind: 'group', name: 'Operaciones', canPost: true };
const people = [
  { id: 'me', name: 'Carla Ruiz' },
  { id: 'u2', name: 'Ana María' },
  { id: 'u3', name: 'Bruno Díaz' },
];
const data = (features: Record<string, boolean> = { calls: true }) =>
  ({ me: { id: 'me', name: 'Carla Ruiz' }, people, organizations: [], workspaces: [], conversations: [conv], waInbox: [], features }) as unknown as Bootstrap;
const call = (over: Partial<Call> = {}): Call => ({ id: 'k1', conversationId: 'c1', kind: 'audio', startedBy: 'u2', activeUserIds: ['u2', 'u3'], ...over });
const live = (c: Call): LiveCall => ({
  call: c, phase: 'live', muted: false, camera: false, tiles: [], screens: [], sharing: false, captions: [], speaking: [], mutedUsers: [], audioInput: '', audioOutput: '', error: null, guest: false,
});

let shown: Shown | null = null;
const text = () => shown!.host.textContent ?? '';
const button = (label: string) => [...shown!.host.querySelectorAll('button')].find((b) => b.textContent === label || b.getAttribute('aria-label') === label) ?? null;

beforeEach(() => {
  setLanguage('es');
  clientStore.set({ data: data(), calls: {} });
});
afterEach(() => {
  shown?.unmount();
  shown = null;
  const ringing = ringingCall();
  if (ringing) stopRinging(ringing.call.id);
  act(() => publishCall(null));
  vi.clearAllMocks();
  vi.restoreAllMocks();
  vi.useRealTimers();
  clientStore.set({ data: null, calls: {} });
});

describe('call buttons', () => {
  it.each([
    ['the calls feature is off', data({ calls: false }), conv],
    ['I cannot post', data(), { ...conv, canPost: false }],
  ])('are absent when %s, and ask for nothing', async (_name, bootstrap, c) => {
    clientStore.set({ data: bootstrap });
    const load = vi.spyOn(clientStore, 'loadCall').mockResolvedValue(null);
    shown = await show('/c/c1', <CallButtons conv={c} />);
    expect(shown.host.querySelector('button')).toBeNull();
    expect(load).not.toHaveBeenCalled();
  });

  it('load the call once when the store has no entry, and start one of the chosen kind', async () => {
    const load = vi.spyOn(clientStore, 'loadCall').mockImplementation(async () => {
      clientStore.set({ calls: { c1: null } });
      return null;
    });
    shown = await show('/c/c1', <CallButtons conv={conv} />);
    await settle();
    expect(load).toHaveBeenCalledTimes(1);
    await shown.press(button('Videollamada'));
    await settle();
    expect(engine.startCall).toHaveBeenCalledWith('c1', 'video');
  });

  it('toast the error text of a refused start', async () => {
    clientStore.set({ calls: { c1: null } });
    engine.startCall.mockRejectedValueOnce(Object.assign(new Error('x'), { code: 'calls_unsupported' }));
    shown = await show('/c/c1', <CallButtons conv={conv} />);
    await shown.press(button('Llamada de voz'));
    await settle();
    expect(showToast).toHaveBeenCalledTimes(1);
    expect(vi.mocked(showToast).mock.calls[0]![0]).not.toBe('');
  });
});

describe('banner and dot', () => {
  it('tell who is in the call and that it is transcribed, and join without camera', async () => {
    clientStore.set({ calls: { c1: call({ transcribing: true }) } });
    shown = await show('/c/c1', <><ActiveCallBanner conversationId="c1" /><InCallDot conversationId="c1" /></>);
    expect(text()).toContain('📞 Llamada en curso · Ana, Bruno · transcribiendo');
    expect(shown.$('[aria-label="En llamada"]')).not.toBeNull();
    await shown.press(button('Unirme'));
    await settle();
    expect(engine.joinCall).toHaveBeenCalledWith('k1', false);
  });

  it('show no banner where calls are off', async () => {
    clientStore.set({ data: data({ calls: false }), calls: { c1: call() } });
    shown = await show('/c/c1', <ActiveCallBanner conversationId="c1" />);
    expect(text()).toBe('');
  });

  it('hide the banner once this page is in the call, and the dot when nobody is', async () => {
    const c = call();
    clientStore.set({ calls: { c1: c } });
    shown = await show('/c/c1', <><ActiveCallBanner conversationId="c1" /><InCallDot conversationId="c1" /></>);
    await act(async () => publishCall(live(c)));
    expect(text()).not.toContain('Llamada en curso');
    await act(async () => clientStore.set({ calls: { c1: { ...c, activeUserIds: [] } } }));
    expect(shown.$('.in-call-dot')).toBeNull();
  });
});

describe('incoming call', () => {
  const ring = (c: Call) => act(async () => ringIncomingCall(c, 'Bruno', 'Operaciones'));

  it.each([
    ['audio', ['Ahora no', 'Contestar sin cámara', 'Contestar']],
    ['video', ['Ahora no', 'Contestar sin cámara', 'Contestar con cámara']],
  ] as const)('a %s call offers %j', async (kind, labels) => {
    vi.stubGlobal('RTCPeerConnection', class {});
    vi.spyOn(clientStore, 'ringingCall').mockResolvedValue({});
    shown = await show('/', <IncomingCallDialog />);
    await ring(call({ kind }));
    const dialog = shown.$('[role="alertdialog"]')!;
    expect(dialog.getAttribute('aria-label')).toBe('Llamada entrante');
    expect([...dialog.querySelectorAll('button')].map((b) => b.getAttribute('aria-label') ?? b.textContent)).toEqual(labels);
    expect(clientStore.ringingCall).toHaveBeenCalledWith('k1');
    expect(startRingtone).toHaveBeenCalled();
    expect(blinkTitle).toHaveBeenLastCalledWith(`${kind === 'video' ? '🎥' : '📞'} Bruno te está llamando`);
    await shown.press(button(labels[2]));
    await settle();
    expect(shown.$('[role="alertdialog"]')).toBeNull();
    expect(engine.joinCall).toHaveBeenCalledWith('k1', kind === 'video');
    vi.unstubAllGlobals();
  });

  it('goes 45 s after the last ringing, a second ringing restarting the wait', async () => {
    vi.useFakeTimers();
    vi.spyOn(clientStore, 'ringingCall').mockResolvedValue({});
    shown = await show('/', <IncomingCallDialog />);
    await ring(call());
    await act(async () => vi.advanceTimersByTime(30_000));
    await ring(call({ id: 'k2' }));
    await act(async () => vi.advanceTimersByTime(44_999));
    expect(shown.$('[role="alertdialog"]')).not.toBeNull();
    await act(async () => vi.advanceTimersByTime(1));
    expect(shown.$('[role="alertdialog"]')).toBeNull();
    expect(stopRingtone).toHaveBeenCalled();
    expect(blinkTitle).toHaveBeenLastCalledWith(null);
  });

  it('neither rings nor shows where calls are off', async () => {
    vi.spyOn(clientStore, 'ringingCall').mockResolvedValue({});
    clientStore.set({ data: data({ calls: false }) });
    shown = await show('/', <IncomingCallDialog />);
    await ring(call());
    expect(shown.$('[role="alertdialog"]')).toBeNull();
    expect(startRingtone).not.toHaveBeenCalled();
  });

  it('goes when the call ends before anyone answers', async () => {
    vi.spyOn(clientStore, 'ringingCall').mockResolvedValue({});
    shown = await show('/', <IncomingCallDialog />);
    await ring(call());
    await act(async () => clientStore.set({ calls: { c1: null } }));
    expect(shown.$('[role="alertdialog"]')).toBeNull();
  });

  it('"Ahora no" declines, and without WebRTC the answers give way to the reason', async () => {
    vi.stubGlobal('RTCPeerConnection', undefined);
    vi.spyOn(clientStore, 'ringingCall').mockRejectedValue(new Error('offline'));
    const decline = vi.spyOn(clientStore, 'declineCall').mockRejectedValue(new Error('offline'));
    shown = await show('/', <IncomingCallDialog />);
    await ring(call({ kind: 'video' }));
    expect(button('Contestar sin cámara')).toBeNull();
    expect(text()).toContain('Las llamadas no funcionan en esta versión de escritorio');
    await shown.press(button('Ahora no'));
    await settle();
    expect(decline).toHaveBeenCalledWith('k1');
    expect(shown.$('[role="alertdialog"]')).toBeNull();
    vi.unstubAllGlobals();
  });
});

describe('other device', () => {
  it('offers to move the call here from the PC, and hides once this page is in it', async () => {
    const c = call({ myDevices: [{ deviceKey: 'pc1', platform: 'windows', label: 'Equipo' }] });
    clientStore.set({ calls: { c1: c } });
    shown = await show('/', <OtherDeviceCallBar />);
    expect(text()).toContain('📞 En llamada en tu PC · Operaciones');
    await shown.press(button('Pasar aquí'));
    await settle();
    expect(engine.passHere).toHaveBeenCalledWith('k1', 'pc1');
    await act(async () => publishCall(live(c)));
    expect(text()).toBe('');
  });
});
