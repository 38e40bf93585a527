// Which group the community page shows, remembered per user, and the posts it lists.
import type { Conversation, Message } from '../../core/entities';
import { readKey, writeKey } from '../../frame/kit';
import { isTextMessage, isViewOnce } from '../messages/messageActions';

const NEWS_WORDS = ['novedades', 'comunidad', 'announcements', 'community'];

export const communityKey = (userId: string) => `tolmur:community:${userId}`;

export function groupConversations(list: readonly Conversation[]): Conversation[] {
  return list.filter((c) => c.kind === 'group' || c.kind === 'internal');
}

/** The first group named like a news channel. */
export function findCommunityGroup(list: readonly Conversation[]): Conversation | null {
  return groupConversations(list).find((c) => NEWS_WORDS.some((word) => (c.name ?? '').toLocaleLowerCase().includes(word))) ?? null;
}

export function textMessagesNewestFirst(messages: readonly Message[]): Message[] {
  return messages.filter((m) => isTextMessage(m) && !m.deletedAt && !isViewOnce(m)).sort((a, b) => b.seq - a.seq);
}

/** The stored choice while it is still one of my groups, else a group named like a news channel. */
export function chosenCommunityId(userId: string, list: readonly Conversation[]): string | null {
  const stored = readKey(communityKey(userId));
  const candidates = groupConversations(list);
  if (stored && candidates.some((c) => c.id === stored)) return stored;
  return findCommunityGroup(candidates)?.id ?? null;
}

export function storeCommunityChoice(userId: string, conversationId: string): void {
  writeKey(communityKey(userId), conversationId);
}
