import { beforeEach, describe, expect, it } from 'vitest';
import { getProviderAttempt, MEETING_ATTEMPTS_KEY, newIdempotencyKey, readMeetingAttempts, setProviderAttempt, type MeetingAttempt } from './meetingAttempts';

const attempt = (conversationId: string, key = 'k1'): MeetingAttempt => ({
  provider: 'google', conversationId, idempotencyKey: key, title: 'Revisión', startsAt: null, durationMin: 30, timezone: 'America/Bogota', share: true,
});

beforeEach(() => localStorage.clear());

describe('pending meeting attempts', () => {
  it('are kept per conversation for one user, and deleted one by one', () => {
    setProviderAttempt(localStorage, 'u1', 'c1', attempt('c1'));
    setProviderAttempt(localStorage, 'u1', 'c2', attempt('c2', 'k2'));
    expect(getProviderAttempt(localStorage, 'u1', 'c1')).toEqual(attempt('c1'));
    expect(getProviderAttempt(localStorage, 'u1', 'c3')).toBeNull();
    setProviderAttempt(localStorage, 'u1', 'c1', null);
    expect(readMeetingAttempts(localStorage)).toEqual({ userId: 'u1', attempts: { c2: attempt('c2', 'k2') } });
  });

  it("read another user's record as empty and replace it on the next write", () => {
    setProviderAttempt(localStorage, 'u1', 'c1', attempt('c1'));
    expect(getProviderAttempt(localStorage, 'u2', 'c1')).toBeNull();
    setProviderAttempt(localStorage, 'u2', 'c2', attempt('c2'));
    expect(readMeetingAttempts(localStorage)).toEqual({ userId: 'u2', attempts: { c2: attempt('c2') } });
  });

  it.each([
    ['not JSON', '{oops'],
    ['null', 'null'],
    ['a list', '[]'],
    ['no user', JSON.stringify({ attempts: {} })],
    ['a numeric user', JSON.stringify({ userId: 7, attempts: {} })],
    ['attempts as a list', JSON.stringify({ userId: 'u1', attempts: [] })],
    ['no attempts', JSON.stringify({ userId: 'u1' })],
  ])('fail to read and refuse to write over %s', (_name, stored) => {
    localStorage.setItem(MEETING_ATTEMPTS_KEY, stored);
    expect(() => getProviderAttempt(localStorage, 'u1', 'c1')).toThrow('meeting_storage_invalid');
    expect(() => setProviderAttempt(localStorage, 'u1', 'c1', attempt('c1'))).toThrow('meeting_storage_invalid');
    expect(localStorage.getItem(MEETING_ATTEMPTS_KEY)).toBe(stored);
  });

  it('take a fresh idempotency key each time', () => {
    const keys = new Set(Array.from({ length: 20 }, newIdempotencyKey));
    expect(keys.size).toBe(20);
  });
});
