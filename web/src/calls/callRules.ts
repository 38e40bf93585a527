// Rules of the call engine that need no media and no service: error codes of media failures,
// participant ids of attendees, who counts as muted, and the call record of a guest's answer.
import type { Call, CallGuest } from '../core/entities';
import { stripHashSuffix } from '../core/contract/constants';

export type MicErrorCode = 'mic_missing' | 'mic_busy' | 'mic_blocked_os' | 'mic_denied';

const MISSING = new Set(['NotFoundError', 'DevicesNotFoundError', 'OverconstrainedError']);
const BUSY = new Set(['NotReadableError', 'TrackStartError', 'AbortError']);

/** Failures while connecting that come from the devices and so earn a microphone code. */
export const DEVICE_FAILURE_NAMES: ReadonlySet<string> = new Set([
  'NotAllowedError', 'PermissionDeniedError', ...MISSING, 'NotReadableError', 'TrackStartError',
]);

const nameOf = (error: unknown) => (error as { name?: unknown } | null)?.name;

/** The name of a failure; empty when it has none. */
export function errorName(error: unknown): string {
  const name = nameOf(error);
  return typeof name === 'string' ? name : '';
}
export const messageOf = (error: unknown): string => {
  const message = (error as { message?: unknown } | null)?.message;
  return typeof message === 'string' ? message : '';
};

/**
 * Why the microphone could not be opened. When the browser itself allows the microphone, the refusal
 * can only come from the operating system.
 */
export function micErrorCodeFor(error: unknown, browserAllows: boolean): MicErrorCode {
  const name = nameOf(error);
  if (typeof name === 'string' && MISSING.has(name)) return 'mic_missing';
  if (typeof name === 'string' && BUSY.has(name)) return 'mic_busy';
  if (/by system/i.test(messageOf(error))) return 'mic_blocked_os';
  return browserAllows ? 'mic_blocked_os' : 'mic_denied';
}

/** The participant an attendee's outside id names: a user id, or "guest:" and a guest id. */
export const participantOf = (externalUserId: string): string => stripHashSuffix(externalUserId);

/**
 * Participants all of whose present attendees are muted: a person on two devices counts as muted
 * only when both are. An attendee without a report yet counts as not muted.
 */
export function mutedParticipants(participants: ReadonlyMap<string, string>, muted: ReadonlyMap<string, boolean>): string[] {
  const byUser = new Map<string, boolean>();
  for (const [attendeeId, userId] of participants) {
    byUser.set(userId, (byUser.get(userId) ?? true) && muted.get(attendeeId) === true);
  }
  return [...byUser].filter(([, all]) => all).map(([userId]) => userId);
}

/** Ranked attendees as participant ids, a person once; attendees not present are left out. */
export function speakingParticipants(attendeeIds: readonly string[], participants: ReadonlyMap<string, string>): string[] {
  const ranked = new Set<string>();
  for (const id of attendeeIds) {
    const userId = participants.get(id);
    if (userId !== undefined) ranked.add(userId);
  }
  return [...ranked];
}

/** The call as a guest's join and heartbeat answers describe it. */
export interface GuestCallShape {
  callId: string;
  kind: 'audio' | 'video';
  startedAt?: string | null;
  active: boolean;
  activeUserIds?: string[];
  transcribing?: boolean;
  names?: Record<string, string>;
  guests?: CallGuest[];
}

export function guestCallRecord(answer: GuestCallShape, previous: Call | null, now: Date = new Date()): Call {
  return {
    id: answer.callId,
    conversationId: '',
    kind: answer.kind,
    startedBy: '',
    startedAt: answer.startedAt || previous?.startedAt || now.toISOString(),
    endedAt: answer.active ? null : now.toISOString(),
    activeUserIds: answer.activeUserIds ?? [],
    transcribing: answer.transcribing ?? false,
    names: answer.names ?? {},
    guests: answer.guests ?? [],
    hasTranscript: false,
  };
}

/** Screen sharing needs display capture, which mobile browsers do not really offer. */
export function canShareScreenIn(userAgent: string, hasDisplayMedia: boolean): boolean {
  return hasDisplayMedia && !/Android|iPhone|iPad/.test(userAgent);
}

/** Debian's desktop web view has no WebRTC, so calls cannot work there. */
export function callsSupported(): boolean {
  return typeof RTCPeerConnection !== 'undefined';
}
