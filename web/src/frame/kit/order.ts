// What counts as unread and the one order of every conversation list.
import type { Conversation } from '../../core/entities';

export function isMuted(c: Conversation, now = Date.now()): boolean {
  return Boolean(c.mutedUntil) && Date.parse(c.mutedUntil ?? '') > now;
}

export function hasMentions(c: Conversation): boolean {
  return (c.unreadMentions ?? 0) > 0;
}

export function effectiveUnread(c: Conversation): number {
  const unread = c.unread ?? 0;
  return unread > 0 && (!isMuted(c) || hasMentions(c)) ? unread : 0;
}

export function isThreadOf(c: Conversation, parentId: string): boolean {
  return c.parentId === parentId && c.deriveKind !== 'side';
}

export function threadUnreadTotal(c: Conversation, all: readonly Conversation[]): number {
  let total = 0;
  for (const other of all) if (isThreadOf(other, c.id)) total += effectiveUnread(other);
  return total;
}

/** The conversation counted with its derived threads. */
export function withThreadUnread(c: Conversation, all: readonly Conversation[]): Conversation {
  if (all.length === 0) return c;
  let unread = effectiveUnread(c);
  let mentions = c.unreadMentions ?? 0;
  for (const other of all) {
    if (!isThreadOf(other, c.id)) continue;
    unread += effectiveUnread(other);
    mentions += other.unreadMentions ?? 0;
  }
  return { ...c, unread, unreadMentions: mentions };
}

/** ISO time of the last human message, else of the last message; compared as text. */
export function lastActivityAt(c: Conversation): string {
  return c.lastHumanPreview?.createdAt || c.lastMessageAt || '';
}

export function compareConversations(a: Conversation, b: Conversation): number {
  const pinned = Number(Boolean(b.pinnedAt)) - Number(Boolean(a.pinnedAt));
  if (pinned) return pinned;
  const mentions = Number(hasMentions(b)) - Number(hasMentions(a));
  if (mentions) return mentions;
  const unread = Number(effectiveUnread(b) > 0) - Number(effectiveUnread(a) > 0);
  if (unread) return unread;
  const at = lastActivityAt(a);
  const bt = lastActivityAt(b);
  if (at !== bt) return at < bt ? 1 : -1;
  return a.id < b.id ? -1 : a.id > b.id ? 1 : 0;
}

export type ConversationBucket = 'pinned' | 'unread' | 'recent';

export function conversationBucket(c: Conversation): ConversationBucket {
  if (c.pinnedAt) return 'pinned';
  if (hasMentions(c) || effectiveUnread(c) > 0) return 'unread';
  return 'recent';
}

/** Consecutive runs of one bucket, in list order. */
export function bucketConversations<T>(items: readonly T[], toConversation: (item: T) => Conversation) {
  const runs: { bucket: ConversationBucket; items: T[] }[] = [];
  for (const item of items) {
    const bucket = conversationBucket(toConversation(item));
    const last = runs[runs.length - 1];
    if (last && last.bucket === bucket) last.items.push(item);
    else runs.push({ bucket, items: [item] });
  }
  return runs;
}
