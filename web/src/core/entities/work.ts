// The work kept in conversations: pinned mail, tasks, topics, reminders, scheduled messages, events,
// shared mail and WhatsApp messages.
import type { Attachment, Mention } from './messages';

export interface MailPin {
  provider: string;
  threadKey: string;
  messageId: string;
  subject: string;
  from: { name: string; email: string } | null;
  date: string | null;
  mainPinnedAt?: string | null;
  mailPinnedAt?: string | null;
}

export interface Issue {
  id: string;
  title: string;
  status: 'open' | 'in_progress' | 'waiting' | 'done' | 'cancelled';
  conversationId: string | null;
  topicId?: string | null;
  ownerId?: string | null;
  assigneeIds?: string[];
  workspaceId?: string | null;
  /** YYYY-MM-DD. */
  dueDate?: string | null;
  closedAt?: string | null;
  updatedAt?: string;
  createdAt?: string;
  /** When the status last changed. */
  statusSince?: string | null;
  review?: IssueReview | null;
  reviewAt?: string | null;
  /** Who decided the review. */
  reviewBy?: string | null;
  /** Who asked for the review. */
  reviewRequestedBy?: string | null;
  /** The agent or person working on it right now. */
  claimedBy?: string | null;
  createdBy?: string | null;
  requestedBy?: string | null;
  parentIssueId?: string | null;
  visibility?: 'all' | 'org' | 'private';
  visibleOrgId?: string | null;
  viewerIds?: string[];
  waitingOnOrgId?: string | null;
  /** Set on tasks that came from a help-desk ticket integration. */
  integrationId?: string | null;
  externalId?: string | null;
  /** What the ticket that made the task brought along (client, contact). */
  externalMeta?: Record<string, unknown> | null;
  originMessageId?: string | null;
  originMessageSeq?: number | null;
  commentCount?: number;
  fields?: Record<string, unknown>;
  attachments?: Attachment[];
}

export type IssueReview = 'pending' | 'approved' | 'changes' | 'human' | 'deploy';

/** One entry of a task's comments and history. */
export interface IssueEvent {
  id: string;
  kind: string;
  actorId?: string | null;
  createdAt: string;
  payload?: Record<string, unknown> | null;
}

export interface TaskInboxItem {
  issueId: string;
  actorId?: string;
  reason: 'assigned' | 'review' | 'reviewed' | 'ticket';
}

export interface Topic {
  id: string;
  conversationId: string;
  name: string;
  icon?: string | null;
  color?: string | null;
  archivedAt?: string | null;
  position?: number;
  createdBy?: string | null;
}

export interface Reminder {
  id: string;
  conversationId: string;
  messageId: string | null;
  remindAt: string;
  /** The message's number when the reminder points at one. */
  messageSeq?: number | null;
  note?: string | null;
  firedAt?: string | null;
  doneAt?: string | null;
}

export interface ScheduledMessage {
  id: string;
  conversationId: string;
  body: string;
  sendAt: string;
  /** Only "pending", "sending" and "failed" entries are held; the others are done. */
  status: 'pending' | 'sending' | 'failed' | 'sent' | 'cancelled';
  mentions?: Mention[];
  replyTo?: string | null;
  /** Why a failed entry could not go. */
  error?: string | null;
}

export interface CalendarEvent {
  id: string;
  conversationId: string;
  title: string;
  startsAt: string;
  endsAt: string;
  location?: string | null;
  cancelledAt?: string | null;
  organizerId?: string | null;
  invitees?: { userId: string; rsvp?: string | null }[];
  description?: string | null;
  /** IANA name of the zone the event was planned in. */
  timezone?: string | null;
  commentCount?: number;
  lastComments?: EventComment[];
}

export interface EventComment {
  id: string;
  authorId: string;
  body: string;
  createdAt?: string;
}

export interface MailAddress {
  name?: string | null;
  email?: string | null;
}

export interface SharedMailAttachment {
  id: string;
  name: string;
  size?: number;
  contentType?: string;
}

export interface SharedMailComment {
  id: string;
  authorId: string;
  body: string;
  createdAt?: string;
}

export interface SharedWaItem {
  waMessageId?: string;
  fromMe?: boolean;
  author?: string | null;
  sentAt?: string | null;
  text?: string | null;
  attachmentId?: string | null;
}

export interface SharedMail {
  id: string;
  provider: 'google' | 'microsoft' | 'whatsapp';
  conversationId: string;
  /** replied, scheduled, or any other value for waiting. */
  status?: string;
  body?: string | null;
  /** The record carries the whole body, not a summary. */
  full?: boolean;
  /** Quoted history and signature were cut from the body. */
  trimmed?: boolean;
  scheduledReply?: (Record<string, unknown> & { sendAt?: string }) | null;
  webLink?: string | null;
  sharedBy?: string;
  comment?: string | null;
  createdAt?: string;
  direction?: 'in' | 'out';
  from?: MailAddress | null;
  to?: MailAddress[];
  cc?: MailAddress[];
  subject?: string | null;
  snippet?: string | null;
  sentAt?: string | null;
  attachments?: SharedMailAttachment[];
  repliedBy?: string | null;
  repliedAt?: string | null;
  issueId?: string | null;
  commentCount?: number;
  lastComments?: SharedMailComment[];
  accountEmail?: string | null;
  threadKey?: string;
  messageId?: string;
  wa?: { accountKind?: string; isGroup?: boolean; chatName?: string | null; items?: SharedWaItem[] } | null;
  tolmurAttachments?: Attachment[];
  mediaStatus?: string | null;
}

/** A message's media as the phone delivers it: still on its way, here, or lost. */
export interface WaMedia {
  status: 'pending' | 'ready' | 'failed';
  attachment?: Attachment | null;
}

export interface WaMessage {
  id: string;
  fromMe: boolean;
  author?: string | null;
  body?: string | null;
  sentAt: string;
  media?: WaMedia | null;
}

/** A reply prepared by an AI or a CRM that waits for the user to send it. */
export interface WaDraft {
  id: string;
  to?: string | null;
  account?: string | null;
  source?: string | null;
  text: string;
}

/** How the service took a reply: gone out, waiting for the phone, or refused with its reason. */
export interface WaSendAnswer {
  status: 'sent' | 'queued' | 'failed';
  error?: string | null;
}
