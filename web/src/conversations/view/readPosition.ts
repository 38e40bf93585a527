// Where the reading of a conversation stands: the first unread message to bring into view, and the
// read marker moved over the messages seen, even when they were seen out of order.
import type { Message } from '../../core/entities';

export type UnreadTarget = Message | 'older' | null;

/** The first unread message, "older" when it must be paged in first, or null when it cannot be found. */
export function firstUnreadTarget(messages: readonly Message[], readFrom: number | null | undefined, unread: number, hasMore: boolean): UnreadTarget {
  if (unread <= 0) return null;
  if (messages.length === 0) return hasMore ? 'older' : null;
  if (readFrom === null || readFrom === undefined) return messages[Math.max(0, messages.length - unread)];
  if (messages[0].seq > readFrom + 1 && hasMore) return 'older';
  const first = messages.find((m) => m.seq > readFrom);
  return first && first.seq === readFrom + 1 ? first : null;
}

/**
 * Seqs above the read seq join the seen set; the read seq then moves over consecutive seen numbers.
 * The set is changed in place: what the result covers leaves it.
 */
export function advanceSeenSeq(readSeq: number, seen: Set<number>, seqs: Iterable<number>): number {
  for (const seq of seqs) if (seq > readSeq) seen.add(seq);
  let read = readSeq;
  while (seen.has(read + 1)) {
    read += 1;
    seen.delete(read);
  }
  for (const seq of seen) if (seq <= read) seen.delete(seq);
  return read;
}

function jsonKind(body: string): unknown {
  try {
    const value: unknown = JSON.parse(body);
    return typeof value === 'object' && value !== null ? (value as Record<string, unknown>).k : undefined;
  } catch {
    return undefined;
  }
}

/** The system message that opens a thread. */
export function isDerivedFromMessage(message: Pick<Message, 'kind' | 'body'>): boolean {
  return message.kind === 'system' && jsonKind(message.body) === 'derived.from';
}

/** The `k` of a system message's JSON body, when it has a string one. */
export function systemKind(message: Pick<Message, 'kind' | 'body'>): string | null {
  if (message.kind !== 'system') return null;
  const k = jsonKind(message.body);
  return typeof k === 'string' ? k : null;
}
