// The page's one live call, as every call screen, the ringing dialog and the desktop bridge read it.
// It is kept apart from the engine so that reading it never loads the media code; the engine is the
// only writer. Listeners see "ended" once, then null.
import type { Call } from '../core/entities';

export type CallPhase = 'connecting' | 'live' | 'ended';

export interface VideoTileInfo {
  /** The media session's tile number. */
  tileId: number;
  local: boolean;
  /** The participant shown, or null when the tile names none. */
  userId: string | null;
  active: boolean;
}

export interface CallCaption {
  resultId: string;
  userId: string | null;
  text: string;
  partial: boolean;
  processing?: boolean;
}

export interface LiveCall {
  call: Call;
  phase: CallPhase;
  /** The local microphone is muted, as the media session reports it. */
  muted: boolean;
  camera: boolean;
  /** Camera tiles, local and remote. */
  tiles: VideoTileInfo[];
  /** Remote shared screens; this page's own share never shows here. */
  screens: VideoTileInfo[];
  sharing: boolean;
  captions: CallCaption[];
  /** Participant ids ranked as speaking. */
  speaking: string[];
  /** Participants whose every attendee is muted. */
  mutedUsers: string[];
  /** The chosen microphone; empty is the default one. */
  audioInput: string;
  /** The chosen speaker; empty is the default one. */
  audioOutput: string;
  error: null | 'no_camera';
  guest: boolean;
}

type CallListener = (state: LiveCall | null) => void;

let state: LiveCall | null = null;
const listeners = new Set<CallListener>();

export function currentCall(): LiveCall | null {
  return state;
}

/** The listener is called at once with the current state, then after every change. */
export function subscribeCall(listener: CallListener): () => void {
  listeners.add(listener);
  listener(state);
  return () => {
    listeners.delete(listener);
  };
}

export function publishCall(next: LiveCall | null): void {
  state = next;
  for (const listener of [...listeners]) listener(state);
}

/** Publishes the current state with some fields changed; nothing without a call. */
export function patchCall(change: Partial<LiveCall> | ((state: LiveCall) => Partial<LiveCall>)): void {
  if (!state) return;
  publishCall({ ...state, ...(typeof change === 'function' ? change(state) : change) });
}
