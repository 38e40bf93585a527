// What a message row tells the other features' entries of its bar and menu.
import type { Bootstrap, Conversation, Message } from '../../core/entities';
import { clientStore } from '../../core/store/clientStore';
import type { MessageActionContext } from '../../frame/extensions';
import { isTextMessage, isViewOnce, shownBody } from './messageActions';

/**
 * The context of a message's entries. Rows keep a bootstrap that may predate a conversation opened
 * since, so the conversation is looked up in the store's current one first.
 */
export function messageActionContext(m: Message, data: Bootstrap, canPost: boolean, embedded: boolean, conversation?: Conversation): MessageActionContext | null {
  const find = (d: Bootstrap | null | undefined) => d?.conversations.find((c) => c.id === m.conversationId);
  const conv = conversation ?? find(clientStore.getState().data) ?? find(data);
  if (!conv) return null;
  return { message: m, conversation: conv, data, canPost, embedded, viewOnce: isViewOnce(m), text: isTextMessage(m) && !m.deletedAt ? shownBody(m) : '' };
}
