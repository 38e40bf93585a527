import { absoluteUrl } from '../../core/helpers';
import type { Message } from '../../core/entities';
import { basePath, currentPathname } from '../router';

/**
 * The origin of links meant for other people: the page's own over the web; inside the desktop shell,
 * whose page scheme nobody else can open, the service's public web origin.
 */
export function linkOrigin(): string {
  if (location.protocol === 'http:' || location.protocol === 'https:') return location.origin;
  return absoluteUrl('') || location.origin;
}

export function conversationUrl(id: string): string {
  return `${linkOrigin()}${basePath}/c/${id}`;
}

/** The address that opens a conversation at one message. */
export function messageUrl(message: Pick<Message, 'conversationId' | 'seq'>): string {
  return `${conversationUrl(message.conversationId)}?m=${message.seq}`;
}

/** The conversation the page's address shows, when it shows one. */
export function currentConversationId(): string | null {
  const found = /^\/c\/([^/?#]+)/.exec(currentPathname());
  if (!found) return null;
  try {
    return decodeURIComponent(found[1]);
  } catch {
    return found[1];
  }
}
