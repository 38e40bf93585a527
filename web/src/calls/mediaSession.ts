// All the call engine asks of the media service goes through this one seam. The real session wraps
// the Amazon Chime SDK and is loaded on the first connect, so pages that never call never fetch it.

export interface MediaDevice {
  deviceId: string;
  label: string;
}

/** A video tile as the session reports it. */
export interface MediaTile {
  tileId: number | null;
  localTile: boolean;
  /** A shared screen rather than a camera. */
  isContent: boolean;
  boundAttendeeId: string | null;
  boundExternalUserId: string | null;
  active: boolean;
}

/** What the session reports; the engine sets every member before it starts the session. */
export interface MediaObserver {
  started(): void;
  stopped(): void;
  tileUpdated(tile: MediaTile): void;
  tileRemoved(tileId: number): void;
  contentShare(sharing: boolean): void;
  localMute(muted: boolean): void;
  presence(attendeeId: string, present: boolean, externalUserId: string | null): void;
  /** Attendee ids ranked by the session's active-speaker policy. */
  activeSpeakers(attendeeIds: string[]): void;
}

/** Muted is null when the report says nothing about it. */
export type VolumeListener = (muted: boolean | null) => void;

export interface MediaSession {
  observe(observer: MediaObserver): void;
  listAudioInputs(): Promise<MediaDevice[]>;
  listAudioOutputs(): Promise<MediaDevice[]>;
  listVideoInputs(): Promise<MediaDevice[]>;
  startAudioInput(deviceId: string): Promise<void>;
  stopAudioInput(): Promise<void>;
  chooseAudioOutput(deviceId: string): Promise<void>;
  bindAudioElement(element: HTMLAudioElement): Promise<void>;
  subscribeVolume(attendeeId: string, listener: VolumeListener): void;
  unsubscribeVolume(attendeeId: string): void;
  /** Subscribes to live transcription when the session offers it; says whether it did. */
  subscribeTranscripts(listener: (event: unknown) => void): boolean;
  start(): void;
  stop(): void;
  startVideoInput(deviceId: string): Promise<void>;
  stopVideoInput(): Promise<void>;
  startLocalVideoTile(): void;
  stopLocalVideoTile(): void;
  /** Shares the screen, asking the user which one. */
  startScreenShare(framesPerSecond: number): Promise<void>;
  stopScreenShare(): void;
  bindVideoElement(tileId: number, element: HTMLVideoElement): void;
  mute(): void;
  unmute(): void;
}

export type MediaSessionOpener = (meeting: unknown, attendee: unknown) => Promise<MediaSession>;

let opener: MediaSessionOpener = async (meeting, attendee) => {
  const { openChimeSession } = await import('./chimeSession');
  return openChimeSession(meeting, attendee);
};

/** Opens a session for the meeting and attendee of a join answer, loading the SDK on first use. */
export function openMediaSession(meeting: unknown, attendee: unknown): Promise<MediaSession> {
  return opener(meeting, attendee);
}

/**
 * Puts another kind of session behind the seam. No media service is reachable from the browser
 * tests' harness, which plays one with a scripted session.
 */
export function replaceMediaSessions(next: MediaSessionOpener): void {
  opener = next;
}
