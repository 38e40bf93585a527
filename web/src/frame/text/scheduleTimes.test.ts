import { beforeEach, describe, expect, it } from 'vitest';
import { setLanguage } from '../i18n';
import { formatSendTime, schedulePresets, whenPresets } from './scheduleTimes';

const at = (day: number, hour: number, minute: number) => new Date(2026, 2, day, hour, minute);
const clock = (d: Date) => `${String(d.getHours()).padStart(2, '0')}:${String(d.getMinutes()).padStart(2, '0')}`;

beforeEach(() => setLanguage('en'));

describe('send-time presets', () => {
  // 2026-03-10 is a Tuesday, 2026-03-15 a Sunday.
  it.each([
    ['10:07 on a Tuesday', at(10, 10, 7), ['11:10', '18:00', '08:00', '08:00'], 16],
    ['10:56', at(10, 10, 56), ['12:00', '18:00', '08:00', '08:00'], 16],
    ['16:30', at(10, 16, 30), ['17:30', '08:00', '08:00'], 16],
    ['a Sunday', at(15, 9, 0), ['10:00', '18:00', '08:00'], 16],
    ['a Saturday', at(14, 9, 0), ['10:00', '18:00', '08:00', '08:00'], 16],
  ])('at %s', (_name, now, times, mondayDate) => {
    const presets = schedulePresets(now);
    expect(presets.map((p) => clock(p.at))).toEqual(times);
    const monday = presets.find((p) => p.label === 'On Monday');
    if (monday) expect([monday.at.getDay(), monday.at.getDate()]).toEqual([1, mondayDate]);
  });

  it('read as today, tomorrow or the day', () => {
    const now = at(10, 9, 0);
    expect(formatSendTime(at(10, 18, 0).toISOString(), now)).toMatch(/^today at 6:00\sPM$/);
    expect(formatSendTime(at(11, 8, 0).toISOString(), now)).toMatch(/^tomorrow at 8:00\sAM$/);
    expect(formatSendTime(at(16, 8, 0).toISOString(), now)).toMatch(/^on Mon, Mar 16 at 8:00\sAM$/);
  });
});

describe('reminder presets', () => {
  it('on a Monday point to next week\'s Monday at 09:00, and add minutes and hours to now', () => {
    const now = at(16, 10, 0);
    const presets = Object.fromEntries(whenPresets(now).map((p) => [p.key, p.date]));
    expect(presets.monday).toEqual(new Date(2026, 2, 23, 9, 0));
    expect(presets.tomorrow).toEqual(new Date(2026, 2, 17, 9, 0));
    expect([presets['20m'], presets['1h'], presets['3h']].map(clock)).toEqual(['10:20', '11:00', '13:00']);
  });
});
