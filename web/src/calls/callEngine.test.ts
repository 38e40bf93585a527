import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { ApiError } from '../core/apiError';
import type { Call } from '../core/entities';
import type { JoinAnswer } from '../core/store/callRequests';
import { fakeService } from '../core/testing/fakeService';
import { errorText, setLanguage, translate } from '../frame/i18n';
import type { LiveCall } from './liveCallState';
import type { MediaDevice, MediaObserver, MediaSession, MediaTile, VolumeListener } from './mediaSession';

/** A media session whose reports the test plays; it records what the engine asked of it. */
class FakeSession implements MediaSession {
  observer: MediaObserver | null = null;
  asked: string[] = [];
  volume = new Map<string, VolumeListener>();
  audioInputs: MediaDevice[] = [{ deviceId: 'mic-1', label: 'Mic 1' }, { deviceId: 'mic-2', label: '' }];
  videoInputs: MediaDevice[] = [{ deviceId: 'cam-1', label: 'Cam' }];
  fail: Partial<Record<string, unknown>> = {};
  constructor(readonly meeting: unknown, readonly attendee: unknown) {}
  private did(name: string, arg?: unknown) {
    this.asked.push(arg === undefined ? name : `${name} ${String(arg)}`);
    if (name in this.fail) throw this.fail[name];
  }
  observe(observer: MediaObserver) {
    this.observer = observer;
  }
  listAudioInputs = async () => (this.did('listAudioInputs'), this.audioInputs);
  listAudioOutputs = async () => (this.did('listAudioOutputs'), [{ deviceId: 'spk-1', label: 'Speaker' }]);
  listVideoInputs = async () => (this.did('listVideoInputs'), this.videoInputs);
  startAudioInput = async (id: string) => this.did('startAudioInput', id);
  stopAudioInput = async () => this.did('stopAudioInput');
  chooseAudioOutput = async (id: string) => this.did('chooseAudioOutput', id);
  bindAudioElement = async () => this.did('bindAudioElement');
  subscribeVolume(attendeeId: string, listener: VolumeListener) {
    this.volume.set(attendeeId, listener);
  }
  unsubscribeVolume(attendeeId: string) {
    this.volume.delete(attendeeId);
  }
  subscribeTranscripts = () => true;
  start = () => this.did('start');
  stop = () => this.did('stop');
  startVideoInput = async (id: string) => this.did('startVideoInput', id);
  stopVideoInput = async () => this.did('stopVideoInput');
  startLocalVideoTile = () => this.did('startLocalVideoTile');
  stopLocalVideoTile = () => this.did('stopLocalVideoTile');
  startScreenShare = async (fps: number) => this.did('startScreenShare', fps);
  stopScreenShare = () => this.did('stopScreenShare');
  bindVideoElement = (tileId: number) => this.did('bindVideoElement', tileId);
  mute = () => this.did('mute');
  unmute = () => this.did('unmute');
}

const media = vi.hoisted(() => ({ sessions: [] as unknown[], prepare: null as ((s: unknown) => void) | null }));
vi.mock('./chimeSession', () => ({
  openChimeSession: (meeting: unknown, attendee: unknown) => {
    const session = new FakeSession(meeting, attendee);
    media.prepare?.(session);
    media.sessions.push(session);
    return session;
  },
}));

const sessions = () => media.sessions as FakeSession[];
const lastSession = () => sessions()[sessions().length - 1];

const call = (id: string, conversationId: string, fields: Partial<Call> = {}): Call => ({ id, conversationId, kind: 'video', ...fields });
const joinOf = (record: Call, attendeeId = `att-${record.id}`): JoinAnswer => ({
  call: record,
  meeting: { Meeting: { MeetingId: `m-${record.id}` } },
  attendee: { Attendee: { AttendeeId: attendeeId, ExternalUserId: 'u1#web' } },
});
const failure = (name: string, message = '') => Object.assign(new Error(message), { name });
const apiFailure = (code: string, status = 409) => Object.assign(new Error(code), { code, status });

