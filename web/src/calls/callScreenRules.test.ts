import { describe, expect, it } from 'vitest';
import type { Call, Person } from '../core/entities';
import {
  addCandidates,
  callParticipantIds,
  callWaitingKey,
  clampDockPos,
  deviceLabel,
  dockPosApplies,
  elapsedSeconds,
  movedEnough,
  otherDeviceCall,
  participantName,
  pendingInvitees,
  readDockPos,
  tileBadges,
} from './callScreenRules';

const call = (over: Partial<Call> = {}): Call => ({ id: 'k1', conversationId: 'c1', kind: 'audio', startedBy: 'me', activeUserIds: [], ...over });

describe('dock position', () => {
  it.each([
    ['{"x":10,"y":20}', { x: 10, y: 20 }],
    ['{"x":"10","y":20}', null],
    ['{"x":10}', null],
    ['{"x":1e999,"y":0}', null],
    ['null', null],
    ['not json', null],
    [null, null],
  ])('reads %s as %j', (raw, pos) => {
    expect(readDockPos(raw)).toEqual(pos);
  });

  it.each([
    ['the far right of 1400 px comes back at 1000 px', { x: 1012, y: 300 }, { width: 1000, height: 800 }, { width: 380, height: 200 }, { x: 612, y: 300 }],
    ['above and left of the window', { x: -50, y: -3 }, { width: 1400, height: 800 }, { width: 380, height: 200 }, { x: 8, y: 8 }],
    ['below the bottom', { x: 100, y: 790 }, { width: 1400, height: 800 }, { width: 380, height: 300 }, { x: 100, y: 492 }],
    ['a window smaller than the dock keeps it at 8 px', { x: 300, y: 300 }, { width: 300, height: 150 }, { width: 380, height: 200 }, { x: 8, y: 8 }],
    ['an unmeasured dock counts as 380 x 200', { x: 2000, y: 2000 }, { width: 1000, height: 800 }, { width: 0, height: 0 }, { x: 612, y: 592 }],
  ])('%s', (_name, pos, win, dock, clamped) => {
    expect(clampDockPos(pos, win, dock)).toEqual(clamped);
  });

  it.each([
    [false, 1400, true],
    [false, 861, true],
    [false, 860, false],
    [true, 1400, false],
  ])('full screen %s at %i px applies a saved position: %s', (full, width, applies) => {
    expect(dockPosApplies(full, width)).toBe(applies);
  });

  it.each([
    [3, 0, false],
    [2, 2, false],
    [0, 4, true],
    [3, 3, true],
  ])('a move of %i,%i px is a drag: %s', (dx, dy, drag) => {
    expect(movedEnough(dx, dy)).toBe(drag);
  });
});

describe('participants and names', () => {
  const people: Record<string, Person> = { u2: { id: 'u2', name: 'Ana María Pérez' } };
  const find = (id: string) => people[id] ?? null;
  const withGuest = call({ activeUserIds: ['me', 'u2', 'u3'], guests: [{ id: 'g1', name: 'Lucía Sol' }], names: { u3: 'Bruno Díaz' } });

  it('lists active users, then guests', () => {
    expect(callParticipantIds(withGuest)).toEqual(['me', 'u2', 'u3', 'guest:g1']);
  });

  it.each([
    ['me', 'Tú'],
    ['u2', 'Ana'],
    ['u3', 'Bruno'],
    ['guest:g1', 'Lucía Sol'],
    ['guest:g9', ''],
    ['u9', ''],
  ])('%s is called "%s"', (id, name) => {
    expect(participantName(withGuest, id, 'me', find, 'Tú')).toBe(name);
  });
});

