import { describe, expect, it } from 'vitest';
import { shouldNotify, shouldPlaySound, type NotifyDecision } from './decision';

const NOW = Date.parse('2026-09-29T15:00:00Z');
const HOUR_AHEAD = '2026-09-29T16:00:00Z';
const FOREVER = '9999-12-31T00:00:00Z';
const base: NotifyDecision = {
  fromOther: true,
  mutedUntil: null,
  mentioned: false,
  dndUntil: null,
  soundOn: true,
  hidden: false,
  current: false,
  farFromEnd: false,
};

describe('shouldNotify', () => {
  it.each<[string, Partial<NotifyDecision>, boolean]>([
    ['a message from another person', {}, true],
    ['my own or a system message', { fromOther: false }, false],
    ['during do-not-disturb', { dndUntil: HOUR_AHEAD }, false],
    ['after do-not-disturb ended', { dndUntil: '2026-09-29T14:59:00Z' }, true],
    ['in a chat muted for an hour', { mutedUntil: HOUR_AHEAD }, false],
    ['a mention in a chat muted for an hour', { mutedUntil: HOUR_AHEAD, mentioned: true }, true],
    ['a mention in a chat muted for ever', { mutedUntil: FOREVER, mentioned: true }, false],
  ])('%s: %s', (_, fields, expected) => {
    expect(shouldNotify({ ...base, ...fields }, NOW)).toBe(expected);
  });
});

describe('shouldPlaySound', () => {
  it.each<[string, Partial<NotifyDecision>, boolean]>([
    ['another chat', {}, true],
    ['sounds switched off', { soundOn: false }, false],
    ['the open chat at its end', { current: true }, false],
    ['the open chat scrolled far up', { current: true, farFromEnd: true }, true],
    ['the open chat in a hidden page', { current: true, hidden: true }, true],
    ['a chat muted for ever, even mentioned', { mutedUntil: FOREVER, mentioned: true }, false],
  ])('%s: %s', (_, fields, expected) => {
    expect(shouldPlaySound({ ...base, ...fields }, NOW)).toBe(expected);
  });
});
