// Who and where: conversations, me, people, organizations, workspaces, WhatsApp chats and accounts,
// calls, and the bootstrap that brings them.
import type { LastHumanPreview, Platform } from './messages';
import type { MailPin } from './work';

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
