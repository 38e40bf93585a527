import { createHash } from 'node:crypto';
import { describe, expect, it } from 'vitest';
import { challengeFor, makeVerifier } from './pkce';

describe('proof key', () => {
  it('makes 43-character verifiers of the base64url alphabet, different each time', () => {
    const a = makeVerifier();
    expect(a).toMatch(/^[A-Za-z0-9_-]{43}$/);
    expect(makeVerifier()).not.toBe(a);
  });

  it('gives the base64url SHA-256 of the verifier, without padding', async () => {
    for (const verifier of [makeVerifier(), makeVerifier(), 'a.b~c_d-e'.repeat(5)]) {
      const challenge = await challengeFor(verifier);
      expect(challenge).toBe(createHash('sha256').update(verifier, 'utf8').digest('base64url'));
      expect(challenge).toHaveLength(43);
    }
  });
});
