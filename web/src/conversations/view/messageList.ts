// The rows of the conversation view, built from the store's window: which messages a filter shows,
// day separators, the unread divider, continuations of one author, and the outbox after them all.
import type { Issue, Message, Topic } from '../../core/entities';
import { noteSharedPrefix, sharedPrefix } from '../../core/helpers';
import type { OutboxItem } from '../../core/store/state';
import { systemKind } from './readPosition';
import { isIssueActivity } from '../messages/messageRules';
import { nearestKey } from '../../frame/windowing';

/** The filter that shows every topic. */
export const allTopicsFilter = '__all';

export type ListItem =
  | { type: 'day'; key: string; at: string }
  | { type: 'msg'; key: string; m: Message; cont: boolean }
  | { type: 'new'; key: 'new-line' }
  | { type: 'pending'; key: string; p: OutboxItem }
  | { type: 'links'; key: string; msgs: Message[] };

const CONTINUATION_MS = 300000;

export interface ListInput {
  messages: readonly Message[];
  pending: readonly OutboxItem[];
  conversationId: string;
  /** Seq of the first unread message the divider goes above. */
  dividerSeq: number | null;
  /** null: general (or everything when no topic is active), a topic id, or every topic. */
  filter: string | null;
  activeTopicIds: ReadonlySet<string>;
  showActivity: boolean;
  jumped: ReadonlySet<number>;
  issues: Readonly<Record<string, Issue>>;
}

function createdIssueTopic(m: Message, issues: Readonly<Record<string, Issue>>): string | null | undefined {
  if (systemKind(m) !== 'issue.created') return undefined;
  try {
    const issueId = (JSON.parse(m.body) as { issueId?: unknown }).issueId;
    return typeof issueId === 'string' ? (issues[issueId]?.topicId ?? null) : null;
  } catch {
    return null;
  }
}

/** Whether the message shows under the view's switches and filter. */
export function isShown(m: Message, input: Pick<ListInput, 'filter' | 'activeTopicIds' | 'showActivity' | 'jumped' | 'issues'>): boolean {
  const jumped = input.jumped.has(m.seq);
  if (!input.showActivity && !jumped && isIssueActivity(m)) return false;
  const filter = input.filter;
  if (filter === allTopicsFilter) return true;
  if (filter !== null) return m.topicId === filter || createdIssueTopic(m, input.issues) === filter;
  if (input.activeTopicIds.size === 0 || jumped) return true;
  const issueTopic = createdIssueTopic(m, input.issues);
  return !(m.topicId && input.activeTopicIds.has(m.topicId)) && !(issueTopic && input.activeTopicIds.has(issueTopic));
}

function continues(previous: ListItem | undefined, m: Message, dividerSeq: number | null): boolean {
  if (previous?.type !== 'msg') return false;
  const p = previous.m;
  return (
    (p.kind ?? 'text') === 'text' &&
    (m.kind ?? 'text') === 'text' &&
    p.authorId === m.authorId &&
    !m.replyTo &&
    !m.forwarded &&
    timeOf(m).at - timeOf(p).at < CONTINUATION_MS &&
    m.seq !== dividerSeq
  );
}

// A message's calendar day and time, read once per message object: rebuilding the rows of a long
// window must not parse every date again.
const times = new WeakMap<Message, { day: string; at: number }>();
function timeOf(m: Message): { day: string; at: number } {
  let time = times.get(m);
  if (!time) {
    const at = Date.parse(m.createdAt);
    time = { day: new Date(at).toDateString(), at };
    times.set(m, time);
  }
  return time;
}

export function buildMessageList(input: ListInput): ListItem[] {
  return messageRows(null, input).items;
}

/** The rows of one input, with what lets a later input reuse them. */
export interface MessageRows {
  input: ListInput;
  items: ListItem[];
  /** starts[i]: how many rows come before those of message i; starts[n]: the rows of all messages, before the outbox's. */
  starts: Int32Array;
  /** The unread divider's row, or -1. */
  dividerAt: number;
}

const sameSwitches = (a: ListInput, b: ListInput) =>
  a.conversationId === b.conversationId &&
  a.dividerSeq === b.dividerSeq &&
  a.filter === b.filter &&
  a.activeTopicIds === b.activeTopicIds &&
  a.showActivity === b.showActivity &&
  a.jumped === b.jumped &&
  a.issues === b.issues;

/**
 * The rows of the input. A row depends only on its message and those before it, so with the same
 * switches the rows of the messages an earlier build shares as a leading run are taken over as they
 * are, and only the rest is built: a message arriving at the end of a long window costs its own
 * rows and the outbox's, not the whole list.
 */
