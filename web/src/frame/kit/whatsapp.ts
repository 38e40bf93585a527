// WhatsApp chats shown among conversations in mixed lists.
import type { Conversation, WaChat } from '../../core/entities';

export function waChatKey(chat: WaChat): string {
  return `wa:${chat.accountId}:${chat.jid}`;
}

export const isWaGroupJid = (jid: string) => jid.endsWith('@g.us');

/** A conversation-shaped record, so that the list order and buckets place the chat among conversations. */
export function waChatAsConversation(chat: WaChat): Conversation {
  return {
    id: waChatKey(chat),
    kind: isWaGroupJid(chat.jid) ? 'group' : 'direct',
    name: chat.name ?? null,
    workspaceId: null,
    memberIds: [],
    pinnedAt: chat.inboxPinnedAt ?? null,
    unread: chat.unread ?? 0,
    unreadMentions: 0,
    mutedUntil: null,
    openIssues: 0,
    lastMessageAt: chat.lastMessageAt ?? null,
    lastHumanPreview: null,
    parentId: null,
  };
}

export function waInboxChats(chats: readonly WaChat[] | null | undefined, place: 'all' | 'groups' | 'dms'): WaChat[] {
  return (chats ?? []).filter((chat) => !chat.hidden && chat.inboxPlace && (place === 'all' || chat.inboxPlace === place));
}
