import type { Bootstrap, Conversation } from '../../core/entities';
import { isSideChat, lastActivityAt } from '../kit';

const trayChatLimit = 8;

/** The chats the tray offers: where I can post, no side chats or threads, pinned first, then latest. */
export function trayChats(data: Bootstrap | null): Conversation[] {
  if (!data) return [];
  return data.conversations
    .filter((c) => c.canPost !== false && !isSideChat(c) && !c.parentId)
    .sort((a, b) => {
      const pinned = Number(Boolean(b.pinnedAt)) - Number(Boolean(a.pinnedAt));
      if (pinned) return pinned;
      const at = lastActivityAt(a);
      const bt = lastActivityAt(b);
      return at === bt ? 0 : at < bt ? 1 : -1;
    })
    .slice(0, trayChatLimit);
}
