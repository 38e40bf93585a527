import { describe, expect, it } from 'vitest';
import type { Bootstrap, Me } from './entities';
import { isQuietTime } from './quietTime';

const SLEEP = { on: true, start: '22:00', end: '07:00', tz: 'America/Bogota' };
// Bogotá is UTC-5 all year: 23:30 there is 04:30 UTC of the next day.
const bogota = (clock: string) => Date.parse(`2026-09-29T${clock}:00-05:00`);
const NOW = bogota('12:00');

function state(me: Partial<Me>): { data: Bootstrap } {
  return { data: { me: { id: 'u1', name: 'Ana', ...me }, conversations: [], waInbox: [] } };
}

describe('isQuietTime', () => {
  it.each([
    ['23:30', true],
    ['06:59', true],
    ['07:00', false],
    ['21:59', false],
    ['22:00', true],
  ])('sleep 22:00–07:00 in a named zone at %s: %s', (clock, quiet) => {
    expect(isQuietTime(state({ sleep: SLEEP }), bogota(clock))).toBe(quiet);
  });

  it.each([
    ['no data at all', { data: null }, false],
    ['an invalid zone is never quiet', state({ sleep: { ...SLEEP, tz: 'Mars/Olympus' } }), false],
    ['start = end is never quiet', state({ sleep: { ...SLEEP, start: '13:00', end: '13:00' } }), false],
    ['a day window 09:00–17:00 at noon', state({ sleep: { ...SLEEP, start: '09:00', end: '17:00' } }), true],
    ['sleep hours switched off', state({ sleep: { ...SLEEP, on: false, start: '09:00', end: '17:00' } }), false],
    ['silent availability without an end', state({ availability: { mode: 'busy', silent: true } }), true],
    ['silent availability with an empty end', state({ availability: { mode: 'busy', silent: true, until: '' } }), true],
    ['silent availability that ended', state({ availability: { mode: 'busy', silent: true, until: new Date(NOW - 1000).toISOString() } }), false],
    ['availability that is not silent', state({ availability: { mode: 'busy', silent: false } }), false],
    ['do-not-disturb ahead', state({ dndUntil: new Date(NOW + 60_000).toISOString() }), true],
    ['do-not-disturb a minute ago', state({ dndUntil: new Date(NOW - 60_000).toISOString() }), false],
    ['do-not-disturb that does not parse', state({ dndUntil: 'pronto' }), false],
    ['do-not-disturb still holds with an invalid zone', state({ dndUntil: new Date(NOW + 60_000).toISOString(), sleep: { ...SLEEP, tz: 'x' } }), true],
  ])('%s', (_label, input, quiet) => {
    expect(isQuietTime(input as { data: Bootstrap | null }, NOW)).toBe(quiet);
  });
});
