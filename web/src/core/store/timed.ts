// Reminders and scheduled messages, loaded whole after sign-in.
import type { Reminder, ScheduledMessage } from '../entities';
import { IssuesLayer } from './issues';

export abstract class TimedLayer extends IssuesLayer {
  async loadReminders(): Promise<Reminder[]> {
    const answer = await this.request<{ reminders: Reminder[] }>('/reminders');
    this.set({ reminders: answer.reminders });
    return answer.reminders;
  }

  /** Replaces the scheduled messages; on failure the held list stays and is returned. */
  async loadScheduled(): Promise<ScheduledMessage[]> {
    try {
      const answer = await this.request<{ scheduled: ScheduledMessage[] }>('/scheduled');
      this.set({ scheduled: answer.scheduled });
      return answer.scheduled;
    } catch {
      return this.state.scheduled;
    }
  }
}
