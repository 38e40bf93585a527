// What the store hands to the frame for sounds, toasts and system notifications.
import type { CalendarEvent, Call, Issue, Message, Reminder, TaskInboxItem } from './entities';

export type StoreNotice =
  | { kind: 'message'; conversationId: string; message: Message; mentioned: boolean; muted: boolean }
  | { kind: 'reaction'; conversationId: string; message: Message; userId: string; emoji: string }
  | { kind: 'mentionsDropped'; conversationId: string; userIds: string[] }
  | { kind: 'callTranscript'; event: { type: string; [field: string]: unknown } }
  | { kind: 'callHandled'; callId: string; how: 'answered' | 'declined'; label?: string }
  | { kind: 'callRinging'; call: Call; callerName: string; conversationTitle: string }
  | { kind: 'taskInbox'; item: TaskInboxItem; issue?: Issue }
  | { kind: 'eventSoon'; event: CalendarEvent; minutes: number }
  | { kind: 'reminder'; reminder: Reminder };

/** The frame puts its dispatcher here at boot; notices raised before that are dropped. */
export const noticeHandler: { handler: ((notice: StoreNotice) => void) | null } = { handler: null };

export function forwardNotice(notice: StoreNotice): void {
  noticeHandler.handler?.(notice);
}
