// The chats pane reads its list page by page; a chat can come again on a later page when it moved
// while the pages were read.
import type { WaChat } from '../core/entities';
import { sortWaChats } from './waChats';

export const waChatId = (chat: Pick<WaChat, 'accountId' | 'jid'>) => `${chat.accountId}|${chat.jid}`;

/** The held list with a further page merged in: one entry per chat, the page's replacing the held one, sorted. */
export function mergeWaChatPage(held: readonly WaChat[], page: readonly WaChat[]): WaChat[] {
  const byId = new Map<string, WaChat>();
  for (const chat of held) byId.set(waChatId(chat), chat);
  for (const chat of page) byId.set(waChatId(chat), chat);
  return sortWaChats([...byId.values()]);
}
