// The call engine: the page's one live call. It asks the service to start, join or enter a call, runs
// the media session, keeps the service told with heartbeats, leaves when the page goes away, and
// publishes everything as one state. This module is a chunk of its own, loaded by the call screens
// and the desktop bridge when they need it; the media SDK is loaded only on the first connect.
import { ApiError } from '../core/apiError';
import type { Call } from '../core/entities';
import { absoluteUrl } from '../core/helpers';
import type { JoinAnswer } from '../core/store/callRequests';
import { clientStore } from '../core/store/clientStore';
import {
  DEVICE_FAILURE_NAMES,
  callsSupported,
  canShareScreenIn,
  guestCallRecord,
  messageOf,
  micErrorCodeFor,
  errorName,
  mutedParticipants,
  participantOf,
  speakingParticipants,
  type GuestCallShape,
} from './callRules';
import { flushTranscriptBatch, onLiveTranscript, setTranscriptGuest, syncAudioRecorder } from './callTranscripts';
import { currentCall, patchCall, publishCall, subscribeCall, type LiveCall, type VideoTileInfo } from './liveCallState';
import { readPublicAnswer } from '../core/publicAnswer';
import { openMediaSession, type MediaDevice, type MediaSession, type MediaTile } from './mediaSession';
import { callDevices } from './callDevices';

export { currentCall, subscribeCall } from './liveCallState';
// The desktop shell's end-to-end tests find this chunk by name and give it a live call this way: its web
// view has no WebRTC to connect one.
export { publishCall } from './liveCallState';
export type { CallCaption, CallPhase, LiveCall, VideoTileInfo } from './liveCallState';
export { onCallTranscriptEvent, setTranscription } from './callTranscripts';

const GUEST_HEARTBEAT_MS = 15_000;
const MEMBER_HEARTBEAT_MS = 30_000;
const SCREEN_SHARE_FPS = 15;
const QUIET_SHARE_FAILURES = new Set(['NotAllowedError', 'AbortError']);

interface GuestCredentials {
  id: string;
  secret: string;
}

interface GuestJoinAnswer {
  guestId: string;
  secret: string;
  call: GuestCallShape;
  meeting: unknown;
  attendee: unknown;
}

/** The text of the last probe or connection failure, for diagnostics. */
export let lastError: string | null = null;

let session: MediaSession | null = null;
let audioElement: HTMLAudioElement | null = null;
let heartbeat: ReturnType<typeof setInterval> | null = null;
let stopping = false;
/** Counts ended sessions, so a connection under way notices that it was hung up meanwhile. */
let endedSessions = 0;
let guest: GuestCredentials | null = null;
let ownAttendeeId = '';
/** Moves my call away from another device once this page is connected to it. */
let passHereStep: { callId: string; run: () => void } | null = null;
let unfollowStore: (() => void) | null = null;
/** Starts and joins one after the other, so a second one sees what the first one left. */
let startQueue: Promise<unknown> = Promise.resolve();
/** Attendee id to participant id, and to its last reported mute state. */
const participants = new Map<string, string>();
const attendeeMuted = new Map<string, boolean>();

subscribeCall((state) => syncAudioRecorder(state));

/** A failure the engine makes itself: its code alone, so the user reads the dictionary's text in either language. */
function callError(code: string): ApiError {
  return new ApiError(0, code, '');
}

function inQueue(step: () => Promise<void>): Promise<void> {
  const run = startQueue.then(step, step);
  startQueue = run.catch(() => undefined);
  return run;
}

/** Debian's desktop web view has no WebRTC: calls are refused there before anything is asked. */
function assertCallsWork(): void {
  if (!callsSupported()) {
    throw callError('calls_unsupported');
  }
}

async function microphoneAllowed(): Promise<boolean> {
  try {
    const status = await navigator.permissions?.query({ name: 'microphone' as PermissionName });
    return status?.state === 'granted';
  } catch {
    return false;
  }
}

async function micErrorCode(error: unknown): Promise<string> {
  return micErrorCodeFor(error, await microphoneAllowed());
}

/** Asks for the microphone (and the camera) only to have the permission; the tracks stop at once. */
async function probeMicrophone(video: boolean): Promise<void> {
  const devices = typeof navigator === 'undefined' ? undefined : navigator.mediaDevices;
  if (!devices?.getUserMedia) throw callError('mic_denied');
  try {
    const stream = await devices.getUserMedia({ audio: true, video });
    for (const track of stream.getTracks()) track.stop();
  } catch (error) {
    if (video) return probeMicrophone(false);
    const code = await micErrorCode(error);
    lastError = messageOf(error) || code;
    throw callError(code);
  }
}

