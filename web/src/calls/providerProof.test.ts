import { describe, expect, it } from 'vitest';
import { createProviderProof, PROVIDER_PROOF_KEY, takeProviderProof } from './providerProof';

function memoryStorage() {
  const map = new Map<string, string>();
  return {
    getItem: (k: string) => map.get(k) ?? null,
    setItem: (k: string, v: string) => void map.set(k, v),
    removeItem: (k: string) => void map.delete(k),
    map,
  };
}

const NOW = 1_800_000_000_000;
const stored = (fields: Record<string, unknown>) =>
  JSON.stringify({ provider: 'google', userId: 'u1', verifier: 'A'.repeat(43), createdAt: NOW - 1000, ...fields });

describe('provider proofs', () => {
  it('stores a 43-character verifier whose SHA-256 is the challenge, usable once', async () => {
    const storage = memoryStorage();
    const challenge = await createProviderProof(storage, 'u1', 'zoom');
    expect(challenge).toMatch(/^[A-Za-z0-9_-]{43}$/);
    const verifier = takeProviderProof(storage, 'u1', 'zoom');
    const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', new TextEncoder().encode(verifier)));
    expect(Buffer.from(digest).toString('base64url')).toBe(challenge);
    expect(() => takeProviderProof(storage, 'u1', 'zoom')).toThrow(expect.objectContaining({ code: 'proof_lost' }));
  });

  it('stores nothing when the session changed while it was made', async () => {
    const storage = memoryStorage();
    await expect(createProviderProof(storage, 'u1', 'google', () => false)).rejects.toThrow('Session changed');
    expect(storage.map.size).toBe(0);
  });

  it.each([
    ['another user', stored({ userId: 'u2' })],
    ['another provider', stored({ provider: 'zoom' })],
    ['a short verifier', stored({ verifier: 'abc' })],
    ['older than ten minutes', stored({ createdAt: NOW - 600_001 })],
    ['made in the future', stored({ createdAt: NOW + 1 })],
    ['not JSON', '{oops'],
  ])('refuses a proof of %s, and forgets it', (_name, value) => {
    const storage = memoryStorage();
    storage.setItem(PROVIDER_PROOF_KEY, value);
    expect(() => takeProviderProof(storage, 'u1', 'google', NOW)).toThrow(expect.objectContaining({ code: 'proof_lost' }));
    expect(storage.map.size).toBe(0);
  });

  it('gives back the verifier of a fresh proof of the same user and provider', () => {
    const storage = memoryStorage();
    storage.setItem(PROVIDER_PROOF_KEY, stored({ createdAt: NOW - 600_000 }));
    expect(takeProviderProof(storage, 'u1', 'google', NOW)).toBe('A'.repeat(43));
  });
});
