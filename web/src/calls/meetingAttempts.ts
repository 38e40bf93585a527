// Pending meeting creations, kept in local storage as {userId, attempts} so a closed tab or a crash
// leaves a trace; the key holds one user's attempts at a time.

export const MEETING_ATTEMPTS_KEY = 'tolmur:meeting-attempts';

type KeyStorage = Pick<Storage, 'getItem' | 'removeItem'>;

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
