// Small helpers shared by several groups of the store and by the screens.
import type { Message } from './entities';

/** A random UUID; where the page lacks one, random base-36 text followed by the time in base 36. */
export function randomId(): string {
  const c = globalThis.crypto;
  if (c && typeof c.randomUUID === 'function') return c.randomUUID();
  return Math.random().toString(36).slice(2) + Date.now().toString(36);
}

/**
 * The list with the message in place: the same id is replaced where it stands; a new message is
 * appended, and the list sorted by seq unless it lands after the last one.
 */
export function upsertBySeq(messages: readonly Message[], message: Message): Message[] {
  const index = messages.findIndex((m) => m.id === message.id);
  if (index >= 0) {
    const next = messages.slice();
    next[index] = message;
    return next;
  }
  const last = messages[messages.length - 1];
  const next = [...messages, message];
  if (last && message.seq <= last.seq) next.sort((a, b) => a.seq - b.seq);
  return next;
}

export type ViewOnceState = 'sent' | 'opened' | 'unopened';

export function viewOnceStateFor(message: Message, userId: string): ViewOnceState | null {
  if (!message.viewOnce) return null;
  if (message.authorId === userId) return 'sent';
  if (message.viewOnceState === 'opened' || message.openedBy?.some((o) => o.userId === userId)) return 'opened';
  return 'unopened';
}

/** The service's origin, fixed when the client is built; empty means the page's own origin. */
export const serviceOrigin: string = __SERVICE_ORIGIN__.replace(/\/+$/, '');

/** A link or media address at the service: its origin (the page's own when none is set) and the path. */
export function absoluteUrl(path: string): string {
  return (serviceOrigin || globalThis.location?.origin || '') + path;
}

/** The first n UTF-16 code units of the text, cut before a surrogate pair that would be split. */
export function cutCodeUnits(text: string, n: number): string {
  if (text.length <= n) return text;
  const code = text.charCodeAt(n - 1);
  return text.slice(0, code >= 0xd800 && code <= 0xdbff ? n - 1 : n);
}
