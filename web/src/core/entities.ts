// The service's records as the client sees them. Field names are the service's JSON names; each
// feature adds the fields it reads. Records are never mutated: the store replaces them.

export type Platform = 'web' | 'windows' | 'macos' | 'ios' | 'android';

/** Credits of media from a free catalogue. */
export interface Provenance {
  title?: string | null;
  author?: string | null;
  license?: string | null;
  sourceUrl?: string | null;
  licenseUrl?: string | null;
}

export interface Attachment {
  id: string;
  name: string;
  contentType?: string;
  kind?: string;
  sizeBytes?: number;
  durationMs?: number | null;
  /** The private media path under the API: it is fetched, never shown directly. */
  url?: string;
  thumbUrl?: string | null;
  width?: number | null;
  height?: number | null;
  waveform?: number[] | null;
  transcript?: { status: string; text: string | null; summary?: string | null; suggestedIssue?: string | null } | null;
  provenance?: Provenance | null;
  signing?: { signerName: string; signedAt: string; signedSha256: string } | null;
}

export interface Mention {
  userId: string;
  start: number;
  length: number;
}

export interface MessageRef {
  conversationId: string;
  start: number;
  length: number;
}

export interface ForwardedSource {
  source: 'whatsapp' | 'slack' | 'email' | 'teams' | 'brondix' | 'other';
  author?: string | null;
  sentAt?: string | null;
  fromConversationId?: string | null;
  messageId?: string | null;
  messageSeq?: number | null;
  excerpt?: string | null;
}

export interface Reaction {
  emoji: string;
  userIds: string[];
  /** Reactions that came from outside the network (a bridged chat). */
  external?: { name: string; source: string }[];
}

export interface Message {
  id: string;
  conversationId: string;
  seq: number;
  kind?: string;
  authorId: string | null;
  body: string;
  /** The text to show when the service rewrote the body for display. */
  displayBody?: string | null;
  createdAt: string;
  editedAt?: string | null;
  deletedAt?: string | null;
  clientMessageId?: string | null;
  replyTo?: string | null;
  forwarded?: ForwardedSource | null;
  attachments?: Attachment[];
  mentions?: Mention[];
  refs?: MessageRef[];
  reactions?: Reaction[];
  topicId?: string | null;
  topicBy?: string | null;
  viewOnce?: boolean;
  viewOnceState?: string | null;
  openedBy?: { userId: string; at: string }[];
  /** The branch whose result this message of its parent carries, and that branch's kind. */
  mergedFrom?: string | null;
  mergedKind?: string | null;
  /** The service's preview of the body's web link; a body with several links has `linkPreviews`. */
  linkPreview?: LinkPreview | null;
  linkPreviews?: LinkPreview[] | null;
}

/** What the service read of a web link in a message. */
export interface LinkPreview {
  linkId?: string;
  url: string;
  title?: string | null;
  description?: string | null;
  siteName?: string | null;
  imageUrl?: string | null;
  provider?: string | null;
  kind?: string | null;
  author?: string | null;
  durationSec?: number | null;
}

/** A shared link as lists of links show it, with the user's own marks. */
export interface LinkRecord {
  id: string;
  url: string;
  preview: Omit<LinkPreview, 'url'> & { url?: string };
  provider?: string | null;
  kind?: string | null;
  authorId: string | null;
  conversationId: string;
  messageId: string;
  messageSeq: number;
  createdAt: string;
  savedAt?: string | null;
  seenAt?: string | null;
}

/** How many attachments of each sort a message carries, as previews name them. */
export interface AttachmentSummary {
  count: number;
  voices: number;
  images: number;
  videos: number;
  files: number;
  firstName: string | null;
  voiceDurationMs: number | null;
}

/** The last message of a conversation written by a person, as lists preview it. */
export interface LastHumanPreview {
  messageId?: string;
  seq?: number;
  authorId: string | null;
  body: string;
  createdAt?: string | null;
  attachments?: AttachmentSummary | null;
  viewOnce?: boolean;
}

export interface Conversation {
  id: string;
  kind: 'direct' | 'multi' | 'group' | 'internal';
  name?: string | null;
  workspaceId?: string | null;
  /** A derived thread's or side chat's parent conversation. */
  parentId?: string | null;
  /** "side" for a side chat; any other value for a derived thread. */
  deriveKind?: string | null;
  /** The task a side chat is about. */
  sideIssueId?: string | null;
  /** The parent's message a branch hangs from. */
  parentMessageId?: string | null;
  parentMessageSeq?: number | null;
  deriveReason?: string | null;
  /** Set once a branch's result went back to its parent. */
  returnedAt?: string | null;
  avatarUrl?: string | null;
  level?: string | null;
  canPost?: boolean;
  /** Whether the user manages the chat (its admins and owners). */
  canManage?: boolean;
  openIssues?: number;
  lastHumanPreview?: LastHumanPreview | null;
  lastMessagePreview?: string | null;
  memberIds?: string[];
  adminIds?: string[];
  createdBy?: string | null;
  /** The one organization that may read an internal conversation. */
  internalOrgId?: string | null;
  unread?: number;
  unreadMentions?: number;
  lastReadSeq?: number;
  lastMessageSeq?: number;
  lastMessageAt?: string | null;
  lastEventSeq?: number;
  /** Web addresses posted in the conversation. */
  linkCount?: number;
  historyFromSeq?: number | null;
  /** The service's revision of the read marker; higher is newer, absent counts as 0. */
  readRevision?: number;
  pinnedAt?: string | null;
  mutedUntil?: string | null;
  sound?: string | null;
  linkPreviews?: 'large' | 'compact' | 'none';
}

