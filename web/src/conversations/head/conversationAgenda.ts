// The dated things of one conversation, as its agenda counter and dialog show them: meetings not yet
// over, the deadlines of its open tasks and the user's own reminders, in time order.
import { useEffect, useMemo, useState } from 'react';
import type { CalendarEvent, Conversation, Issue, Reminder } from '../../core/entities';
import { clientStore, useClientStore } from '../../core/store/clientStore';

export interface AgendaItem {
  key: string;
  /** ISO text; items sort by it as text. */
  at: string;
  kind: 'event' | 'due' | 'reminder';
  id: string;
}

const HOUR_MS = 3_600_000;
const NINETY_DAYS_MS = 7_776_000_000;
const LONGEST_TIMER_MS = 2_147_483_647;

export function agendaItems(
  conversationId: string,
  events: Readonly<Record<string, CalendarEvent>>,
  openTasks: readonly Issue[],
  reminders: readonly Reminder[],
  now: number,
): AgendaItem[] {
  const items: AgendaItem[] = [];
  for (const ev of Object.values(events)) {
    if (ev.conversationId !== conversationId || ev.cancelledAt || Date.parse(ev.endsAt) <= now) continue;
    items.push({ key: `e:${ev.id}`, at: ev.startsAt, kind: 'event', id: ev.id });
  }
  for (const task of openTasks) {
    if (task.dueDate) items.push({ key: `i:${task.id}`, at: `${task.dueDate}T23:59:00`, kind: 'due', id: task.id });
  }
  for (const reminder of reminders) {
    if (reminder.conversationId === conversationId && !reminder.doneAt) items.push({ key: `r:${reminder.id}`, at: reminder.remindAt, kind: 'reminder', id: reminder.id });
  }
  return items.sort((a, b) => (a.at < b.at ? -1 : a.at > b.at ? 1 : 0));
}

/** The soonest end of a meeting still on, when the agenda must drop it. */
function nextEnd(conversationId: string, events: Readonly<Record<string, CalendarEvent>>, now: number): number | null {
  let soonest: number | null = null;
  for (const ev of Object.values(events)) {
    if (ev.conversationId !== conversationId || ev.cancelledAt) continue;
    const end = Date.parse(ev.endsAt);
    if (end > now && (soonest === null || end < soonest)) soonest = end;
  }
  return soonest;
}

/** Re-renders at the given moment and at the next local midnight, when "today" and "overdue" change. */
export function useNowUntil(next: number | null): number {
  const [now, setNow] = useState(() => Date.now());
  useEffect(() => {
    const at = new Date(now);
    const midnight = new Date(at.getFullYear(), at.getMonth(), at.getDate() + 1).getTime();
    const wake = next !== null && next < midnight ? next : midnight;
    const timer = setTimeout(() => setNow(Date.now()), Math.min(LONGEST_TIMER_MS, Math.max(0, wake - now)));
    return () => clearTimeout(timer);
  }, [now, next]);
  return now;
}

export function useConversationAgenda(conversation: Conversation, openTasks: readonly Issue[]): AgendaItem[] {
  const conversationId = conversation.id;
  const events = useClientStore((s) => s.events);
  const reminders = useClientStore((s) => s.reminders);
  useEffect(() => {
    const now = Date.now();
    clientStore.loadEvents(new Date(now - HOUR_MS).toISOString(), new Date(now + NINETY_DAYS_MS).toISOString(), conversationId).catch(() => {
      // The agenda shows what the store already holds.
    });
  }, [conversationId]);
  const now = useNowUntil(nextEnd(conversationId, events, Date.now()));
  return useMemo(() => agendaItems(conversationId, events, openTasks, reminders, now), [conversationId, events, openTasks, reminders, now]);
}
