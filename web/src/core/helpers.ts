// Small helpers shared by several groups of the store and by the screens.
import type { Message } from './entities';

/** A random UUID; where the page lacks one, random base-36 text followed by the time in base 36. */
export function randomId(): string {
  const c = globalThis.crypto;
  if (c && typeof c.randomUUID === 'function') return c.randomUUID();
  return Math.random().toString(36).slice(2) + Date.now().toString(36);
}

/**
 * Lists made from an earlier one: how many of its leading entries they kept as they were. The earlier
 * list is held weakly, so a long line of windows does not keep every older window alive.
 */
const madeFrom = new WeakMap<readonly unknown[], { from: WeakRef<readonly unknown[]>; kept: number }>();
/** How far back a chain of such lists is followed. */
const MADE_FROM_STEPS = 8;

/**
 * Notes that `next` begins with the first `kept` entries of `previous`. Lists of the state are never
 * changed once made, so the note holds for as long as both lists live.
 */
export function noteSharedPrefix(previous: readonly unknown[], next: readonly unknown[], kept: number): void {
  madeFrom.set(next, { from: new WeakRef(previous), kept });
}

/**
 * How many leading entries the two lists share, compared by identity. A list noted as made from the
 * other (directly or over a few steps) skips what it kept, so a message added to a long window costs
 * its readers one step, not a walk through the window.
 */
export function sharedPrefix<T>(a: readonly T[], b: readonly T[]): number {
  if (a === b) return a.length;
  const n = Math.min(a.length, b.length);
  let i = 0;
  let list: readonly unknown[] = b;
  let kept = n;
  for (let step = 0; step < MADE_FROM_STEPS; step++) {
    const note = madeFrom.get(list);
    if (!note) break;
    const from = note.from.deref();
    if (!from) break;
    kept = Math.min(kept, note.kept);
    if (from === a) {
      i = kept;
      break;
    }
    list = from;
  }
  while (i < n && a[i] === b[i]) i++;
  return i;
}

/**
 * The list with the message in place: the same id is replaced where it stands; a new message is
 * appended, and the list sorted by seq unless it lands after the last one.
 */
export function upsertBySeq(messages: readonly Message[], message: Message): Message[] {
  const index = positionOf(messages, message.id);
  if (index >= 0) {
    const next = messages.slice();
    next[index] = message;
    carryPositions(messages, next);
    noteSharedPrefix(messages, next, index);
    return next;
  }
  const last = messages[messages.length - 1];
  const next = [...messages, message];
  if (last && message.seq <= last.seq) next.sort((a, b) => a.seq - b.seq);
  else {
    carryPositions(messages, next, message.id);
    noteSharedPrefix(messages, next, messages.length);
  }
  return next;
}

/**
 * Where each message id stands in a window, shared along a line of windows that each replaced or
 * appended one message of the one before: such a change moves no message, so one map serves them
 * all, and only its newest window (`tip`) is sure to find every id it holds in it.
 */
interface IdPositions {
  positions: Map<string, number>;
  tip: readonly Message[];
}

const idPositions = new WeakMap<readonly Message[], IdPositions>();

/** The index of the id in the window, or -1. */
function positionOf(messages: readonly Message[], id: string): number {
  let index = idPositions.get(messages);
  if (!index) {
    index = { positions: new Map(messages.map((m, i) => [m.id, i])), tip: messages };
    idPositions.set(messages, index);
  }
  const at = index.positions.get(id);
  if (at !== undefined && messages[at]?.id === id) return at;
  if (index.tip === messages) return -1;
  return messages.findIndex((m) => m.id === id);
}

/** Hands the positions of the window on to the next one when that only replaced or appended (`added`) a message. */
function carryPositions(messages: readonly Message[], next: readonly Message[], added?: string): void {
  const index = idPositions.get(messages);
  if (!index || index.tip !== messages) return;
  if (added !== undefined) index.positions.set(added, next.length - 1);
  index.tip = next;
  idPositions.set(next, index);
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
