// The meeting-provider proof binds a provider's consent trip to the tab and the user that started it.
// It lives in session storage under one key.
import { ApiError } from '../core/apiError';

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

const PROOF_MAX_AGE_MS = 600_000;
const VERIFIER_FORM = /^[A-Za-z0-9_-]{43}$/;

type ProofStorage = Pick<Storage, 'getItem' | 'setItem' | 'removeItem'>;

function base64url(bytes: Uint8Array): string {
  let text = '';
  for (const byte of bytes) text += String.fromCharCode(byte);
  return btoa(text).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

/** Makes the proof of a new connection trip; nothing is stored when the session changed meanwhile. */
export async function createProviderProof(storage: ProofStorage, userId: string, provider: string, isCurrent: () => boolean = () => true): Promise<string> {
  const verifier = base64url(crypto.getRandomValues(new Uint8Array(32)));
  const challenge = base64url(new Uint8Array(await crypto.subtle.digest('SHA-256', new TextEncoder().encode(verifier))));
  if (!isCurrent()) throw new Error('Session changed');
  storage.setItem(PROVIDER_PROOF_KEY, JSON.stringify({ provider, userId, verifier, createdAt: Date.now() }));
  return challenge;
}

/** The verifier of the trip that began in this tab, usable once, for the same user and provider, within ten minutes. */
export function takeProviderProof(storage: ProofStorage, userId: string, provider: string, now = Date.now()): string {
  const stored = storage.getItem(PROVIDER_PROOF_KEY);
  storage.removeItem(PROVIDER_PROOF_KEY);
  interface StoredProof {
    provider?: unknown;
    userId?: unknown;
    verifier?: unknown;
    createdAt?: unknown;
  }
  let proof: StoredProof | null;
  try {
    proof = stored === null ? null : (JSON.parse(stored) as StoredProof | null);
  } catch {
    proof = null;
  }
  const age = typeof proof?.createdAt === 'number' ? now - proof.createdAt : Number.NaN;
  const valid =
    proof !== null &&
    proof.userId === userId &&
    proof.provider === provider &&
    typeof proof.verifier === 'string' &&
    VERIFIER_FORM.test(proof.verifier) &&
    age >= 0 &&
    age <= PROOF_MAX_AGE_MS;
  // Only the code: the user reads the dictionary's text in their language.
  if (!valid) throw new ApiError(0, 'proof_lost', '');
  return proof!.verifier as string;
}

export function clearProviderProof(storage: Pick<Storage, 'removeItem'>): void {
  storage.removeItem(PROVIDER_PROOF_KEY);
}
