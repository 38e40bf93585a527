import { describe, expect, it } from 'vitest';
import { hoursOf, initialSchedule, slugFromTitle } from './bookingRules';

describe('slugFromTitle', () => {
  it.each([
    ['¡Reunión Rápida Ñandú!', 'reunion-rapida-nandu'],
    ['  Demo -- 30 min  ', 'demo-30-min'],
    ['Café', 'cafe'],
    ['a'.repeat(50), 'a'.repeat(40)],
    ['!!!', ''],
  ])('%s gives %s', (title, slug) => {
    expect(slugFromTitle(title)).toBe(slug);
  });
});

describe('the schedule', () => {
  it.each([
    { name: 'a new page', hours: undefined, want: { days: [1, 2, 3, 4, 5], start: '09:00', end: '17:00' } },
    { name: 'no ranges at all', hours: {}, want: { days: [], start: '09:00', end: '17:00' } },
    {
      name: 'the first weekday with ranges, its first start and last end',
      hours: { '3': [['08:00', '12:00'], ['14:00', '18:30']], '1': [['10:00', '11:00']], '6': [] },
      want: { days: [1, 3], start: '10:00', end: '11:00' },
    },
    { name: 'Sunday counts first', hours: { '5': [['09:00', '13:00']], '0': [['07:30', '09:00'], ['10:00', '12:00']] }, want: { days: [0, 5], start: '07:30', end: '12:00' } },
  ] as const)('opens $name', ({ hours, want }) => {
    expect(initialSchedule(hours as never)).toEqual(want);
  });

  it('maps each chosen day to one range', () => {
    expect(hoursOf([5, 0, 1], '08:00', '16:00')).toEqual({ '0': [['08:00', '16:00']], '1': [['08:00', '16:00']], '5': [['08:00', '16:00']] });
  });
});