let getUserMedia: ReturnType<typeof vi.fn>;
let seen: (LiveCall | null)[];
/** The engine of the running test, hung up afterwards so that no listener outlives its test. */
let running: { hangUp: () => Promise<void> } | null = null;

async function load() {
  vi.resetModules();
  const engine = await import('./callEngine');
  const { clientStore } = await import('../core/store/clientStore');
  const store = {
    startCall: vi.spyOn(clientStore, 'startCall').mockImplementation(async (conv) => joinOf(call(`k-${conv}`, conv))),
    joinCall: vi.spyOn(clientStore, 'joinCall').mockImplementation(async (id) => joinOf(call(id, 'c1'))),
    enterRoom: vi.spyOn(clientStore, 'enterRoom').mockImplementation(async (id) => joinOf(call(`k-${id}`, `room:${id}`))),
    leaveCall: vi.spyOn(clientStore, 'leaveCall').mockImplementation(async (id) => call(id, 'c1', { endedAt: 'now' })),
    callHeartbeat: vi.spyOn(clientStore, 'callHeartbeat').mockResolvedValue({ ok: true }),
    setCallTranscription: vi.spyOn(clientStore, 'setCallTranscription'),
  };
  seen = [];
  engine.subscribeCall((state) => seen.push(state));
  seen.length = 0;
  running = engine;
  return { engine, clientStore, store };
}

const phases = () => seen.map((s) => s?.phase ?? null);
const flush = () => vi.advanceTimersByTimeAsync(0);

