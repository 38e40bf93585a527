// Unread counts from a conversation's read marker, its last message, the start of the visible history
// and the messages the user already saw beyond the marker.
import type { Conversation } from './entities';

export function unreadAfter(seenAhead: ReadonlySet<number>, lastSeq: number, marker: number, historyFrom: number): number {
  const base = Math.max(marker, historyFrom);
  let seen = 0;
  for (const s of seenAhead) if (s > base && s <= lastSeq) seen += 1;
  return Math.max(0, lastSeq - base - seen);
}

function unreadOf(c: Conversation, seenAhead: ReadonlySet<number>): number {
  return unreadAfter(seenAhead, c.lastMessageSeq ?? 0, c.lastReadSeq ?? 0, c.historyFromSeq ?? 0);
}

/**
 * A new bootstrap of the user already shown: a marker held at a newer revision than the service's
 * stays, and every count is lowered by the messages seen ahead, never above the service's count.
 * Message numbers only grow, so an entry already past the bootstrap's last message took a live
 * message after the service answered: its last message and count stay rather than roll back.
 */
export function mergeSameUserReads(
  held: readonly Conversation[],
  incoming: readonly Conversation[],
  seenAhead: (conversationId: string) => ReadonlySet<number>,
): Conversation[] {
  const heldById = new Map(held.map((c) => [c.id, c]));
  return incoming.map((fresh) => {
    const old = heldById.get(fresh.id);
    let c = fresh;
    if (old && (old.lastMessageSeq ?? 0) > (fresh.lastMessageSeq ?? 0)) {
      const { lastMessageSeq, lastMessageAt, lastMessagePreview, lastHumanPreview, unread } = old;
      c = { ...fresh, lastMessageSeq, lastMessageAt, lastMessagePreview, lastHumanPreview, unread, linkCount: old.linkCount ?? fresh.linkCount };
    }
    if (old && (old.readRevision ?? 0) > (fresh.readRevision ?? 0)) {
      c = { ...c, lastReadSeq: old.lastReadSeq, readRevision: old.readRevision, unreadMentions: old.unreadMentions };
    }
    const computed = unreadOf(c, seenAhead(c.id));
    const unread = Math.min(c.unread ?? computed, computed);
    return unread === c.unread && c === fresh ? fresh : { ...c, unread };
  });
}
