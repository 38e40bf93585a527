// Reminders, scheduled messages and calendar events: loaded whole after sign-in, kept current by
// answers and events through the merges below.
import type { CalendarEvent, Reminder, ScheduledMessage } from '../entities';
import { MeLayer } from './me';

/** Entries in these states are still to be sent; any other state means the entry is done. */
const HELD_SCHEDULED = new Set<ScheduledMessage['status']>(['pending', 'sending', 'failed']);

const bySendAt = (a: ScheduledMessage, b: ScheduledMessage) => (a.sendAt < b.sendAt ? -1 : a.sendAt > b.sendAt ? 1 : 0);

export abstract class TimedLayer extends MeLayer {
  protected override afterSignIn(generation: number): void {
    super.afterSignIn(generation);
    this.whenIdleInSession(generation, () => this.loadReminders());
    this.whenIdleInSession(generation, () => this.loadScheduled());
  }

  async loadReminders(): Promise<Reminder[]> {
    const answer = await this.request<{ reminders: Reminder[] }>('/reminders');
    this.set({ reminders: answer.reminders });
    return answer.reminders;
  }

  /** Replaces the scheduled messages; on failure the held list stays and is returned. */
  async loadScheduled(): Promise<ScheduledMessage[]> {
    try {
      const answer = await this.request<{ scheduled: ScheduledMessage[] }>('/scheduled');
      const scheduled = answer.scheduled.filter((s) => HELD_SCHEDULED.has(s.status)).sort(bySendAt);
      this.set({ scheduled });
      return scheduled;
    } catch {
      return this.state.scheduled;
    }
  }

  /** Merges one scheduled message: a sent or cancelled entry leaves the list. */
  putScheduled(entry: ScheduledMessage): void {
    const rest = this.state.scheduled.filter((s) => s.id !== entry.id);
    const next = HELD_SCHEDULED.has(entry.status) ? [...rest, entry].sort(bySendAt) : rest;
    this.set({ scheduled: next });
  }

  /** Each event is set under its id; events are never removed here. */
  putEvents(events: readonly CalendarEvent[]): void {
    if (events.length === 0) return;
    const next = { ...this.state.events };
    for (const event of events) next[event.id] = event;
    this.set({ events: next });
  }
}
