// The counts and dots of the rail and the bottom tab bar, from the store's state.
import type { Bootstrap, CalendarEvent, Call, Conversation, Issue } from '../../core/entities';
import { effectiveUnread, isDerivedThread, isMuted, isSideChat } from '../../frame/kit';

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

function localDateKey(now: Date): string {
  const pad = (n: number) => String(n).padStart(2, '0');
  return `${now.getFullYear()}-${pad(now.getMonth() + 1)}-${pad(now.getDate())}`;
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

/** How many overflow items the rail shows directly, from its measured height. */
export function overflowFit(railHeight: number, itemHeight: number | null, mail: boolean, calls: boolean): number {
  const fixed = 8 + (mail ? 1 : 0) + (calls ? 1 : 0);
  const fit = Math.floor((railHeight - 132) / ((itemHeight ?? 58) + 2)) - fixed;
  return Math.max(3, Math.min(10, fit));
}
