// Pending meeting creations, kept in local storage as {userId, attempts} so a closed tab or a crash
// leaves a trace; the key holds one user's attempts at a time.

import type { MeetingRequest } from '../core/store/callRequests';

export const MEETING_ATTEMPTS_KEY = 'tolmur:meeting-attempts';

/** A meeting creation whose outcome is pending: the very request that goes to the service. */
export type MeetingAttempt = MeetingRequest;

interface AttemptsRecord {
  userId: string;
  attempts: Record<string, MeetingAttempt>;
}

type KeyStorage = Pick<Storage, 'getItem' | 'removeItem'>;
type AttemptStorage = Pick<Storage, 'getItem' | 'setItem' | 'removeItem'>;

/** The stored record, or null when there is none; anything else than {userId: text, attempts: object} fails. */
export function readMeetingAttempts(storage: Pick<Storage, 'getItem'>): AttemptsRecord | null {
  const stored = storage.getItem(MEETING_ATTEMPTS_KEY);
  if (stored === null) return null;
  let record: unknown;
  try {
    record = JSON.parse(stored);
  } catch {
    throw new Error('meeting_storage_invalid');
  }
  const { userId, attempts } = (record ?? {}) as Partial<AttemptsRecord>;
  if (typeof record !== 'object' || record === null || typeof userId !== 'string' || typeof attempts !== 'object' || attempts === null || Array.isArray(attempts)) {
    throw new Error('meeting_storage_invalid');
  }
  return record as AttemptsRecord;
}

/** This user's pending attempt in the conversation; another user's record reads as empty. */
export function getProviderAttempt(storage: Pick<Storage, 'getItem'>, userId: string, conversationId: string): MeetingAttempt | null {
  const record = readMeetingAttempts(storage);
  if (!record || record.userId !== userId) return null;
  return Object.hasOwn(record.attempts, conversationId) ? record.attempts[conversationId]! : null;
}

/** Stores (or with null deletes) the conversation's attempt, writing the whole record for this user. */
export function setProviderAttempt(storage: AttemptStorage, userId: string, conversationId: string, attempt: MeetingAttempt | null): void {
  const record = readMeetingAttempts(storage);
  const attempts = record && record.userId === userId ? { ...record.attempts } : {};
  if (attempt) attempts[conversationId] = attempt;
  else delete attempts[conversationId];
  storage.setItem(MEETING_ATTEMPTS_KEY, JSON.stringify({ userId, attempts }));
}

/** A random UUID, else the time and random base-36 text. */
export function newIdempotencyKey(): string {
  if (typeof crypto !== 'undefined' && typeof crypto.randomUUID === 'function') return crypto.randomUUID();
  return `${Date.now().toString(36)}-${Math.random().toString(36).slice(2)}${Math.random().toString(36).slice(2)}`;
}

/**
 * Removes the record when nobody is signed in or when it names another user. A record that cannot be
 * read stays: it blocks new meetings until sign-out, rather than risking a duplicate meeting.
 */
export function dropOtherUserAttempts(storage: KeyStorage, userId: string | null): void {
  const stored = storage.getItem(MEETING_ATTEMPTS_KEY);
  if (stored === null) return;
  if (userId === null) return storage.removeItem(MEETING_ATTEMPTS_KEY);
  let owner: unknown;
  try {
    owner = (JSON.parse(stored) as { userId?: unknown } | null)?.userId;
  } catch {
    return;
  }
  if (typeof owner === 'string' && owner !== userId) storage.removeItem(MEETING_ATTEMPTS_KEY);
}
