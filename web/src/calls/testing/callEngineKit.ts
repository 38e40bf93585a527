// The frame of the call engine's unit tests. Each test file mocks `./chimeSession` with `openFakeSession`
// itself (a module mock holds only for the file that declares it); this module then hands every test a
// fresh engine over spied store members, a microphone that answers, and the engine hung up afterwards.
import { afterEach, beforeEach, vi } from 'vitest';
import type { Call } from '../../core/entities';
import type { JoinAnswer } from '../../core/store/callRequests';
import type { LiveCall } from '../liveCallState';
import type { MediaDevice, MediaObserver, MediaSession, VolumeListener } from '../mediaSession';

/** A media session whose reports the test plays; it records what the engine asked of it. */
export class FakeSession implements MediaSession {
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

/** The sessions the engine opened in this test, and a step run on each before the engine uses it. */
export const media = { sessions: [] as FakeSession[], prepare: null as ((s: FakeSession) => void) | null };

/** Stands in for `openChimeSession`. */
export function openFakeSession(meeting: unknown, attendee: unknown): FakeSession {
  const session = new FakeSession(meeting, attendee);
  media.prepare?.(session);
  media.sessions.push(session);
  return session;
}

export const sessions = () => media.sessions;
export const lastSession = () => media.sessions[media.sessions.length - 1];

export const call = (id: string, conversationId: string, fields: Partial<Call> = {}): Call => ({ id, conversationId, kind: 'video', ...fields });
export const joinOf = (record: Call, attendeeId = `att-${record.id}`): JoinAnswer => ({
  call: record,
  meeting: { Meeting: { MeetingId: `m-${record.id}` } },
  attendee: { Attendee: { AttendeeId: attendeeId, ExternalUserId: 'u1#web' } },
});
export const failure = (name: string, message = '') => Object.assign(new Error(message), { name });
export const apiFailure = (code: string, status = 409) => Object.assign(new Error(code), { code, status });

/** Every state the engine published since `load` (or since the test emptied it). */
export const seen: (LiveCall | null)[] = [];
export const phases = () => seen.map((s) => s?.phase ?? null);
export const flush = () => vi.advanceTimersByTimeAsync(0);

/** The page's `getUserMedia` of the running test. */
export const devices = { getUserMedia: vi.fn() };
/** The engine of the running test, hung up afterwards so that no listener outlives its test. */
let running: { hangUp: () => Promise<void> } | null = null;

export async function load() {
  vi.resetModules();
  const engine = await import('../callEngine');
  const { clientStore } = await import('../../core/store/clientStore');
  const store = {
    startCall: vi.spyOn(clientStore, 'startCall').mockImplementation(async (conv) => joinOf(call(`k-${conv}`, conv))),
    joinCall: vi.spyOn(clientStore, 'joinCall').mockImplementation(async (id) => joinOf(call(id, 'c1'))),
    enterRoom: vi.spyOn(clientStore, 'enterRoom').mockImplementation(async (id) => joinOf(call(`k-${id}`, `room:${id}`))),
    leaveCall: vi.spyOn(clientStore, 'leaveCall').mockImplementation(async (id) => call(id, 'c1', { endedAt: 'now' })),
    callHeartbeat: vi.spyOn(clientStore, 'callHeartbeat').mockResolvedValue({ ok: true }),
    setCallTranscription: vi.spyOn(clientStore, 'setCallTranscription'),
  };
  engine.subscribeCall((state) => seen.push(state));
  seen.length = 0;
  running = engine;
  return { engine, clientStore, store };
}

export type EngineTest = Awaited<ReturnType<typeof load>>;

/** Registers the fake timers, the media devices and the clean-up around each test of the calling file. */
export function callEngineTests(): void {
  beforeEach(() => {
    vi.useFakeTimers();
    media.sessions.length = 0;
    media.prepare = null;
    devices.getUserMedia = vi.fn(async () => ({ getTracks: () => [{ stop: vi.fn() }] }));
    Object.defineProperty(navigator, 'mediaDevices', { value: { getUserMedia: devices.getUserMedia }, configurable: true });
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
}
