// Requests of scheduled messages, reminders and calendar events; the three lists change through the
// merges of the timed group (`putScheduled`, `putEvents`) and the sorted reminder list below.
import type { CalendarEvent, Mention, Reminder, ScheduledMessage } from '../entities';
import { MessageRequestsLayer } from './messageRequests';

export interface ScheduledBody {
  body: string;
  sendAt: string;
  mentions?: Mention[];
  replyTo?: string | null;
}

export interface ReminderBody {
  conversationId: string;
  messageId: string | null;
  note: string | null;
  remindAt: string;
}

export interface EventBody {
  title: string;
  description: string | null;
  location: string | null;
  startsAt: string;
  endsAt: string;
  timezone: string;
  inviteeIds: string[];
  originMessageId?: string | null;
}

const byRemindAt = (a: Reminder, b: Reminder) => (a.remindAt < b.remindAt ? -1 : a.remindAt > b.remindAt ? 1 : 0);

export abstract class TimedRequestsLayer extends MessageRequestsLayer {
  private async scheduled(path: string, method: string, json?: unknown): Promise<ScheduledMessage> {
    const entry = await this.request<ScheduledMessage>(path, { method, json });
    this.putScheduled(entry);
    return entry;
  }

  private async event(path: string, method: string, json?: unknown): Promise<CalendarEvent> {
    const event = await this.request<CalendarEvent>(path, { method, json });
    this.putEvents([event]);
    return event;
  }

  scheduleMessage(conversationId: string, message: ScheduledBody): Promise<ScheduledMessage> {
    return this.scheduled(`/conversations/${conversationId}/scheduled`, 'POST', message);
  }

  updateScheduled(id: string, change: { body?: string; sendAt?: string }): Promise<ScheduledMessage> {
    return this.scheduled(`/scheduled/${id}`, 'PATCH', change);
  }

  cancelScheduled(id: string): Promise<ScheduledMessage> {
    return this.scheduled(`/scheduled/${id}`, 'DELETE');
  }

  sendScheduledNow(id: string): Promise<ScheduledMessage> {
    return this.scheduled(`/scheduled/${id}/send`, 'POST', {});
  }

  async createReminder(reminder: ReminderBody): Promise<Reminder> {
    const created = await this.request<Reminder>('/reminders', { method: 'POST', json: reminder });
    this.set({ reminders: [...this.state.reminders, created].sort(byRemindAt) });
    return created;
  }

  async completeReminder(id: string): Promise<void> {
    await this.request(`/reminders/${id}/done`, { method: 'POST', json: {} });
    this.set({ reminders: this.state.reminders.filter((r) => r.id !== id) });
  }

  async snoozeReminder(id: string, until: string): Promise<void> {
    await this.request(`/reminders/${id}/snooze`, { method: 'POST', json: { until } });
    const reminders = this.state.reminders.map((r) => (r.id === id ? { ...r, remindAt: until, firedAt: null } : r));
    this.set({ reminders: reminders.sort(byRemindAt) });
  }

  async loadEvents(from: string, to: string, conversationId?: string): Promise<CalendarEvent[]> {
    const query = new URLSearchParams({ from, to });
    if (conversationId) query.set('conversationId', conversationId);
    const answer = await this.sharedGet<{ events: CalendarEvent[] }>(`/events?${query}`);
    this.putEvents(answer.events);
    return answer.events;
  }

  async loadEvent(id: string): Promise<CalendarEvent> {
    const event = await this.sharedGet<CalendarEvent>(`/events/${id}`);
    this.putEvents([event]);
    return event;
  }

  createEvent(conversationId: string, event: EventBody): Promise<CalendarEvent> {
    return this.event(`/conversations/${conversationId}/events`, 'POST', { ...event, originMessageId: event.originMessageId ?? null });
  }

  updateEvent(id: string, event: EventBody): Promise<CalendarEvent> {
    return this.event(`/events/${id}`, 'PATCH', event);
  }

  cancelEvent(id: string): Promise<CalendarEvent> {
    return this.event(`/events/${id}`, 'DELETE');
  }

  rsvp(id: string, answer: 'yes' | 'no' | 'maybe'): Promise<CalendarEvent> {
    return this.event(`/events/${id}/rsvp`, 'POST', { rsvp: answer });
  }

  async eventComments(id: string): Promise<unknown[]> {
    return (await this.request<{ comments: unknown[] }>(`/events/${id}/comments`)).comments;
  }

  async commentEvent(id: string, text: string): Promise<{ event: CalendarEvent; comment: unknown }> {
    const answer = await this.request<{ event: CalendarEvent; comment: unknown }>(`/events/${id}/comments`, { method: 'POST', json: { body: text } });
    this.set({ events: { ...this.state.events, [answer.event.id]: answer.event } });
    return answer;
  }
}
