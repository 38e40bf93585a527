import { describe, expect, it } from 'vitest';
import { dropOtherUserAttempts, MEETING_ATTEMPTS_KEY } from './meetingAttempts';
import { dropOtherUserProof, PROVIDER_PROOF_KEY } from './providerProof';

function storageWith(key: string, value: string | null) {
  const map = new Map<string, string>();
  if (value !== null) map.set(key, value);
  return {
    getItem: (k: string) => map.get(k) ?? null,
    removeItem: (k: string) => void map.delete(k),
    has: () => map.has(key),
  };
}

const proof = (userId: unknown) => JSON.stringify({ provider: 'google', userId, verifier: 'v'.repeat(43), createdAt: 1 });
const attempts = (userId: unknown) => JSON.stringify({ userId, attempts: {} });

describe('dropOtherUserProof', () => {
  it.each([
    ['signed out', proof('u1'), null, false],
    ['the same user', proof('u1'), 'u1', true],
    ['another user', proof('u2'), 'u1', false],
    ['not JSON', '{oops', 'u1', false],
    ['no user in it', JSON.stringify({ provider: 'google' }), 'u1', false],
  ])('%s: kept = %s', (_name, stored, userId, kept) => {
    const storage = storageWith(PROVIDER_PROOF_KEY, stored);
    dropOtherUserProof(storage, userId);
    expect(storage.has()).toBe(kept);
  });
});

describe('dropOtherUserAttempts', () => {
  it.each([
    ['signed out', attempts('u1'), null, false],
    ['the same user', attempts('u1'), 'u1', true],
    ['another user', attempts('u2'), 'u1', false],
    ['not JSON, left alone', '{oops', 'u1', true],
    ['no user in it, left alone', JSON.stringify({ attempts: {} }), 'u1', true],
  ])('%s: kept = %s', (_name, stored, userId, kept) => {
    const storage = storageWith(MEETING_ATTEMPTS_KEY, stored);
    dropOtherUserAttempts(storage, userId);
    expect(storage.has()).toBe(kept);
  });
});