describe('the panel while nobody else is in', () => {
  it.each([
    ['someone else rings', call({ ringingUserIds: ['me', 'u2'] }), 'call.ringingOut'],
    ['only my own device rings, I started it', call({ ringingUserIds: ['me'] }), 'call.calling'],
    ['I started a room call', call({ roomId: 'r1' }), 'call.waiting'],
    ['someone else started it', call({ startedBy: 'u2' }), 'call.waiting'],
  ])('%s', (_name, c, key) => {
    expect(callWaitingKey(c, 'me')).toBe(key);
  });

  it('shows invitees not joined and not active, unanswered from 45 s after their ring', () => {
    const at = '2026-01-01T10:00:00.000Z';
    const c = call({
      activeUserIds: ['me', 'u3'],
      invited: [
        { userId: 'u2', at, joined: false },
        { userId: 'u3', at, joined: false },
        { userId: 'u4', at, joined: true },
      ],
    });
    const start = Date.parse(at);
    expect(pendingInvitees(c, start + 44_999)).toEqual([{ userId: 'u2', noAnswer: false }]);
    expect(pendingInvitees(c, start + 45_000)).toEqual([{ userId: 'u2', noAnswer: true }]);
  });

  it.each([
    [true, false, []],
    [false, false, ['call.personNoCamera']],
    [true, true, ['call.personMuted']],
    [false, true, ['call.personNoCamera', 'call.personMuted']],
  ])('camera %s, muted %s gives badges %j', (camera, muted, keys) => {
    expect(tileBadges(camera, muted).map((b) => b.key)).toEqual(keys);
  });

  it.each([
    [undefined, 0],
    ['2026-01-01T10:00:00Z', 65],
    ['2026-01-01T10:02:00Z', 0],
  ])('started at %s is %i s ago', (startedAt, seconds) => {
    expect(elapsedSeconds(startedAt, Date.parse('2026-01-01T10:01:05Z'))).toBe(seconds);
  });
});

describe('other devices', () => {
  it.each([
    [{ deviceKey: 'a', platform: 'windows' as const }, { key: 'call.dev.windows' }],
    [{ deviceKey: 'a', platform: 'ios' as const }, { key: 'call.dev.ios' }],
    [{ deviceKey: 'a', platform: 'linux' as never, label: 'TOLMUR Linux' }, { text: 'Linux' }],
    [{ deviceKey: 'a', platform: 'linux' as never, label: '' }, { key: 'call.dev.other' }],
  ])('%j is named %j', (device, label) => {
    expect(deviceLabel(device)).toEqual(label);
  });

  it('finds a live call held by another of my devices, not by this one', () => {
    const mine = call({ myDevices: [{ deviceKey: 'here', platform: 'web' }] });
    const other = call({ id: 'k2', conversationId: 'c2', myDevices: [{ deviceKey: 'here', platform: 'web' }, { deviceKey: 'pc', platform: 'windows' }] });
    const ended = call({ id: 'k3', conversationId: 'c3', endedAt: '2026-01-01T00:00:00Z', myDevices: [{ deviceKey: 'x', platform: 'web' }] });
    expect(otherDeviceCall({ c1: mine, c3: ended, c4: null }, 'here')).toBeNull();
    expect(otherDeviceCall({ c1: mine, c2: other }, 'here')).toEqual({ call: other, device: { deviceKey: 'pc', platform: 'windows' } });
  });
});

describe('people to add', () => {
  const people: Person[] = [
    { id: 'me', name: 'Yo Mismo' },
    { id: 'u1', name: 'Ana' },
    { id: 'u2', name: 'Bruno' },
    { id: 'bot', name: 'Ana bot', kind: 'agent' },
    { id: 'u3', name: 'Íñigo' },
    { id: 'u4', name: 'Mariana' },
  ];
  const c = call({ activeUserIds: ['u2'], invited: [{ userId: 'u3', at: '2026-01-01T00:00:00Z', joined: false }] });

  it.each([
    ['', ['u1', 'u4']],
    ['ANA', ['u1', 'u4']],
    ['íñ', []],
    ['zz', []],
  ])('query "%s" offers %j', (query, ids) => {
    expect(addCandidates(people, c, 'me', query, 'es').map((p) => p.id)).toEqual(ids);
  });

  it('offers at most 80', () => {
    const many = Array.from({ length: 100 }, (_, i) => ({ id: `p${i}`, name: `Persona ${i}` }));
    expect(addCandidates(many, c, 'me', '', 'es')).toHaveLength(80);
  });
});