/** A plain request of a guest: no session, no cookies, only the client header. */
async function guestRequest<T>(path: string, json: unknown, keepalive = false): Promise<T> {
  const response = await fetch(absoluteUrl(`/api/v1${path}`), {
    method: 'POST',
    headers: { 'content-type': 'application/json', 'x-brondix-client': 'web' },
    body: JSON.stringify(json),
    credentials: 'omit',
    keepalive,
  });
  return readPublicAnswer<T>(response);
}

function sharedAudioElement(): HTMLAudioElement {
  if (!audioElement) {
    audioElement = document.createElement('audio');
    audioElement.autoplay = true;
  }
  return audioElement;
}

const withTile = (list: VideoTileInfo[], tile: VideoTileInfo) => [...list.filter((t) => t.tileId !== tile.tileId), tile];

function tileUpdated(tile: MediaTile): void {
  if (tile.tileId === null) return;
  const userId = tile.boundExternalUserId ? participantOf(tile.boundExternalUserId) : null;
  if (tile.isContent) {
    if (ownAttendeeId && tile.boundAttendeeId?.startsWith(ownAttendeeId)) return;
    const screen = { tileId: tile.tileId, local: false, userId, active: tile.active };
    patchCall((s) => ({ screens: withTile(s.screens, screen) }));
  } else {
    const camera = { tileId: tile.tileId, local: tile.localTile, userId, active: tile.active };
    patchCall((s) => ({ tiles: withTile(s.tiles, camera) }));
  }
}

function presenceChanged(media: MediaSession, attendeeId: string, present: boolean, externalUserId: string | null): void {
  if (present && externalUserId) {
    participants.set(attendeeId, participantOf(externalUserId));
    media.subscribeVolume(attendeeId, (muted) => {
      if (muted === null || session !== media) return;
      attendeeMuted.set(attendeeId, muted);
      patchCall({ mutedUsers: mutedParticipants(participants, attendeeMuted) });
    });
  } else if (!present) {
    participants.delete(attendeeId);
    attendeeMuted.delete(attendeeId);
    media.unsubscribeVolume(attendeeId);
    patchCall({ mutedUsers: mutedParticipants(participants, attendeeMuted) });
  }
}

/** Every report of a session is dropped once another session (or none) is the current one. */
function observeSession(media: MediaSession): void {
  const current = (report: () => void) => () => {
    if (session === media) report();
  };
  media.observe({
    started: current(() => {
      patchCall({ phase: 'live' });
      const step = passHereStep;
      if (step && step.callId === currentCall()?.call.id) {
        passHereStep = null;
        step.run();
      }
    }),
    stopped: current(() => {
      if (!stopping) endSession();
    }),
    tileUpdated: (tile) => current(() => tileUpdated(tile))(),
    tileRemoved: (tileId) =>
      current(() => patchCall((s) => ({ tiles: s.tiles.filter((t) => t.tileId !== tileId), screens: s.screens.filter((t) => t.tileId !== tileId) })))(),
    contentShare: (sharing) => current(() => patchCall({ sharing }))(),
    localMute: (muted) => current(() => patchCall({ muted }))(),
    presence: (attendeeId, present, externalUserId) => current(() => presenceChanged(media, attendeeId, present, externalUserId))(),
    activeSpeakers: (attendeeIds) => current(() => patchCall({ speaking: speakingParticipants(attendeeIds, participants) }))(),
  });
}

async function sendHeartbeat(): Promise<void> {
  const live = currentCall();
  if (!live) return;
  const credentials = guest;
  if (credentials) {
    try {
      const answer = await guestRequest<GuestCallShape>(`/call-guests/${credentials.id}/heartbeat`, { secret: credentials.secret });
      if (guest !== credentials) return;
      if (answer.active) patchCall((s) => ({ call: guestCallRecord(answer, s.call) }));
      else endSession();
    } catch (error) {
      const { code, status } = error as Partial<ApiError>;
      if (guest === credentials && (code === 'not_in_call' || status === 404)) endSession();
    }
    return;
  }
  try {
    await clientStore.callHeartbeat(live.call.id);
  } catch (error) {
    if ((error as Partial<ApiError>).code === 'not_in_call' && currentCall()?.call.id === live.call.id) endSession();
  }
}

/** The service's newer record of the call replaces ours; its end ends the session. */
function followStore(): void {
  const live = currentCall();
  if (!live || live.guest || live.phase === 'ended') return;
  const calls = clientStore.getState().calls;
  if (!(live.call.conversationId in calls)) return;
  const record = calls[live.call.conversationId];
  if (record === null) endSession();
  else if (record && record.id === live.call.id && record !== live.call) patchCall({ call: record });
}

