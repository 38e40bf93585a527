// The observable record of the client store. It is replaced on every change, never mutated; fields that
// did not change keep their identity so that a screen selecting one field is not disturbed by another.
import type {
  Attachment, Bootstrap, Call, CalendarEvent, ForwardedSource, Issue, Mention, Message, MessageRef,
  Reminder, ScheduledMessage, SharedMail, TaskInboxItem, Topic,
} from '../entities';

export interface ConversationState {
  /** The window, ascending by seq, at most one entry per message id. */
  messages: Message[];
  /** The last conversation event applied to the window. */
  lastEventSeq: number;
  /** The service holds messages older than the first of the window. */
  hasMore: boolean;
  /** The window is confirmed current. */
  loaded: boolean;
  loading: boolean;
  /** The window shows cached messages while it is being caught up. */
  cached?: boolean;
}

export interface OutboxItem {
  clientMessageId: string;
  conversationId: string;
  body: string;
  replyTo: string | null;
  forwarded: ForwardedSource | null;
  createdAt: string;
  attachments?: Attachment[];
  forwardAttachmentIds?: string[];
  mentions?: Mention[];
  topicId?: string;
  refs?: MessageRef[];
  viewOnce?: true;
  attempts: number;
  status: 'pending' | 'sending' | 'failed';
  nextAttemptAt: number;
  error?: string;
}

export interface WaPrivacyState {
  epoch: number;
  blockedJids: string[];
  /** False after a reset of the account until the account list reports it ready; absent counts as ready. */
  ready?: boolean;
}

export interface TypingEntry {
  userId: string;
  /** Milliseconds since the epoch. */
  until: number;
}

export interface ClientState {
  status: 'loading' | 'anonymous' | 'ready';
  connection: 'offline' | 'connecting' | 'online';
  data: Bootstrap | null;
  /**
   * The loaded windows by conversation id. The store adds and replaces windows in this one record (a
   * changed window is always a new object), so select a window, never the record itself.
   */
  conversations: Record<string, ConversationState>;
  pending: OutboxItem[];
  typing: Record<string, TypingEntry[]>;
  issues: Record<string, Issue>;
  taskInbox: TaskInboxItem[];
  pins: Record<string, string[]>;
  topics: Record<string, Topic[]>;
  /** Sorted by remindAt. */
  reminders: Reminder[];
  /** Sorted by sendAt. */
  scheduled: ScheduledMessage[];
  events: Record<string, CalendarEvent>;
  mails: Record<string, SharedMail>;
  /** Bumped whenever WhatsApp data may have changed; WhatsApp screens reload when it moves. */
  waRevision: number;
  driveRevision: number;
  /** Calls by conversation; null once the service said there is none. */
  calls: Record<string, Call | null>;
  /** Absent until the first privacy change; readers treat absent as empty. */
  waPrivacy?: Record<string, WaPrivacyState>;
  /** Do-not-disturb is kept only on this device. */
  dndLocalOnly?: boolean;
  /** Signed out without asking: the user's unsent messages stay on this device for their next sign-in. */
  unsentKept?: boolean;
  /** Signed out because the start could not establish the session: the failure, for the sign-in screen. */
  startError?: unknown;
}

export function initialClientState(): ClientState {
  return {
    status: 'loading',
    connection: 'offline',
    data: null,
    conversations: {},
    pending: [],
    typing: {},
    issues: {},
    taskInbox: [],
    pins: {},
    topics: {},
    reminders: [],
    scheduled: [],
    events: {},
    mails: {},
    waRevision: 0,
    driveRevision: 0,
    calls: {},
  };
}

export function emptyConversationState(): ConversationState {
  return { messages: [], lastEventSeq: 0, hasMore: true, loaded: false, loading: false };
}
