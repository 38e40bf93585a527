import type { Conversation } from '../../core/entities';
import { isMuted } from '../kit';
import { readKey, writeKey } from '../kit/storage';

export type HomeFilter = 'all' | 'unread' | 'mentions';

/** Whether a conversation passes a list filter; the sidebar's three and the lists' own. */
export function matchesHomeFilter(c: Conversation, filter: string): boolean {
  switch (filter) {
    case 'unread':
      return (c.unread ?? 0) > 0 && (!isMuted(c) || (c.unreadMentions ?? 0) > 0);
    case 'mentions':
      return (c.unreadMentions ?? 0) > 0;
    case 'issues':
      return (c.openIssues ?? 0) > 0;
    case 'chats':
      return c.kind === 'direct' || c.kind === 'multi';
    case 'sides':
      return c.deriveKind === 'side';
    default:
      return true;
  }
}

const HOME_TAB_KEY = 'brondix:homeTab';

export function readHomeFilter(): HomeFilter {
  const stored = readKey(HOME_TAB_KEY);
  return stored === 'unread' || stored === 'mentions' ? stored : 'all';
}

export function storeHomeFilter(filter: HomeFilter): void {
  writeKey(HOME_TAB_KEY, filter);
}
