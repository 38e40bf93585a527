// Which conversations each sidebar list holds, in the one list order.
import type { Bootstrap, Conversation, WaChat } from '../core/entities';
import {
  childrenByParent,
  compareConversations,
  isDerivedThread,
  threadUnreadTotal,
  waChatAsConversation,
  waInboxChats,
  withThreadUnread,
} from '../frame/kit';
import { matchesHomeFilter } from '../frame/layout/homeFilter';

export type ListEntry = { kind: 'conversation'; c: Conversation; threadUnread: number } | { kind: 'wa'; chat: WaChat; c: Conversation };

/** Direct and multi conversations, side chats included, derived threads left out, in list order. */
export function privateChats(data: Bootstrap, tab = 'all'): Conversation[] {
  return data.conversations
    .filter((c) => (c.kind === 'direct' || c.kind === 'multi') && !isDerivedThread(c) && matchesHomeFilter(c, tab))
    .sort(compareConversations);
}

/** Root groups with their derived threads counted in. */
function groupEntries(data: Bootstrap, tab: string): ListEntry[] {
  const children = childrenByParent(data.conversations);
  return data.conversations
    .filter((c) => c.workspaceId && (c.kind === 'group' || c.kind === 'internal') && !c.parentId)
    .map((c) => {
      const family = children.get(c.id) ?? [];
      return { kind: 'conversation' as const, c: withThreadUnread(c, family), threadUnread: threadUnreadTotal(c, family) };
    })
    .filter((e) => matchesHomeFilter(e.c, tab));
}

export function waEntries(data: Bootstrap, place: 'all' | 'groups' | 'dms', tab: string): ListEntry[] {
  return waInboxChats(data.waInbox, place)
    .map((chat) => ({ kind: 'wa' as const, chat, c: waChatAsConversation(chat) }))
    .filter((e) => matchesHomeFilter(e.c, tab));
}

const byConversation = (a: ListEntry, b: ListEntry) => compareConversations(a.c, b.c);

export function inboxEntries(data: Bootstrap, tab: string): ListEntry[] {
  const chats = privateChats(data, tab).map((c) => ({ kind: 'conversation' as const, c, threadUnread: 0 }));
  return [...groupEntries(data, tab), ...chats, ...waEntries(data, 'all', tab)].sort(byConversation);
}

export function directEntries(data: Bootstrap, tab: string): ListEntry[] {
  const chats = privateChats(data, tab).map((c) => ({ kind: 'conversation' as const, c, threadUnread: 0 }));
  return [...chats, ...waEntries(data, 'dms', tab)].sort(byConversation);
}
