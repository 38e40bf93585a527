// A message and what it carries: attachments, mentions, references, reactions, link previews.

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
