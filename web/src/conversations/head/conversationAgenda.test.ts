import { describe, expect, it } from 'vitest';
import type { CalendarEvent, Issue, Reminder } from '../../core/entities';
import { agendaItems } from './conversationAgenda';

const NOW = Date.parse('2026-12-16T15:00:00Z');
const HOUR = 3_600_000;
const iso = (ms: number) => new Date(ms).toISOString();

const event = (id: string, startMs: number, endMs: number, more: Partial<CalendarEvent> = {}): CalendarEvent => ({
  id, conversationId: 'c1', title: id, startsAt: iso(startMs), endsAt: iso(endMs), ...more,
});
const task = (id: string, dueDate: string | null): Issue => ({ id, title: id, status: 'open', conversationId: 'c1', dueDate });
const reminder = (id: string, remindAt: string, more: Partial<Reminder> = {}): Reminder => ({ id, conversationId: 'c1', messageId: null, remindAt, ...more });

const keys = (events: CalendarEvent[], tasks: Issue[] = [], reminders: Reminder[] = [], now = NOW) =>
  agendaItems('c1', Object.fromEntries(events.map((e) => [e.id, e])), tasks, reminders, now).map((i) => i.key);

describe('agendaItems', () => {
  it.each([
    ['a meeting that began an hour ago and is still on', [event('on', NOW - HOUR, NOW + HOUR)], ['e:on']],
    ['a meeting that has just ended', [event('over', NOW - 2 * HOUR, NOW)], []],
    ['a cancelled meeting', [event('off', NOW + HOUR, NOW + 2 * HOUR, { cancelledAt: iso(NOW) })], []],
    ['a meeting of another conversation', [event('else', NOW + HOUR, NOW + 2 * HOUR, { conversationId: 'c2' })], []],
  ])('%s', (_name, events, expected) => {
    expect(keys(events)).toEqual(expected);
  });

  it('drops the running meeting once its end passes', () => {
    const on = event('on', NOW - HOUR, NOW + HOUR);
    expect(keys([on], [], [], NOW + HOUR - 1)).toEqual(['e:on']);
    expect(keys([on], [], [], NOW + HOUR)).toEqual([]);
  });

  it('orders meetings, deadlines at the end of their day and pending reminders of this conversation by time', () => {
    const tasks = [task('late', '2026-12-16'), task('undated', null), task('soon', '2026-12-17')];
    const reminders = [
      reminder('r-done', '2026-12-16T16:00:00.000Z', { doneAt: iso(NOW) }),
      reminder('r-other', '2026-12-16T16:00:00.000Z', { conversationId: 'c2' }),
      reminder('r1', '2026-12-17T08:00:00.000Z'),
    ];
    expect(keys([event('meet', NOW + HOUR, NOW + 2 * HOUR)], tasks, reminders)).toEqual(['e:meet', 'i:late', 'r:r1', 'i:soon']);
  });
});