function onPageHide(): void {
  const live = currentCall();
  if (!live) return;
  if (guest) {
    guestRequest(`/call-guests/${guest.id}/leave`, { secret: guest.secret }, true).catch(() => undefined);
  } else {
    clientStore.leaveCall(live.call.id, false, undefined, true).catch(() => undefined);
  }
}

function freshState(call: Call, video: boolean): LiveCall {
  return {
    call,
    phase: 'connecting',
    muted: false,
    camera: video,
    tiles: [],
    screens: [],
    sharing: false,
    captions: [],
    speaking: [],
    mutedUsers: [],
    audioInput: '',
    audioOutput: '',
    error: null,
    guest: guest !== null,
  };
}

const attendeeIdOf = (attendee: unknown): string => {
  const id = (attendee as { Attendee?: { AttendeeId?: unknown } } | null)?.Attendee?.AttendeeId;
  return typeof id === 'string' ? id : '';
};

/** Thrown when the session was ended while it was still connecting: nothing more to undo or tell. */
class Superseded extends Error {}

async function connectMeeting(join: JoinAnswer, video: boolean): Promise<void> {
  stopping = false;
  publishCall(freshState(join.call, video));
  ownAttendeeId = attendeeIdOf(join.attendee);
  // The service may end the call while it is still connecting here.
  unfollowStore = clientStore.subscribe(followStore);
  const mine = endedSessions;
  const stillMine = () => {
    if (endedSessions !== mine) throw new Superseded();
  };
  try {
    if (!ownAttendeeId) throw new Error('The join answer names no attendee');
    const media = await openMediaSession(join.meeting, join.attendee);
    if (endedSessions !== mine) media.stop();
    stillMine();
    session = media;
    const inputs = await media.listAudioInputs().catch((): MediaDevice[] => []);
    stillMine();
    const input = inputs[0]?.deviceId ?? 'default';
    await media.startAudioInput(input);
    stillMine();
    patchCall({ audioInput: input });
    await media.bindAudioElement(sharedAudioElement());
    stillMine();
    observeSession(media);
    media.subscribeTranscripts(onLiveTranscript);
    media.start();
    if (video) await startCamera();
    stillMine();
    heartbeat = setInterval(() => void sendHeartbeat(), guest ? GUEST_HEARTBEAT_MS : MEMBER_HEARTBEAT_MS);
    window.addEventListener('pagehide', onPageHide);
  } catch (error) {
    if (error instanceof Superseded) throw callError('call_connect_failed');
    console.warn('[call] no se pudo conectar', error);
    const code = DEVICE_FAILURE_NAMES.has(errorName(error)) ? await micErrorCode(error) : null;
    lastError = code ?? (messageOf(error) || String(error));
    await hangUp();
    throw callError(code ?? 'call_connect_failed');
  }
}

function endSession(): void {
  stopping = true;
  endedSessions += 1;
  syncAudioRecorder(null);
  if (heartbeat !== null) clearInterval(heartbeat);
  heartbeat = null;
  window.removeEventListener('pagehide', onPageHide);
  unfollowStore?.();
  unfollowStore = null;
  const media = session;
  session = null;
  guest = null;
  setTranscriptGuest(null);
  ownAttendeeId = '';
  participants.clear();
  attendeeMuted.clear();
  if (media) {
    try {
      media.stopScreenShare();
      media.stopLocalVideoTile();
    } catch {
      // A session that never shared or showed a camera has nothing to stop.
    }
    media.stopVideoInput().catch(() => undefined);
    media.stopAudioInput().catch(() => undefined);
    media.stop();
  }
  const last = currentCall();
  if (last) {
    publishCall({ ...last, phase: 'ended', tiles: [], screens: [], sharing: false });
    publishCall(null);
  }
}

const isLive = (state: LiveCall | null): state is LiveCall => state !== null && state.phase !== 'ended';

/** Starts the conversation's call, or joins it when it runs; leaves another live call first. */
export async function startCall(conversationId: string, kind: 'audio' | 'video'): Promise<void> {
  assertCallsWork();
  return inQueue(async () => {
    const live = currentCall();
    if (isLive(live) && live.call.conversationId === conversationId) return;
    const video = kind === 'video';
    await probeMicrophone(video);
    if (currentCall()) await hangUp();
    await connectMeeting(await clientStore.startCall(conversationId, kind), video);
  });
}

