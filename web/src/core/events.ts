// What the service pushes over the socket channel: events of one conversation (numbered per
// conversation by `eventSeq`), events of the signed-in account (not numbered) and typing signals.
import type {
  Availability, CalendarEvent, Call, Issue, Message, Reminder, ScheduledMessage, SharedMail, SleepHours,
  TaskInboxItem, Topic, WaChat,
} from './entities';
import type { WaPrivacyEvent } from './waScope';

interface Numbered {
  conversationId: string;
  eventSeq: number;
}

export type ConversationEvent = Numbered &
  (
    | { type: 'message.created' | 'message.updated'; message: Message }
    | { type: 'members.changed'; memberIds: string[]; adminIds?: string[] }
    | { type: 'issue.updated'; issue: Issue }
    | { type: 'pins.changed'; messageIds: string[] }
    | { type: 'topics.changed'; topics: Topic[] }
    | { type: 'calendar.updated'; event: CalendarEvent }
    | { type: 'mail.updated'; email: SharedMail }
    | { type: 'call.updated'; call: Call }
  );

export type ConversationEventType = ConversationEvent['type'];

/** The call events the frame shows as they come (processing and the finished transcript). */
export interface CallTranscriptEvent {
  type: 'call.processing' | 'call.transcript';
  callId?: string;
  [field: string]: unknown;
}

export type AccountEvent =
  | { type: 'scope.changed' | 'prefs.updated' | 'reminders.changed' | 'whatsapp.updated' | 'wa.drafts' | 'drive.updated' }
  | { type: 'me.dnd'; dndUntil: string | null }
  | { type: 'me.sleep'; sleep: SleepHours | null }
  | { type: 'person.availability'; userId: string; availability: Availability }
  | { type: 'issue.updated' | 'issue.personal'; issue: Issue }
  | { type: 'issue.inbox'; item: TaskInboxItem; issue?: Issue }
  | { type: 'issue.inbox_seen'; issueIds?: string[] }
  | { type: 'issue.hidden'; issueId: string; conversationId?: string | null }
  | { type: 'call.updated'; call: Call }
  | { type: 'calls.missed'; missedCalls: number }
  | CallTranscriptEvent
  | { type: 'call.answered'; callId: string; deviceKey?: string | null; label?: string }
  | { type: 'call.declined'; callId: string }
  | { type: 'call.ringing'; call: Call; callerName: string; conversationTitle: string }
  | { type: 'scheduled.updated'; scheduled: ScheduledMessage }
  | WaPrivacyEvent
  | { type: 'wa.inbox'; chat: WaChat }
  | { type: 'reminder.due'; reminder: Reminder }
  | { type: 'event.soon'; event: CalendarEvent; minutes: number }
  | { type: 'read.updated'; conversationId: string; seq: number; readRevision?: number; unreadMentions?: number };

export type AccountEventType = AccountEvent['type'];

/** An incoming typing signal: `userId` is writing in `conversationId`. */
export interface TypingEvent {
  conversationId: string;
  userId: string;
}
