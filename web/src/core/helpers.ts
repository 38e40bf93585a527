// Small helpers shared by several groups of the store and by the screens.
import type { Message } from './entities';

/** A random UUID; where the page lacks one, random base-36 text followed by the time in base 36. */
export function randomId(): string {
  const c = globalThis.crypto;
  if (c && typeof c.randomUUID === 'function') return c.randomUUID();
  return Math.random().toString(36).slice(2) + Date.now().toString(36);
}

/**
 * Lists made from an earlier one: how many of its leading entries they kept as they were. Only the
 * newest step of a line is kept, so a long line of windows does not keep every older window alive.
 */
const madeFrom = new WeakMap<readonly unknown[], { from: readonly unknown[]; kept: number }>();

/**
 * Notes that `next` begins with the first `kept` entries of `previous`, in place of what was noted of
 * `previous`. Lists of the state are never changed once made, so the note holds.
 */
export function noteSharedPrefix(previous: readonly unknown[], next: readonly unknown[], kept: number): void {
  madeFrom.delete(previous);
  madeFrom.set(next, { from: previous, kept });
}

/**
 * How many leading entries the two lists share, compared by identity. A list noted as made from the
 * other skips what it kept, so a message added to a long window costs its readers one step, not a
 * walk through the window.
 */
export function sharedPrefix<T>(a: readonly T[], b: readonly T[]): number {
  if (a === b) return a.length;
  const n = Math.min(a.length, b.length);
  const note = madeFrom.get(b);
  let i = note?.from === a ? Math.min(n, note.kept) : 0;
  while (i < n && a[i] === b[i]) i++;
  return i;
}

/**
 * The list with the message in place: the same id is replaced where it stands; a new message is
 * appended, and the list sorted by seq unless it lands after the last one.
 */
export function upsertBySeq(messages: readonly Message[], message: Message): Message[] {
  // A short window is searched: keeping positions and notes for it would cost more than the search.
  const long = messages.length >= LONG_WINDOW;
  return upsertAt(messages, message, long ? positionOf(messages, message.id) : messages.findIndex((m) => m.id === message.id));
}

/** `upsertBySeq` for a caller that knows where the message's id stands in the list (-1: nowhere). */
export function upsertAt(messages: readonly Message[], message: Message, index: number): Message[] {
  const long = messages.length >= LONG_WINDOW;
  if (index >= 0) {
    const next = messages.slice();
    next[index] = message;
    if (long) {
      carryPositions(messages, next);
      noteSharedPrefix(messages, next, index);
    }
    return next;
  }
  const last = messages[messages.length - 1];
  const next = [...messages, message];
  if (last && message.seq <= last.seq) next.sort((a, b) => a.seq - b.seq);
  else if (long) {
    carryPositions(messages, next, message.id);
    noteSharedPrefix(messages, next, messages.length);
  }
  return next;
}

/** From this many messages on, a window's ids are looked up through kept positions. */
const LONG_WINDOW = 1000;

/**
 * Where each message id stands in a window, shared along a line of windows that each replaced or
 * appended one message of the one before: such a change moves no message, so one map serves them all.
 * An id is entered once, where it first came, and never moved or removed: every id of every window of
 * the line is in it, so an id it lacks is in none of them.
 */
const idPositions = new WeakMap<readonly Message[], Map<string, number>>();

/** The index of the id in the window, or -1. */
function positionOf(messages: readonly Message[], id: string): number {
  let positions = idPositions.get(messages);
  if (!positions) {
    positions = new Map();
    messages.forEach((m, i) => positions!.has(m.id) || positions!.set(m.id, i));
    idPositions.set(messages, positions);
  }
  const at = positions.get(id);
  if (at === undefined) return -1;
  if (messages[at]?.id === id) return at;
  // Entered by another window made from the same one: this window may hold the id elsewhere.
  return messages.findIndex((m) => m.id === id);
}

/** Hands the positions of the window on to the next one when that only replaced or appended (`added`) a message. */
function carryPositions(messages: readonly Message[], next: readonly Message[], added?: string): void {
  const positions = idPositions.get(messages);
  if (!positions) return;
  if (added !== undefined && !positions.has(added)) positions.set(added, next.length - 1);
  idPositions.set(next, positions);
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