/** Joins a running call; leaves another live call first. */
export async function joinCall(callId: string, video: boolean): Promise<void> {
  assertCallsWork();
  return inQueue(async () => {
    const live = currentCall();
    if (isLive(live) && live.call.id === callId) return;
    await probeMicrophone(video);
    if (currentCall()) await hangUp();
    await connectMeeting(await clientStore.joinCall(callId), video);
  });
}

/** Enters a meeting room; a running call is never replaced by one. */
export async function startRoom(roomId: string, video = true): Promise<void> {
  assertCallsWork();
  return inQueue(async () => {
    if (isLive(currentCall())) return;
    await probeMicrophone(video);
    await connectMeeting(await clientStore.enterRoom(roomId), video);
  });
}

async function joinGuest(path: string, name: string, video: boolean): Promise<void> {
  assertCallsWork();
  return inQueue(async () => {
    if (isLive(currentCall())) return;
    await probeMicrophone(video);
    const answer = await guestRequest<GuestJoinAnswer>(path, { name });
    guest = { id: answer.guestId, secret: answer.secret };
    setTranscriptGuest(guest);
    await connectMeeting({ call: guestCallRecord(answer.call, null), meeting: answer.meeting, attendee: answer.attendee }, video);
  });
}

export function joinAsGuest(token: string, name: string, video: boolean): Promise<void> {
  return joinGuest(`/call-links/${encodeURIComponent(token)}/join`, name, video);
}

export function joinRoomAsGuest(code: string, name: string, video: boolean): Promise<void> {
  return joinGuest(`/rooms/${encodeURIComponent(code)}/join`, name, video);
}

/** The local guest's participant id during a guest's call. */
export function myGuestId(): string | null {
  return guest ? `guest:${guest.id}` : null;
}

/** Leaves the live call; `end` ends it for everyone. */
export async function hangUp(end = false): Promise<void> {
  const live = currentCall();
  if (!live) return;
  const credentials = guest;
  if (credentials) {
    endSession();
    await guestRequest(`/call-guests/${credentials.id}/leave`, { secret: credentials.secret }).catch(() => undefined);
    return;
  }
  await flushTranscriptBatch().catch(() => undefined);
  endSession();
  await clientStore.leaveCall(live.call.id, end).catch(() => undefined);
}

/** Moves my call from another device here; the other device is dropped only once this page is live. */
export async function passHere(callId: string, otherDeviceKey: string, video = false): Promise<void> {
  const step = {
    callId,
    run: () => {
      clientStore.leaveCall(callId, false, otherDeviceKey).catch(() => undefined);
    },
  };
  passHereStep = step;
  try {
    await joinCall(callId, video);
  } catch (error) {
    if (passHereStep === step) passHereStep = null;
    throw error;
  }
}

async function startCamera(): Promise<void> {
  const media = session;
  if (!media) return;
  const inputs = await media.listVideoInputs();
  if (inputs.length === 0) {
    patchCall({ camera: false, error: 'no_camera' });
    return;
  }
  await media.startVideoInput(inputs[0].deviceId);
  media.startLocalVideoTile();
  patchCall({ camera: true, error: null });
}

export async function toggleCamera(): Promise<void> {
  const live = currentCall();
  const media = session;
  if (!live || !media) return;
  if (!live.camera) return startCamera();
  media.stopLocalVideoTile();
  await media.stopVideoInput();
  patchCall((s) => ({ camera: false, tiles: s.tiles.filter((t) => !t.local) }));
}

/** The state follows the session's report of the mute, not this request. */
export function toggleMute(): void {
  const live = currentCall();
  if (!live || !session) return;
  if (live.muted) session.unmute();
  else session.mute();
}

export function canShareScreen(): boolean {
  return canShareScreenIn(navigator.userAgent, typeof navigator.mediaDevices?.getDisplayMedia === 'function');
}

/** A share the user cancels or refuses ends quietly. */
export async function startScreenShare(): Promise<void> {
  const live = currentCall();
  const media = session;
  if (!isLive(live) || live.sharing || !media) return;
  try {
    await media.startScreenShare(SCREEN_SHARE_FPS);
  } catch (error) {
    if (QUIET_SHARE_FAILURES.has(errorName(error))) return;
    throw callError('screen_share_failed');
  }
  if (session === media) patchCall({ sharing: true });
}

export function stopScreenShare(): void {
  if (!currentCall()?.sharing || !session) return;
  session.stopScreenShare();
  patchCall({ sharing: false });
}

// The session of the moment: none before the first connect and after the end.
export const { listAudioInputs, listAudioOutputs, chooseAudioInput, chooseAudioOutput, bindTile } = callDevices(() => session);