export interface SleepHours {
  on: boolean;
  start: string;
  end: string;
  tz: string;
  tzAuto?: boolean;
}

export interface Me {
  id: string;
  name: string;
  email?: string;
  primaryOrgId?: string | null;
  dndUntil?: string | null;
  sleep?: SleepHours | null;
  availability?: Availability | null;
  title?: string | null;
  area?: string | null;
  avatarUrl?: string | null;
  phone?: string | null;
  company?: string | null;
  bio?: string | null;
  messageSound?: string;
  ringtone?: string;
  linkDigest?: boolean;
  /** The standing consent that the assistant reads what the user asks it and the chats pointed to. */
  aiConsent?: boolean;
}

export interface Availability {
  mode: string;
  until?: string | null;
  silent?: boolean;
  revision?: number;
}

export interface Person {
  id: string;
  name: string;
  kind?: 'human' | 'agent';
  orgId?: string | null;
  title?: string | null;
  area?: string | null;
  avatarUrl?: string | null;
  phone?: string | null;
  company?: string | null;
  guest?: boolean;
  guestUntil?: string | null;
  email?: string | null;
  availability?: Availability | null;
  /** The person's rest hours, in their own time zone. */
  sleep?: SleepHours | null;
}

export interface Organization {
  id: string;
  name: string;
  myRole?: 'owner' | 'admin' | 'member' | 'guest' | null;
  /** The e-mail domain the organization proved it owns; only then may it let that domain in by itself. */
  verifiedDomain?: string | null;
  joinPolicy?: 'auto' | 'invite';
  reactionActions?: boolean;
  /** The organization's mark letters and its colours. */
  mark?: string | null;
  colorBg?: string | null;
  colorFg?: string | null;
}

export interface Workspace {
  id: string;
  name: string;
  organizationIds?: string[];
  owningOrgId?: string | null;
  /** A company on the other side that is not yet in the network. */
  counterpartName?: string | null;
  isOrgHome?: boolean;
  myRole?: string | null;
  pinnedAt?: string | null;
  department?: string | null;
  memberIds?: string[];
}

export type WaCategory = 'trabajo' | 'clientes' | 'familia' | 'amigos' | 'comunidad' | 'otros';

export interface WaChat {
  accountId: string;
  jid: string;
  name?: string | null;
  isGroup?: boolean;
  /** Member count of a group. */
  participants?: number | null;
  description?: string | null;
  category?: WaCategory | null;
  /** The user chose the category; organizing again leaves it. */
  categoryManual?: boolean;
  /** Pinned in WhatsApp itself. */
  pinned?: boolean;
  inboxPlace?: 'groups' | 'dms' | null;
  inboxPinnedAt?: string | null;
  hidden?: boolean;
  unread?: number;
  lastMessageAt?: string | null;
  lastPreview?: string | null;
  accountLabel?: string | null;
  accountStatus?: string | null;
  linkedConversationId?: string | null;
  integrationsShared?: boolean;
  readingList?: boolean;
}

export type WaAccountStatus = 'pending' | 'qr' | 'connected' | 'reconnecting' | 'expired' | 'logged_out' | 'error';

export interface WaAccount {
  id: string;
  label?: string | null;
  kind?: 'personal' | 'business';
  /** A text beginning with "smb" marks the business app. */
  platform?: string | null;
  phone?: string | null;
  pushName?: string | null;
  status?: WaAccountStatus;
  lastError?: string | null;
  pairingCode?: string | null;
  /** Image address of the QR code while linking. */
  qr?: string | null;
  /** False while the account's privacy settings are not yet known to the service. */
  privacyReady?: boolean;
  chats?: number;
  groups?: number;
  sendEnabled?: boolean;
  integrationsEnabled?: boolean;
}

export interface CallDevice {
  deviceKey: string;
  platform: Platform;
  label?: string | null;
}

export interface Call {
  id: string;
  conversationId: string;
  kind: 'audio' | 'video';
  startedBy?: string;
  startedAt?: string;
  endedAt?: string | null;
  activeUserIds?: string[];
  /** Display names of the participants, by participant id. */
  names?: Record<string, string>;
  guests?: CallGuest[];
  transcribing?: boolean;
  hasTranscript?: boolean;
  /** This user's devices in the call. */
  myDevices?: CallDevice[];
  /** People rung into the call; joined once they answered. */
  invited?: CallInvite[];
  /** People whose device reports that it rings. */
  ringingUserIds?: string[];
  /** The meeting room the call runs in, for room calls. */
  roomId?: string | null;
}

export interface CallInvite {
  userId: string;
  at: string;
  joined: boolean;
}

export interface CallGuest {
  id: string;
  name: string;
}

export interface Bootstrap {
  me: Me;
  people?: Person[];
  organizations?: Organization[];
  workspaces?: Workspace[];
  conversations: Conversation[];
  waInbox: WaChat[];
  features?: Record<string, boolean>;
  missedCalls?: number;
  myActiveCall?: Call | null;
  mailPins?: MailPin[];
}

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