beforeEach(() => {
  vi.useFakeTimers();
  media.sessions.length = 0;
  media.prepare = null;
  getUserMedia = vi.fn(async () => ({ getTracks: () => [{ stop: vi.fn() }] }));
  Object.defineProperty(navigator, 'mediaDevices', { value: { getUserMedia }, configurable: true });
  vi.stubGlobal('RTCPeerConnection', class {});
  vi.spyOn(console, 'warn').mockImplementation(() => undefined);
});
afterEach(async () => {
  await running?.hangUp();
  running = null;
  vi.useRealTimers();
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

describe('the lifecycle of a call', () => {
  it('connects, goes live on the session start and ends once', async () => {
    const { engine, store } = await load();
    await engine.startCall('c1', 'video');
    expect(store.startCall).toHaveBeenCalledWith('c1', 'video');
    expect(engine.currentCall()).toMatchObject({ phase: 'connecting', camera: true, audioInput: 'mic-1', guest: false });
    expect(lastSession().meeting).toEqual({ Meeting: { MeetingId: 'm-k-c1' } });
    expect(lastSession().asked).toEqual([
      'listAudioInputs', 'startAudioInput mic-1', 'bindAudioElement', 'start', 'listVideoInputs', 'startVideoInput cam-1', 'startLocalVideoTile',
    ]);
    lastSession().observer!.started();
    expect(engine.currentCall()?.phase).toBe('live');
    lastSession().observer!.tileUpdated({ tileId: 1, localTile: true, isContent: false, boundAttendeeId: 'att-k-c1', boundExternalUserId: 'u1#web', active: true });
    seen.length = 0;
    await engine.hangUp();
    expect(phases()).toEqual(['ended', null]);
    expect(seen[0]).toMatchObject({ tiles: [], screens: [], sharing: false });
    expect(lastSession().asked).toEqual(expect.arrayContaining(['stopLocalVideoTile', 'stopVideoInput', 'stopAudioInput', 'stop']));
    expect(store.leaveCall).toHaveBeenCalledWith('k-c1', false);
    lastSession().observer!.stopped();
    expect(phases()).toEqual(['ended', null]);
  });

  it.each<[string, (t: Awaited<ReturnType<typeof load>>, session: FakeSession) => Promise<unknown> | void, boolean]>([
    ['a heartbeat that finds this device gone', async ({ store }) => {
      store.callHeartbeat.mockRejectedValue(apiFailure('not_in_call'));
      await vi.advanceTimersByTimeAsync(30_000);
    }, false],
    ['the service ending the call', ({ clientStore }) => clientStore.set({ calls: { c1: null } }), false],
    ['the session stopping on its own', (_t, session) => session.observer!.stopped(), false],
    ['hanging up', ({ engine }) => engine.hangUp(), true],
  ])('ends once on %s', async (_name, end, leaves) => {
    const t = await load();
    await t.engine.startCall('c1', 'audio');
    lastSession().observer!.started();
    seen.length = 0;
    await end(t, lastSession());
    await flush();
    expect(phases()).toEqual(['ended', null]);
    expect(t.store.leaveCall).toHaveBeenCalledTimes(leaves ? 1 : 0);
  });

  it('heartbeats every 30 s and ignores failures other than a gone device', async () => {
    const { engine, store } = await load();
    await engine.startCall('c1', 'audio');
    store.callHeartbeat.mockRejectedValueOnce(apiFailure('internal', 500));
    await vi.advanceTimersByTimeAsync(29_999);
    expect(store.callHeartbeat).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(1);
    await vi.advanceTimersByTimeAsync(30_000);
    expect(store.callHeartbeat).toHaveBeenCalledTimes(2);
    expect(engine.currentCall()?.phase).toBe('connecting');
  });

  it('ends a call the service ended while it was still connecting, and stops its session', async () => {
    const { engine, clientStore, store } = await load();
    media.prepare = () => clientStore.set({ calls: { c1: null } });
    await expect(engine.startCall('c1', 'audio')).rejects.toMatchObject({ code: 'call_connect_failed' });
    expect(phases()).toEqual(['connecting', 'ended', null]);
    expect(lastSession().asked).toEqual(['stop']);
    expect(store.leaveCall).not.toHaveBeenCalled();
  });

  it('takes a newer record of the same call from the store, never one of another call', async () => {
    const { engine, clientStore } = await load();
    await engine.startCall('c1', 'audio');
    clientStore.set({ calls: { c1: call('other', 'c1') } });
    expect(engine.currentCall()?.call.id).toBe('k-c1');
    const newer = call('k-c1', 'c1', { transcribing: true });
    clientStore.set({ calls: { c1: newer } });
    expect(engine.currentCall()?.call).toBe(newer);
  });

  it.each<[string, (s: FakeSession) => void, string]>([
    ['a throwing step', (s) => (s.fail.bindAudioElement = new Error('boom')), 'call_connect_failed'],
    ['a busy microphone', (s) => (s.fail.startAudioInput = failure('NotReadableError')), 'mic_busy'],
    ['a camera failing while it starts', (s) => (s.fail.startVideoInput = new Error('camera gone')), 'call_connect_failed'],
  ])('leaves the call before it reports %s', async (_name, prepare, code) => {
    const { engine, store } = await load();
    media.prepare = (s) => prepare(s as FakeSession);
    let leftBeforeRejection = false;
    const failed = engine.startCall('c1', 'video').catch((e: ApiError) => {
      leftBeforeRejection = store.leaveCall.mock.calls.length === 1;
      return e.code;
    });
    expect(await failed).toBe(code);
    expect(leftBeforeRejection).toBe(true);
    expect(phases().slice(-2)).toEqual(['ended', null]);
    expect(phases().filter((p) => p === 'ended')).toHaveLength(1);
    expect(lastSession().asked).toContain('stop');
  });

  it('leaves and fails when the answer names no attendee, before any media', async () => {
    const { engine, store } = await load();
    store.startCall.mockResolvedValue({ call: call('k1', 'c1'), meeting: {}, attendee: {} });
    await expect(engine.startCall('c1', 'audio')).rejects.toMatchObject({ code: 'call_connect_failed' });
    expect(store.leaveCall).toHaveBeenCalledWith('k1', false);
    expect(sessions()).toHaveLength(0);
  });

  it.each([
    ['calls_disabled', 403],
    ['call_busy', 409],
    ['internal', 503],
  ])('passes a refused start (%s) on without media', async (code, status) => {
    const { engine, store } = await load();
    store.startCall.mockRejectedValue(apiFailure(code, status));
    await expect(engine.startCall('c1', 'audio')).rejects.toMatchObject({ code });
    expect(sessions()).toHaveLength(0);
    expect(engine.currentCall()).toBeNull();
  });

  it('refuses every call at once where the web view has no WebRTC', async () => {
    const { engine, store } = await load();
    vi.stubGlobal('RTCPeerConnection', undefined);
    const service = fakeService();
    for (const attempt of [
      engine.startCall('c1', 'audio'), engine.joinCall('k1', false), engine.startRoom('r1'),
      engine.joinAsGuest('tok', 'Eva', false), engine.joinRoomAsGuest('ABC', 'Eva', false),
    ]) {
      await expect(attempt).rejects.toMatchObject({ code: 'calls_unsupported' });
    }
    expect(getUserMedia).not.toHaveBeenCalled();
    expect(store.startCall).not.toHaveBeenCalled();
    expect(service.sent).toEqual([]);
  });
});

describe('the microphone probe', () => {
  it('retries without the camera and connects audio-only when there is no camera', async () => {
    const { engine } = await load();
    getUserMedia.mockRejectedValueOnce(failure('NotFoundError'));
    media.prepare = (s) => ((s as FakeSession).videoInputs = []);
    await engine.startCall('c1', 'video');
    expect(getUserMedia.mock.calls.map(([c]) => c)).toEqual([{ audio: true, video: true }, { audio: true, video: false }]);
    expect(engine.currentCall()).toMatchObject({ camera: false, error: 'no_camera' });
    lastSession().videoInputs = [{ deviceId: 'cam-9', label: 'Late cam' }];
    await engine.toggleCamera();
    expect(engine.currentCall()).toMatchObject({ camera: true, error: null });
  });

  it.each<[string, Error, string, string]>([
    ['a refusal', failure('NotAllowedError', 'Permission denied'), 'prompt', 'mic_denied'],
    ['a refusal the browser itself allows', failure('NotAllowedError', 'Permission denied'), 'granted', 'mic_blocked_os'],
    ['a missing device', failure('NotFoundError', 'Requested device not found'), 'prompt', 'mic_missing'],
  ])('fails on %s with its code and keeps the message', async (_name, error, permission, code) => {
    const { engine, store } = await load();
    getUserMedia.mockRejectedValue(error);
    Object.defineProperty(navigator, 'permissions', { value: { query: async () => ({ state: permission }) }, configurable: true });
    await expect(engine.joinCall('k1', false)).rejects.toMatchObject({ code });
    expect(engine.lastError).toBe(error.message);
    expect(store.joinCall).not.toHaveBeenCalled();
  });

  it('fails with mic_denied where the browser has no media devices', async () => {
    const { engine } = await load();
    Object.defineProperty(navigator, 'mediaDevices', { value: undefined, configurable: true });
    await expect(engine.startCall('c1', 'audio')).rejects.toMatchObject({ code: 'mic_denied' });
  });
});

describe('what the user reads of a failure', () => {
  type Engine = Awaited<ReturnType<typeof load>>['engine'];
  const refuse = (name: string, message: string, permission = 'prompt') => (engine: Engine) => {
    getUserMedia.mockRejectedValue(failure(name, message));
    Object.defineProperty(navigator, 'permissions', { value: { query: async () => ({ state: permission }) }, configurable: true });
    return engine.joinCall('k1', false);
  };
  it.each<[string, (engine: Engine, store: Awaited<ReturnType<typeof load>>['store']) => Promise<unknown>, string, string]>([
    ['a refused microphone', refuse('NotAllowedError', 'Permission denied'), 'El navegador no dio permiso al micrófono. Actívalo en el candado de la barra de direcciones.', 'The browser blocked the microphone. Allow it from the lock icon in the address bar.'],
    ['a missing microphone', refuse('NotFoundError', 'Requested device not found'), 'No encontré un micrófono. Conecta uno (o unos audífonos con micrófono) e intenta de nuevo.', 'No microphone found. Plug one in (or headphones with a mic) and try again.'],
    ['a busy microphone', refuse('NotReadableError', 'Could not start audio source'), 'Otra aplicación está usando el micrófono o la cámara (Teams, Zoom, Meet…). Ciérrala e intenta de nuevo.', 'Another app is using the microphone or camera (Teams, Zoom, Meet…). Close it and try again.'],
    ['a microphone the system blocks', refuse('NotAllowedError', 'Permission denied', 'granted'), 'err.mic_blocked_os', 'err.mic_blocked_os'],
    ['a join answer without attendee', (engine, store) => {
      store.startCall.mockResolvedValue({ call: call('k1', 'c1'), meeting: {}, attendee: {} });
      return engine.startCall('c1', 'audio');
    }, 'No se pudo conectar la llamada. Intenta de nuevo.', 'The call could not connect. Try again.'],
    ['a failed screen share', async (engine) => {
      await engine.startCall('c1', 'audio');
      lastSession().fail.startScreenShare = failure('NotReadableError', 'Could not start video source');
      return engine.startScreenShare();
    }, 'No se pudo compartir la pantalla. Revisa el permiso de grabación de pantalla del sistema.', 'Could not share the screen. Check the system screen recording permission.'],
    ['no WebRTC', (engine) => {
      vi.stubGlobal('RTCPeerConnection', undefined);
      return engine.startCall('c1', 'audio');
    }, 'err.calls_unsupported', 'err.calls_unsupported'],
  ])('shows the dictionary text of %s in Spanish and in English', async (_name, fail, es, en) => {
    const { engine, store } = await load();
    const error = await fail(engine, store).then(() => null, (e: unknown) => e);
    for (const [language, text] of [['es', es], ['en', en]] as const) {
      setLanguage(language);
      expect(errorText(error)).toBe(text.startsWith('err.') ? translate(text) : text);
    }
    setLanguage('es');
  });
});

describe('replacing a call', () => {
  it('starts a conversation call once however often it is asked', async () => {
    const { engine, store } = await load();
    await Promise.all([engine.startCall('c1', 'audio'), engine.startCall('c1', 'audio')]);
    await engine.startCall('c1', 'video');
    expect(store.startCall).toHaveBeenCalledTimes(1);
  });

  it('leaves the call of another conversation before it starts the new one', async () => {
    const { engine, store } = await load();
    await engine.startCall('c1', 'audio');
    const order: string[] = [];
    store.leaveCall.mockImplementation(async (id) => (order.push(`leave ${id}`), call(id, 'c1')));
    store.startCall.mockImplementation(async (conv) => (order.push(`start ${conv}`), joinOf(call(`k-${conv}`, conv))));
    await engine.startCall('c2', 'audio');
    expect(order).toEqual(['leave k-c1', 'start c2']);
    expect(engine.currentCall()?.call.id).toBe('k-c2');
  });

  it('lets neither a room nor a guest join replace a live call', async () => {
    const { engine, store } = await load();
    const service = fakeService();
    await engine.startCall('c1', 'audio');
    await engine.startRoom('r1');
    await engine.joinAsGuest('tok', 'Eva', false);
    await engine.joinRoomAsGuest('ABC', 'Eva', false);
    expect(store.enterRoom).not.toHaveBeenCalled();
    expect(service.sent).toEqual([]);
    expect(engine.currentCall()?.call.id).toBe('k-c1');
  });

  it('drops the other device only once this page is live, and never when joining fails', async () => {
    const { engine, store } = await load();
    await engine.passHere('k1', 'phone', true);
    expect(store.leaveCall).not.toHaveBeenCalled();
    lastSession().observer!.started();
    lastSession().observer!.started();
    expect(store.leaveCall).toHaveBeenCalledTimes(1);
    expect(store.leaveCall).toHaveBeenCalledWith('k1', false, 'phone');
    await engine.hangUp();
    store.leaveCall.mockClear();
    store.joinCall.mockRejectedValueOnce(apiFailure('call_ended'));
    await expect(engine.passHere('k2', 'phone')).rejects.toMatchObject({ code: 'call_ended' });
    await engine.joinCall('k2', false);
    lastSession().observer!.started();
    expect(store.leaveCall).not.toHaveBeenCalled();
  });
});

describe('people, tiles and devices', () => {
  const tile = (fields: Partial<MediaTile>): MediaTile => ({
    tileId: 1, localTile: false, isContent: false, boundAttendeeId: 'a', boundExternalUserId: null, active: true, ...fields,
  });

  it('lists remote screens apart from cameras and never my own share', async () => {
    const { engine } = await load();
    await engine.startCall('c1', 'video');
    const report = lastSession().observer!;
    report.tileUpdated(tile({ tileId: null }));
    report.tileUpdated(tile({ tileId: 1, localTile: true, boundAttendeeId: 'att-k-c1', boundExternalUserId: 'u1#web' }));
    report.tileUpdated(tile({ tileId: 2, boundAttendeeId: 'b', boundExternalUserId: 'u2#x', active: false }));
    report.tileUpdated(tile({ tileId: 2, boundAttendeeId: 'b', boundExternalUserId: 'u2#x' }));
    report.tileUpdated(tile({ tileId: 3, isContent: true, boundAttendeeId: 'att-k-c1#content' }));
    report.tileUpdated(tile({ tileId: 4, isContent: true, boundAttendeeId: 'c#content', boundExternalUserId: 'guest:g1#content' }));
    expect(engine.currentCall()).toMatchObject({
      tiles: [{ tileId: 1, local: true, userId: 'u1', active: true }, { tileId: 2, local: false, userId: 'u2', active: true }],
      screens: [{ tileId: 4, local: false, userId: 'guest:g1', active: true }],
    });
    report.tileRemoved(2);
    report.tileRemoved(4);
    expect(engine.currentCall()).toMatchObject({ tiles: [{ tileId: 1 }], screens: [] });
    await engine.toggleCamera();
    expect(engine.currentCall()).toMatchObject({ camera: false, tiles: [] });
  });

  it('counts a person as muted when every device of theirs is, and ranks speakers', async () => {
    const { engine } = await load();
    await engine.startCall('c1', 'audio');
    const session = lastSession();
    session.observer!.presence('a1', true, 'u2#phone');
    session.observer!.presence('a2', true, 'u2#web');
    session.observer!.presence('a3', true, 'guest:g1#x');
    session.volume.get('a1')!(true);
    session.volume.get('a3')!(true);
    session.volume.get('a2')!(null);
    expect(engine.currentCall()?.mutedUsers).toEqual(['guest:g1']);
    session.volume.get('a2')!(true);
    expect(engine.currentCall()?.mutedUsers.sort()).toEqual(['guest:g1', 'u2']);
    session.observer!.activeSpeakers(['a3', 'a2', 'unknown', 'a1']);
    expect(engine.currentCall()?.speaking).toEqual(['guest:g1', 'u2']);
    session.observer!.presence('a3', false, null);
    expect(session.volume.has('a3')).toBe(false);
    expect(engine.currentCall()?.mutedUsers).toEqual(['u2']);
    session.observer!.activeSpeakers(['a3', 'a1']);
    expect(engine.currentCall()?.speaking).toEqual(['u2']);
  });

  it('follows the reported mute, chooses devices and labels them', async () => {
    const { engine } = await load();
    expect(await engine.listAudioOutputs()).toEqual([]);
    await engine.startCall('c1', 'audio');
    const session = lastSession();
    engine.toggleMute();
    expect(engine.currentCall()?.muted).toBe(false);
    session.observer!.localMute(true);
    engine.toggleMute();
    expect(session.asked.filter((a) => a === 'mute' || a === 'unmute')).toEqual(['mute', 'unmute']);
    expect(engine.currentCall()?.muted).toBe(true);
    expect(await engine.listAudioInputs()).toEqual([{ deviceId: 'mic-1', label: 'Mic 1' }, { deviceId: 'mic-2', label: 'mic-2' }]);
    session.fail.listAudioInputs = new Error('gone');
    expect(await engine.listAudioInputs()).toEqual([]);
    await engine.chooseAudioInput('mic-2');
    await engine.chooseAudioOutput('spk-1');
    expect(engine.currentCall()).toMatchObject({ audioInput: 'mic-2', audioOutput: 'spk-1' });
    expect(session.asked).toEqual(expect.arrayContaining(['startAudioInput mic-2', 'chooseAudioOutput spk-1']));
  });

  it('shares the screen at 15 fps, stays quiet when the user cancels and reports other failures', async () => {
    const { engine } = await load();
    await engine.startCall('c1', 'audio');
    const session = lastSession();
    session.fail.startScreenShare = failure('NotAllowedError');
    await engine.startScreenShare();
    session.fail.startScreenShare = failure('NotReadableError');
    await expect(engine.startScreenShare()).rejects.toMatchObject({ code: 'screen_share_failed' });
    delete session.fail.startScreenShare;
    await engine.startScreenShare();
    expect(engine.currentCall()?.sharing).toBe(true);
    expect(session.asked.filter((a) => a.startsWith('startScreenShare'))).toEqual(Array(3).fill('startScreenShare 15'));
    engine.stopScreenShare();
    expect(engine.currentCall()?.sharing).toBe(false);
  });
});

describe('guests', () => {
  const guestCall = { callId: 'k9', kind: 'audio', startedAt: '2026-03-01T09:00:00Z', active: true, activeUserIds: ['u1'], transcribing: false, names: { u1: 'Ana' }, guests: [] };
  const joinAnswer = {
    guestId: 'g1', secret: 's'.repeat(24), call: guestCall,
    meeting: { Meeting: { MeetingId: 'm9' } }, attendee: { Attendee: { AttendeeId: 'att-g1', ExternalUserId: 'guest:g1#x' } },
  };

  async function asGuest(heartbeat: () => { status?: number; body?: unknown }) {
    const t = await load();
    const service = fakeService({
      'POST /call-links/tok%2F1/join': () => ({ body: joinAnswer }),
      'POST /call-guests/g1/heartbeat': heartbeat,
      'POST /call-guests/g1/leave': () => ({ body: { ok: true } }),
    });
    await t.engine.joinAsGuest('tok/1', 'Eva', false);
    return { ...t, service };
  }

  it('joins with a plain request and keeps the call record of the answer', async () => {
    const { engine, service, store } = await asGuest(() => ({ body: guestCall }));
    const [join] = service.sent;
    expect(join).toMatchObject({ path: '/call-links/tok%2F1/join', body: { name: 'Eva' }, headers: { 'x-brondix-client': 'web', 'content-type': 'application/json' } });
    expect(join.headers).not.toHaveProperty('authorization');
    expect(engine.currentCall()).toMatchObject({ guest: true, call: { id: 'k9', conversationId: '', startedAt: '2026-03-01T09:00:00Z' } });
    expect(engine.myGuestId()).toBe('guest:g1');
    expect(store.startCall).not.toHaveBeenCalled();
  });

  it('heartbeats every 15 s and takes the fresh names of an active call', async () => {
    const { engine, service } = await asGuest(() => ({ body: { ...guestCall, names: { u1: 'Ana', u2: 'Bruno' } } }));
    await vi.advanceTimersByTimeAsync(15_000);
    expect(service.to('POST', '/call-guests/g1/heartbeat')).toEqual([expect.objectContaining({ body: { secret: joinAnswer.secret } })]);
    expect(engine.currentCall()?.call.names).toEqual({ u1: 'Ana', u2: 'Bruno' });
  });

  it.each<[string, { status?: number; body?: unknown }]>([
    ['an inactive call', { body: { ...guestCall, active: false } }],
    ['a 404', { status: 404, body: { error: { code: 'not_found' } } }],
  ])('ends the session without a leave on %s', async (_name, answer) => {
    const { service } = await asGuest(() => answer);
    seen.length = 0;
    await vi.advanceTimersByTimeAsync(15_000);
    expect(phases()).toEqual(['ended', null]);
    expect(service.to('POST', '/call-guests/g1/leave')).toEqual([]);
  });

  it('drops a heartbeat answer that arrives after the guest left', async () => {
    let release = () => {};
    const { engine, service } = await asGuest(() => new Promise((done) => (release = () => done({ body: { ...guestCall, active: false } }))) as never);
    await vi.advanceTimersByTimeAsync(15_000);
    await engine.hangUp();
    expect(service.to('POST', '/call-guests/g1/leave')).toEqual([expect.objectContaining({ body: { secret: joinAnswer.secret } })]);
    seen.length = 0;
    release();
    await flush();
    expect(seen).toEqual([]);
  });

  it('leaves with a keepalive plain request when the page goes away', async () => {
    const { service } = await asGuest(() => ({ body: guestCall }));
    window.dispatchEvent(new Event('pagehide'));
    await flush();
    const fetch = vi.mocked(globalThis.fetch);
    const [, init] = fetch.mock.calls[fetch.mock.calls.length - 1];
    expect(init).toMatchObject({ keepalive: true, credentials: 'omit' });
    expect(service.to('POST', '/call-guests/g1/leave')).toEqual([expect.objectContaining({ body: { secret: joinAnswer.secret } })]);
  });
});

describe('page hide of a member', () => {
  it('sends a keepalive leave and stops listening once the call ends', async () => {
    const { engine, store } = await load();
    await engine.startCall('c1', 'audio');
    window.dispatchEvent(new Event('pagehide'));
    expect(store.leaveCall).toHaveBeenCalledWith('k-c1', false, undefined, true);
    await engine.hangUp();
    store.leaveCall.mockClear();
    window.dispatchEvent(new Event('pagehide'));
    expect(store.leaveCall).not.toHaveBeenCalled();
  });
});

describe('captions from the service', () => {
  it('replaces the processing placeholder of a segment by its lines, for the current call only', async () => {
    const { engine } = await load();
    await engine.startCall('c1', 'audio');
    engine.onCallTranscriptEvent({ type: 'call.processing', callId: 'k-c1', segId: 's1', userId: 'u2' });
    engine.onCallTranscriptEvent({ type: 'call.processing', callId: 'other', segId: 's2', userId: 'u2' });
    expect(engine.currentCall()?.captions).toEqual([{ resultId: 'p:s1', userId: 'u2', text: '', partial: true, processing: true }]);
    engine.onCallTranscriptEvent({
      type: 'call.transcript', callId: 'k-c1', segId: 's1', userId: 'u2',
      segments: [{ resultId: 'r1', speakerUserId: 'u3', text: 'Hola' }, { resultId: 'r2', text: 'Adiós' }],
    });
    expect(engine.currentCall()?.captions).toEqual([
      { resultId: 'r1', userId: 'u3', text: 'Hola', partial: false },
      { resultId: 'r2', userId: 'u2', text: 'Adiós', partial: false },
    ]);
  });

  it('turns transcription off only while live, takes the answered record and empties the captions', async () => {
    const { engine, store } = await load();
    await engine.startCall('c1', 'audio');
    await engine.setTranscription(true);
    expect(store.setCallTranscription).not.toHaveBeenCalled();
    lastSession().observer!.started();
    engine.onCallTranscriptEvent({ type: 'call.processing', callId: 'k-c1', segId: 's1', userId: 'u2' });
    const off = call('k-c1', 'c1', { transcribing: false });
    store.setCallTranscription.mockResolvedValue(off);
    await engine.setTranscription(false);
    expect(store.setCallTranscription).toHaveBeenCalledWith('k-c1', false, false);
    expect(engine.currentCall()).toMatchObject({ call: off, captions: [] });
  });
});
