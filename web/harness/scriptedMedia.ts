// A media session for the browser tests: everything local is the browser's own (device lists, the
// microphone track, the camera tile, the screen share), and what a media service would report is
// played by the test through `mediaScript`.
import type { MediaDevice, MediaObserver, MediaSession, MediaTile, VolumeListener } from '../src/calls/mediaSession';

const LOCAL_TILE = 1;

async function devicesOf(kind: MediaDeviceKind): Promise<MediaDevice[]> {
  return (await navigator.mediaDevices.enumerateDevices()).filter((d) => d.kind === kind).map((d) => ({ deviceId: d.deviceId, label: d.label }));
}

const stopAll = (stream: MediaStream | null) => stream?.getTracks().forEach((t) => t.stop());

export class ScriptedSession implements MediaSession {
  observer: MediaObserver | null = null;
  volume = new Map<string, VolumeListener>();
  audio: MediaStream | null = null;
  video: MediaStream | null = null;
  screen: MediaStream | null = null;
  audioElement: HTMLAudioElement | null = null;
  localTileShown = false;
  elements = new Map<number, HTMLVideoElement>();

  constructor(readonly meeting: unknown, readonly attendee: unknown) {}

  observe(observer: MediaObserver): void {
    this.observer = observer;
  }
  listAudioInputs = () => devicesOf('audioinput');
  listAudioOutputs = () => devicesOf('audiooutput');
  listVideoInputs = () => devicesOf('videoinput');
  async startAudioInput(deviceId: string): Promise<void> {
    const next = await navigator.mediaDevices.getUserMedia({ audio: deviceId === 'default' ? true : { deviceId: { exact: deviceId } } });
    stopAll(this.audio);
    this.audio = next;
  }
  async stopAudioInput(): Promise<void> {
    stopAll(this.audio);
    this.audio = null;
  }
  async chooseAudioOutput(deviceId: string): Promise<void> {
    await (this.audioElement as HTMLAudioElement & { setSinkId(id: string): Promise<void> })?.setSinkId(deviceId);
  }
  async bindAudioElement(element: HTMLAudioElement): Promise<void> {
    this.audioElement = element;
  }
  subscribeVolume(attendeeId: string, listener: VolumeListener): void {
    this.volume.set(attendeeId, listener);
  }
  unsubscribeVolume(attendeeId: string): void {
    this.volume.delete(attendeeId);
  }
  subscribeTranscripts = () => false;
  start(): void {}
  stop(): void {
    this.observer?.stopped();
  }
  async startVideoInput(deviceId: string): Promise<void> {
    stopAll(this.video);
    this.video = await navigator.mediaDevices.getUserMedia({ video: { deviceId: { exact: deviceId } } });
  }
  async stopVideoInput(): Promise<void> {
    stopAll(this.video);
    this.video = null;
  }
  startLocalVideoTile(): void {
    this.localTileShown = true;
    this.tile({ tileId: LOCAL_TILE, localTile: true, isContent: false, boundAttendeeId: null, boundExternalUserId: null, active: true });
  }
  stopLocalVideoTile(): void {
    if (!this.localTileShown) return;
    this.localTileShown = false;
    this.elements.delete(LOCAL_TILE);
    this.observer?.tileRemoved(LOCAL_TILE);
  }
  async startScreenShare(framesPerSecond: number): Promise<void> {
    this.screen = await navigator.mediaDevices.getDisplayMedia({ video: { frameRate: framesPerSecond } });
    this.observer?.contentShare(true);
  }
  stopScreenShare(): void {
    if (!this.screen) return;
    stopAll(this.screen);
    this.screen = null;
    this.observer?.contentShare(false);
  }
  bindVideoElement(tileId: number, element: HTMLVideoElement): void {
    this.elements.set(tileId, element);
    if (tileId === LOCAL_TILE && this.video) {
      element.srcObject = this.video;
      void element.play().catch(() => undefined);
    }
  }
  mute(): void {
    if (this.audio) for (const track of this.audio.getAudioTracks()) track.enabled = false;
    this.observer?.localMute(true);
  }
  unmute(): void {
    if (this.audio) for (const track of this.audio.getAudioTracks()) track.enabled = true;
    this.observer?.localMute(false);
  }
  tile(tile: MediaTile): void {
    this.observer?.tileUpdated(tile);
  }
  /** Every track this session holds, to check that an ended call leaves none running. */
  liveTracks(): number {
    return [this.audio, this.video, this.screen].flatMap((s) => s?.getTracks() ?? []).filter((t) => t.readyState === 'live').length;
  }
}

/** The sessions opened so far, the newest last. */
export const mediaScript = {
  sessions: [] as ScriptedSession[],
  get last(): ScriptedSession | undefined {
    return this.sessions[this.sessions.length - 1];
  },
  open: async (meeting: unknown, attendee: unknown): Promise<MediaSession> => {
    const session = new ScriptedSession(meeting, attendee);
    mediaScript.sessions.push(session);
    return session;
  },
};
