import { describe, expect, it } from 'vitest';
import { canShareScreenIn, guestCallRecord, micErrorCodeFor, mutedParticipants, participantOf, speakingParticipants } from './callRules';

const failure = (name: string, message = '') => Object.assign(new Error(message), { name });

describe('microphone error codes', () => {
  it.each([
    ['NotFoundError', '', false, 'mic_missing'],
    ['DevicesNotFoundError', '', true, 'mic_missing'],
    ['OverconstrainedError', '', false, 'mic_missing'],
    ['NotReadableError', '', true, 'mic_busy'],
    ['TrackStartError', '', false, 'mic_busy'],
    ['AbortError', 'Permission denied by system', false, 'mic_busy'],
    ['NotAllowedError', 'Permission denied BY SYSTEM', false, 'mic_blocked_os'],
    ['NotAllowedError', 'Permission denied', true, 'mic_blocked_os'],
    ['NotAllowedError', 'Permission denied', false, 'mic_denied'],
    ['TypeError', '', false, 'mic_denied'],
  ])('%s "%s" (browser allows: %s) is %s', (name, message, allows, code) => {
    expect(micErrorCodeFor(failure(name, message), allows)).toBe(code);
  });

  it('reads a thrown value that is no error as a refusal', () => {
    expect(micErrorCodeFor('nope', false)).toBe('mic_denied');
  });
});

describe('participants', () => {
  it('takes the text before the first "#" of an outside id', () => {
    expect(participantOf('u1#x')).toBe('u1');
    expect(participantOf('guest:g7#a#b')).toBe('guest:g7');
    expect(participantOf('u2')).toBe('u2');
  });

  it('lists a person as muted only when every attendee of theirs is', () => {
    const people = new Map([['a1', 'u1'], ['a2', 'u1'], ['a3', 'u2'], ['a4', 'u3']]);
    const muted = new Map([['a1', true], ['a2', false], ['a3', true]]);
    expect(mutedParticipants(people, muted)).toEqual(['u2']);
    muted.set('a2', true);
    expect(mutedParticipants(people, muted).sort()).toEqual(['u1', 'u2']);
  });

  it('ranks speakers by participant, once per person, without attendees not present', () => {
    const people = new Map([['a1', 'u1'], ['a2', 'u1'], ['a3', 'u2']]);
    expect(speakingParticipants(['a3', 'zz', 'a1', 'a2'], people)).toEqual(['u2', 'u1']);
  });
});

describe('the call record of a guest answer', () => {
  const now = new Date('2026-03-01T10:00:00Z');
  const answer = { callId: 'k1', kind: 'video' as const, active: true, activeUserIds: ['u1'], names: { u1: 'Ana' } };

  it('keeps the start time it had when the answer names none', () => {
    const previous = guestCallRecord({ ...answer, startedAt: '2026-03-01T09:00:00Z' }, null, now);
    expect(guestCallRecord(answer, previous, now)).toEqual({
      id: 'k1', conversationId: '', kind: 'video', startedBy: '', startedAt: '2026-03-01T09:00:00Z', endedAt: null,
      activeUserIds: ['u1'], transcribing: false, names: { u1: 'Ana' }, guests: [], hasTranscript: false,
    });
    expect(guestCallRecord(answer, null, now).startedAt).toBe(now.toISOString());
  });

  it('ends the record when the call is no longer active', () => {
    expect(guestCallRecord({ ...answer, active: false }, null, now).endedAt).toBe(now.toISOString());
  });
});

describe('screen sharing', () => {
  it.each([
    ['Mozilla/5.0 (X11; Linux x86_64) Chrome/140', true, true],
    ['Mozilla/5.0 (Linux; Android 14) Chrome/140', true, false],
    ['Mozilla/5.0 (iPad; CPU OS 17_0)', true, false],
    ['Mozilla/5.0 (X11; Linux x86_64) Chrome/140', false, false],
  ])('%s with display capture %s: %s', (agent, display, can) => {
    expect(canShareScreenIn(agent, display)).toBe(can);
  });
});
