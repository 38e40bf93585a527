// What every WhatsApp chat list shares: the categories, the order, the times and addresses, and the
// page-wide work-only filter.
import { useSyncExternalStore } from 'react';
import type { WaCategory, WaChat } from '../core/entities';
import { formatListTime, readKey, writeKey } from '../frame/kit';
import { isWaGroupJid } from '../frame/kit/whatsapp';

export const waCategories: readonly WaCategory[] = ['trabajo', 'clientes', 'familia', 'amigos', 'comunidad', 'otros'];

export const waCategoryIcons: Record<WaCategory, string> = {
  trabajo: '💼',
  clientes: '🤝',
  familia: '🏠',
  amigos: '🍻',
  comunidad: '🏘',
  otros: '◌',
};

export const isWaGroup = (chat: Pick<WaChat, 'jid' | 'isGroup'>) => chat.isGroup ?? isWaGroupJid(chat.jid);

export function suggestedInboxPlace(chat: Pick<WaChat, 'jid' | 'isGroup'>): 'groups' | 'dms' {
  return isWaGroup(chat) ? 'groups' : 'dms';
}

export function waChatPath(chat: Pick<WaChat, 'accountId' | 'jid'>): string {
  return `/whatsapp/${chat.accountId}/${encodeURIComponent(chat.jid)}`;
}

function timeOf(iso: string | null | undefined): number {
  const at = iso ? Date.parse(iso) : NaN;
  return Number.isNaN(at) ? -Infinity : at;
}

const orderKey = (chat: WaChat) => `${chat.accountId}\u0000${chat.jid}`;

/** Pinned first, then newest first (no readable date last), then by account and chat id. */
export function sortWaChats(chats: readonly WaChat[]): WaChat[] {
  const keyed = chats.map((chat) => ({ chat, at: timeOf(chat.lastMessageAt), key: orderKey(chat) }));
  keyed.sort((a, b) => {
    const pinned = Number(Boolean(b.chat.pinned)) - Number(Boolean(a.chat.pinned));
    if (pinned) return pinned;
    if (a.at !== b.at) return b.at > a.at ? 1 : -1;
    return a.key < b.key ? -1 : a.key > b.key ? 1 : 0;
  });
  return keyed.map((k) => k.chat);
}

/** Hour and minute for today, else day and short month: the time every list shows. */
export const waListTime = formatListTime;

export function isWorkWaChat(chat: WaChat): boolean {
  return chat.category === 'trabajo' || chat.category === 'clientes' || Boolean(chat.pinned) || Boolean(chat.inboxPinnedAt);
}

const WORK_ONLY_KEY = 'tolmur:wa-work-only';

function readWorkOnly(): boolean {
  return readKey(WORK_ONLY_KEY) === '1';
}

let workOnly = readWorkOnly();
const workOnlyListeners = new Set<() => void>();

export function setWaWorkOnly(on: boolean): void {
  workOnly = on;
  writeKey(WORK_ONLY_KEY, on ? '1' : '0');
  for (const listener of [...workOnlyListeners]) listener();
}

function subscribeWorkOnly(listener: () => void): () => void {
  workOnlyListeners.add(listener);
  return () => {
    workOnlyListeners.delete(listener);
  };
}

/** The work-only filter, shared by every WhatsApp list of the page. */
export function useWaWorkOnly(): boolean {
  return useSyncExternalStore(subscribeWorkOnly, () => workOnly);
}
