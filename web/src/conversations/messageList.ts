// The rows of the conversation view, built from the store's window: which messages a filter shows,
// day separators, the unread divider, continuations of one author, and the outbox after them all.
import type { Issue, Message, Topic } from '../core/entities';
import type { OutboxItem } from '../core/store/state';
import { systemKind } from '../groups/readPosition';
import { isIssueActivity } from './messageRules';

/** The filter that shows every topic. */
export const allTopicsFilter = '__all';

export type ListItem =
  | { type: 'day'; key: string; at: string }
  | { type: 'msg'; key: string; m: Message; cont: boolean }
  | { type: 'new'; key: 'new-line' }
  | { type: 'pending'; key: string; p: OutboxItem };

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
  const items: ListItem[] = [];
  let day: string | null = null;
  let dividerPlaced = false;
  for (const m of input.messages) {
    if (!isShown(m, input)) continue;
    const thisDay = timeOf(m).day;
    const startsDay = thisDay !== day;
    if (!dividerPlaced && input.dividerSeq !== null && m.seq >= input.dividerSeq) {
      dividerPlaced = true;
      items.push({ type: 'new', key: 'new-line' });
    }
    if (startsDay) {
      day = thisDay;
      items.push({ type: 'day', key: `day-${thisDay}`, at: m.createdAt });
    }
    const previous = items[items.length - 1];
    items.push({ type: 'msg', key: m.id, m, cont: !startsDay && continues(previous, m, input.dividerSeq) });
  }
  const queued = input.pending.filter((p) => p.conversationId === input.conversationId);
  if (queued.length === 0) return items;
  const delivered = new Set(input.messages.map((m) => m.clientMessageId).filter(Boolean));
  for (const p of queued) if (!delivered.has(p.clientMessageId)) items.push({ type: 'pending', key: p.clientMessageId, p });
  return items;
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
  for (const m of messages) {
    if (m.seq <= base || seenAhead.has(m.seq) || m.deletedAt || (m.kind ?? 'text') !== 'text' || m.authorId === meId) continue;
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