export function messageRows(previous: MessageRows | null, input: ListInput): MessageRows {
  const messages = input.messages;
  const reused = previous && sameSwitches(previous.input, input) ? sharedPrefix(previous.input.messages, messages) : 0;
  const items = previous && reused > 0 ? previous.items.slice(0, previous.starts[reused]) : [];
  const starts = new Int32Array(messages.length + 1);
  if (previous && reused > 0) starts.set(previous.starts.subarray(0, reused));
  const last = items[items.length - 1];
  let day: string | null = last?.type === 'msg' ? timeOf(last.m).day : null;
  let dividerAt = previous && previous.dividerAt < items.length ? previous.dividerAt : -1;
  for (let index = reused; index < messages.length; index++) {
    const m = messages[index];
    starts[index] = items.length;
    if (!isShown(m, input)) continue;
    const thisDay = timeOf(m).day;
    const startsDay = thisDay !== day;
    if (dividerAt < 0 && input.dividerSeq !== null && m.seq >= input.dividerSeq) {
      dividerAt = items.length;
      items.push({ type: 'new', key: 'new-line' });
    }
    if (startsDay) {
      day = thisDay;
      items.push({ type: 'day', key: `day-${thisDay}`, at: m.createdAt });
    }
    const previousItem = items[items.length - 1];
    items.push({ type: 'msg', key: m.id, m, cont: !startsDay && continues(previousItem, m, input.dividerSeq) });
  }
  starts[messages.length] = items.length;
  const queued = input.pending.filter((p) => p.conversationId === input.conversationId);
  if (queued.length > 0) {
    const delivered = new Set(messages.map((m) => m.clientMessageId).filter(Boolean));
    for (const p of queued) if (!delivered.has(p.clientMessageId)) items.push({ type: 'pending', key: p.clientMessageId, p });
  }
  if (previous && reused > 0) noteSharedPrefix(previous.items, items, previous.starts[reused]);
  return { input, items, starts, dividerAt };
}

/** The row of the key, looked for outward from `near`, where the row is expected to be. */
export function rowOfKey(rows: MessageRows, key: string, near = 0): number | undefined {
  if (key === 'new-line') return rows.dividerAt >= 0 ? rows.dividerAt : undefined;
  return nearestKey(rows.items, key, near);
}

/** The index of the first message of a window (ascending by seq) whose seq lies above the given one. */
export function firstAfter(messages: readonly Message[], seq: number): number {
  let low = 0;
  let high = messages.length;
  while (low < high) {
    const mid = (low + high) >> 1;
    if (messages[mid].seq <= seq) low = mid + 1;
    else high = mid;
  }
  return low;
}

/** Messages by id, kept in step with a window that mostly changes at its end. */
export class MessageIndex {
  private messages: readonly Message[] = [];
  private readonly byId = new Map<string, Message>();

  /** Brings the index to the window, touching only the messages after the leading run both share. */
  update(messages: readonly Message[]): this {
    const kept = sharedPrefix(this.messages, messages);
    for (let i = kept; i < this.messages.length; i++) this.byId.delete(this.messages[i].id);
    for (let i = kept; i < messages.length; i++) this.byId.set(messages[i].id, messages[i]);
    this.messages = messages;
    return this;
  }

  get(id: string): Message | undefined {
    return this.byId.get(id);
  }
}

/** The topic key of a message for unread counts: its active topic, else "" (general). */
const topicKey = (m: Message, active: ReadonlySet<string>) => (m.topicId && active.has(m.topicId) ? m.topicId : '');

/** Someone else's text messages after the read position, not seen ahead, by topic key. */
export function unreadByTopic(
  messages: readonly Message[],
  base: number,
  seenAhead: ReadonlySet<number>,
  meId: string | undefined,
  active: ReadonlySet<string>,
): Map<string, number> {
  const counts = new Map<string, number>();
  for (let i = firstAfter(messages, base); i < messages.length; i++) {
    const m = messages[i];
    if ( seenAhead.has(m.seq) || m.deletedAt || (m.kind ?? 'text') !== 'text' || m.authorId === meId) continue;
    const key = topicKey(m, active);
    counts.set(key, (counts.get(key) ?? 0) + 1);
  }
  return counts;
}

export function unreadInFilter(counts: ReadonlyMap<string, number>, filter: string | null): number {
  if (filter === allTopicsFilter) return [...counts.values()].reduce((a, b) => a + b, 0);
  return counts.get(filter ?? '') ?? 0;
}

/** Active topics once per id by position (ties by list order), those with unread messages first. */
export function orderTopics(topics: readonly Topic[], counts: ReadonlyMap<string, number>): Topic[] {
  const seen = new Set<string>();
  const kept = topics
    .map((t, index) => ({ t, index }))
    .filter(({ t }) => !t.archivedAt && !seen.has(t.id) && seen.add(t.id))
    .sort((a, b) => (a.t.position ?? 0) - (b.t.position ?? 0) || a.index - b.index)
    .map(({ t }) => t);
  return [...kept.filter((t) => (counts.get(t.id) ?? 0) > 0), ...kept.filter((t) => !(counts.get(t.id) ?? 0))];
}

/** The next key with unread messages other than the filter's: topics in order, then general (""). */
export function nextPendingTopic(topics: readonly Topic[], counts: ReadonlyMap<string, number>, filter: string | null): { key: string; n: number } | null {
  const current = filter === allTopicsFilter ? null : (filter ?? '');
  for (const key of [...orderTopics(topics, counts).map((t) => t.id), '']) {
    const n = counts.get(key) ?? 0;
    if (key !== current && n > 0) return { key, n };
  }
  return null;
}

/** The first unread seq under a topic key, skipping what was seen ahead. */
export function firstUnreadInTopic(
  messages: readonly Message[],
  key: string,
  base: number,
  seenAhead: ReadonlySet<number>,
  meId: string | undefined,
  active: ReadonlySet<string>,
): number | null {
  const m = messages.find(
    (x) => x.seq > base && !seenAhead.has(x.seq) && !x.deletedAt && (x.kind ?? 'text') === 'text' && x.authorId !== meId && topicKey(x, active) === key,
  );
  return m?.seq ?? null;
}

/** The filter a jump to the message shows it under. */
export function topicToShow(m: Message, filter: string | null, active: ReadonlySet<string>): string | null {
  if (active.size === 0) return null;
  if (filter === allTopicsFilter) return allTopicsFilter;
  return m.topicId && active.has(m.topicId) ? m.topicId : allTopicsFilter;
}
