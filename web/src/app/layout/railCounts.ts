// The counts and dots of the rail and the bottom tab bar, from the store's state.
import type { Bootstrap, CalendarEvent, Call, Conversation, Issue } from '../../core/entities';
import { effectiveUnread, isDerivedThread, isMuted, isSideChat } from '../../frame/kit';
import { localDateKey } from '../../core/calendarKeys';

export const isGroupConversation = (c: Conversation) => Boolean(c.workspaceId) && !isSideChat(c);
export const isChatConversation = (c: Conversation) => (c.kind === 'direct' || c.kind === 'multi') && !isDerivedThread(c);

export function mentionTotal(conversations: readonly Conversation[]): number {
  let total = 0;
  for (const c of conversations) total += c.unreadMentions ?? 0;
  return total;
}

export function unreadTotal(conversations: readonly Conversation[], which: (c: Conversation) => boolean): number {
  let total = 0;
  for (const c of conversations) if (which(c)) total += effectiveUnread(c);
  return total;
}

/** The tab bar's sum: raw unread, a muted conversation counting nothing even with mentions. */
export function unmutedUnreadTotal(conversations: readonly Conversation[], which: (c: Conversation) => boolean): number {
  let total = 0;
  for (const c of conversations) if (which(c) && !isMuted(c)) total += c.unread ?? 0;
  return total;
}

const SOON_MS = 7_200_000;

export function hasEventSoon(data: Bootstrap | null, events: Record<string, CalendarEvent>, now = Date.now()): boolean {
  const me = data?.me.id;
  if (!me) return false;
  return Object.values(events).some((e) => {
    if (e.cancelledAt) return false;
    if (Date.parse(e.startsAt) - now >= SOON_MS || Date.parse(e.endsAt) <= now) return false;
    if (e.organizerId === me) return true;
    const invitee = e.invitees?.find((i) => i.userId === me);
    return Boolean(invitee) && invitee?.rsvp !== 'no';
  });
}

export function hasTaskDue(data: Bootstrap | null, issues: Record<string, Issue>, now = new Date()): boolean {
  const me = data?.me.id;
  if (!me) return false;
  const today = localDateKey(now);
  return Object.values(issues).some((i) => i.ownerId === me && !i.closedAt && Boolean(i.dueDate) && (i.dueDate ?? '').slice(0, 10) <= today);
}

export function hasLiveCall(calls: Record<string, Call | null>): boolean {
  return Object.values(calls).some((c) => c !== null && !c.endedAt && (c.activeUserIds?.length ?? 0) > 0);
}

export interface OverflowItem {
  name: 'notes' | 'files' | 'people' | 'agents' | 'alerts' | 'community' | 'organize' | 'saved' | 'scheduled' | 'signed';
  label: string;
  icon: string;
  path: string;
}

export const railOverflowItems: readonly OverflowItem[] = [
  { name: 'notes', label: 'nav.notes', icon: '📝', path: '/notas' },
  { name: 'files', label: 'nav.files', icon: '▣', path: '/archivos' },
  { name: 'people', label: 'nav.directory', icon: '◎', path: '/participantes' },
  { name: 'agents', label: 'nav.agents', icon: '🤖', path: '/agentes' },
  { name: 'alerts', label: 'nav.alerts', icon: '⏰', path: '/alertas' },
  { name: 'community', label: 'nav.community', icon: '📣', path: '/comunidad' },
  { name: 'organize', label: 'nav.organize', icon: '▤', path: '/organizar' },
  { name: 'saved', label: 'nav.saved', icon: '🔖', path: '/ver-despues' },
  { name: 'scheduled', label: 'nav.scheduled', icon: '🕒', path: '/programados' },
  { name: 'signed', label: 'nav.signed', icon: '✍️', path: '/firmas' },
];

/** Heights in the rail's own pixels (rail.css): an item, the gap between items, the separator with its extra gap. */
const RAIL_ITEM = 56;
const RAIL_ITEM_MIN = 36;
const RAIL_GAP = 2;
const RAIL_SEPARATOR = 11;

export interface RailLayout {
  /** The height of every item, More included: below the full height when the fixed items would not fit. */
  item: number;
  /** How many overflow items show directly; the rest are listed under More. */
  fit: number;
}

/**
 * How the rail fills its measured height without cutting an item: the overflow items that fit whole
 * below the fixed ones show directly and the rest go under More; when not even the fixed items and
 * More fit at full height, the items shrink until they do. `chrome` is the height of the logo, the
 * profile button and the rail's padding.
 */
export function railLayout(railHeight: number, chrome: number, fixedCount: number): RailLayout {
  const need = (item: number, shown: number, more: boolean) =>
    chrome + (fixedCount + shown) * item + (fixedCount + shown - 1) * RAIL_GAP + RAIL_SEPARATOR + (more ? item : 0);
  const room = railHeight - chrome - RAIL_SEPARATOR - (fixedCount - 1) * RAIL_GAP;
  const item = need(RAIL_ITEM, 0, true) <= railHeight ? RAIL_ITEM : Math.max(RAIL_ITEM_MIN, Math.floor(room / (fixedCount + 1)));
  const all = railOverflowItems.length;
  if (need(item, all, false) <= railHeight) return { item, fit: all };
  let fit = 0;
  while (fit + 1 < all && need(item, fit + 1, true) <= railHeight) fit += 1;
  return { item, fit };
}
