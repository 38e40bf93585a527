import { beforeEach, describe, expect, it } from 'vitest';
import type { Bootstrap } from '../../core/entities';
import { setLanguage } from '../../frame/i18n';
import { lookReminderTime, reactionActionsOn, reactionNames } from './reactions';

beforeEach(() => setLanguage('es'));

describe('the look reminder', () => {
  it.each([
    ['17:30', new Date(2026, 2, 10, 17, 30), new Date(2026, 2, 11, 9, 0)],
    ['14:00', new Date(2026, 2, 10, 14, 0), new Date(2026, 2, 10, 17, 0)],
    ['15:59', new Date(2026, 2, 10, 15, 59), new Date(2026, 2, 10, 18, 59)],
    ['16:00, three hours running into 19:00', new Date(2026, 2, 10, 16, 0), new Date(2026, 2, 11, 9, 0)],
    ['23:00 on the month\'s last day', new Date(2026, 2, 31, 23, 0), new Date(2026, 3, 1, 9, 0)],
  ])('set at %s', (_name, now, expected) => {
    expect(lookReminderTime(now)).toEqual(expected);
  });
});

const data = {
  me: { id: 'ana', name: 'Ana', primaryOrgId: 'andes' },
  people: [
    { id: 'bruno', name: 'Bruno Salazar', orgId: 'andes' },
    { id: 'carla', name: 'Carla Mejía', orgId: 'caribe' },
  ],
  organizations: [{ id: 'andes', name: 'Andes Logística' }, { id: 'caribe', name: 'Caribe Textiles' }],
} as unknown as Bootstrap;

describe('who reacted', () => {
  it.each([
    [['ana', 'carla'], [], 'Tú y Carla Mejía (Caribe Textiles)'],
    [['bruno'], [], 'Bruno Salazar'],
    [['ana', 'gone', 'bruno'], [], 'Tú, Antiguo participante y Bruno Salazar'],
    [[], [{ name: 'Lucía', source: 'whatsapp' }], 'Lucía · WhatsApp'],
  ])('%j with %j reads %j', (userIds, external, names) => {
    expect(reactionNames(data, { emoji: '👍', userIds, external })).toBe(names);
  });

  it('actions hold unless the primary organization turned them off', () => {
    expect(reactionActionsOn(data)).toBe(true);
    const off = { ...data, organizations: [{ id: 'andes', name: 'Andes', reactionActions: false }] } as unknown as Bootstrap;
    expect(reactionActionsOn(off)).toBe(false);
  });
});
