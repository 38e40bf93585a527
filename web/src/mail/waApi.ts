// The WhatsApp requests of the screens. They go through the store's `request`, so the privacy checks
// and the answer filters of the store apply to every one of them.
import type { WaAccount, WaCategory, WaChat } from '../core/entities';
import { clientStore } from '../core/store/clientStore';

export interface WaAccountList {
  accounts: WaAccount[];
  max: number;
}

export type WaCategoryCounts = Partial<Record<WaCategory, { total: number; unread: number }>>;

export interface WaChatList {
  chats: WaChat[];
  categories?: WaCategoryCounts;
  next?: string | null;
}

export interface WaChatFilters {
  accountId?: string;
  category?: WaCategory;
  groups?: '1';
  hidden?: '1';
  q?: string;
  limit?: string;
  cursor?: string;
}

export interface WaChatPatch {
  category?: WaCategory | null;
  pinned?: boolean;
  hidden?: boolean;
  integrationsShared?: boolean;
  readingList?: boolean;
  linkedConversationId?: string | null;
  inboxPlace?: 'groups' | 'dms' | null;
  inboxPinned?: boolean;
}

const chatPath = (chat: Pick<WaChat, 'accountId' | 'jid'>) => `/whatsapp/chats/${chat.accountId}/${encodeURIComponent(chat.jid)}`;

function query(filters: WaChatFilters): string {
  const params = new URLSearchParams();
  for (const [name, value] of Object.entries(filters)) if (value !== undefined) params.set(name, value);
  const text = params.toString();
  return text ? `?${text}` : '';
}

export const waApi = {
  accounts: () => clientStore.request<WaAccountList>('/whatsapp/accounts'),
  create: (label: string, kind: 'personal' | 'business', pairPhone: string | null) =>
    clientStore.request<WaAccount>('/whatsapp/accounts', { method: 'POST', json: { label, kind, pairPhone } }),
  relink: (accountId: string, pairPhone?: string | null) =>
    clientStore.request<WaAccount>(`/whatsapp/accounts/${accountId}/relink`, { method: 'POST', json: { pairPhone: pairPhone ?? null } }),
  remove: (accountId: string) => clientStore.request(`/whatsapp/accounts/${accountId}`, { method: 'DELETE' }),
  patchAccount: (accountId: string, patch: { sendEnabled: boolean } | { integrationsEnabled: boolean }) =>
    clientStore.request<WaAccount>(`/whatsapp/accounts/${accountId}`, { method: 'PATCH', json: patch }),
  chats: (filters: WaChatFilters = {}) => clientStore.request<WaChatList>(`/whatsapp/chats${query(filters)}`),
  patchChat: (chat: Pick<WaChat, 'accountId' | 'jid'>, patch: WaChatPatch) =>
    clientStore.request<WaChat>(chatPath(chat), { method: 'PATCH', json: patch }),
  messages: <T = unknown>(chat: Pick<WaChat, 'accountId' | 'jid'>) => clientStore.request<{ messages: T[] }>(`${chatPath(chat)}/messages?limit=80`),
  organize: () => clientStore.request<{ changed: number }>('/whatsapp/organize', { method: 'POST', json: {} }),
};
