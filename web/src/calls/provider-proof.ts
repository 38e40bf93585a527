// The meeting-provider proof binds a provider's consent trip to the tab and the user that started it.
// It lives in session storage under one key.

export const PROVIDER_PROOF_KEY = 'tolmur:meeting-proof';

type KeyStorage = Pick<Storage, 'getItem' | 'removeItem'>;

/** Removes the proof when nobody is signed in, when it is another user's, or when it cannot be read. */
export function dropOtherUserProof(storage: KeyStorage, userId: string | null): void {
  const stored = storage.getItem(PROVIDER_PROOF_KEY);
  if (stored === null) return;
  if (userId === null) return storage.removeItem(PROVIDER_PROOF_KEY);
  let owner: unknown;
  try {
    owner = (JSON.parse(stored) as { userId?: unknown } | null)?.userId;
  } catch {
    owner = undefined;
  }
  if (owner !== userId) storage.removeItem(PROVIDER_PROOF_KEY);
}
