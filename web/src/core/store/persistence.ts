// Local persistence: a copy of the signed-in user's bootstrap and of the recent conversations in the
// kv store, so the next start shows them before (or without) the service.
import type { Bootstrap, Conversation, Message } from '../entities';
import { RequestLayer } from './request';
import type { ConversationState } from './state';

export interface BootstrapCache {
  v: 1;
  userId: string;
  savedAt: string;
  /** The bootstrap with `waInbox` emptied: WhatsApp chats are never kept on the device. */
  data: Bootstrap;
}

export interface ConversationCache {
  v: 1;
  savedAt: string;
  /** The last messages of the loaded window, in seq order. */
  messages: Message[];
  hasMore: boolean;
  lastEventSeq: number;
}

export const LAST_USER_KEY = 'cache:lastUser';
export const userPrefix = (userId: string) => `u:${userId}:`;
export const bootCacheKey = (userId: string) => `u:${userId}:cache:v1:boot`;
export const convCacheKey = (userId: string, conversationId: string) => `u:${userId}:cache:v1:conv:${conversationId}`;
export const convListKey = (userId: string) => `u:${userId}:cache:v1:convs`;

const PERSIST_DELAY_MS = 5000;
const RECENT_CONVERSATIONS = 30;
const CACHED_MESSAGES = 50;

/** The ids of the conversations with the latest last message (compared as text; none counts as ""). */
export function recentConversationIds(conversations: readonly Conversation[], count = RECENT_CONVERSATIONS): Set<string> {
  const sorted = conversations
    .map((c) => ({ id: c.id, at: c.lastMessageAt ?? '' }))
    .sort((a, b) => (a.at < b.at ? 1 : a.at > b.at ? -1 : 0));
  return new Set(sorted.slice(0, count).map((c) => c.id));
}

export function conversationCacheOf(state: ConversationState, savedAt: string): ConversationCache {
  return {
    v: 1,
    savedAt,
    messages: state.messages.slice(-CACHED_MESSAGES),
    hasMore: state.hasMore || state.messages.length > CACHED_MESSAGES,
    lastEventSeq: state.lastEventSeq,
  };
}

/**
 * The conversations worth loading in the background after sign-in: not loaded nor loading, with
 * unread messages or pinned; unread first, then the newest last message; at most `limit`.
 */
export function prefetchCandidates(
  data: Bootstrap,
  conversations: Readonly<Record<string, ConversationState>>,
  limit = 8,
): Conversation[] {
  return data.conversations
    .filter((c) => {
      const state = conversations[c.id];
      return !state?.loaded && !state?.loading && ((c.unread ?? 0) > 0 || Boolean(c.pinnedAt));
    })
    .sort((a, b) => {
      const unread = Number((b.unread ?? 0) > 0) - Number((a.unread ?? 0) > 0);
      if (unread) return unread;
      const at = a.lastMessageAt ?? '';
      const bt = b.lastMessageAt ?? '';
      return at < bt ? 1 : at > bt ? -1 : 0;
    })
    .slice(0, limit);
}

/** Runs the task when the page is idle (at most 2000 ms later), or after 1200 ms without idle callbacks. */
export function whenIdle(task: () => void): void {
  if (typeof requestIdleCallback === 'function') requestIdleCallback(() => task(), { timeout: 2000 });
  else setTimeout(task, 1200);
}

/** Runs the task over the items with at most n at once; failures are ignored. */
export async function runLimited<T>(items: readonly T[], n: number, task: (item: T) => Promise<unknown>): Promise<void> {
  const queue = items.slice();
  const workers = Math.max(1, Math.min(n, queue.length));
  const worker = async () => {
    while (queue.length) {
      const item = queue.shift() as T;
      try {
        await task(item);
      } catch {
        // One failed item does not stop the others.
      }
    }
  };
  await Promise.all(Array.from({ length: workers }, worker));
}

export abstract class PersistenceLayer extends RequestLayer {
  protected persistTimer: ReturnType<typeof setTimeout> | null = null;
  /** The bootstrap changed since it was last written. */
  protected bootDirty = false;
  /** Loaded conversations whose messages changed since they were last written, in the order marked. */
  protected dirtyConvs = new Set<string>();

  /** A loaded conversation whose messages changed is written at the next persist. */
  override setConv(conversationId: string, patch: Partial<ConversationState>): void {
    super.setConv(conversationId, patch);
    if (!this.state.conversations[conversationId]?.loaded || !('messages' in patch || 'lastEventSeq' in patch)) return;
    this.dirtyConvs.add(conversationId);
    this.schedulePersist();
  }

  protected override resetOnSignOut(): void {
    super.resetOnSignOut();
    if (this.persistTimer) clearTimeout(this.persistTimer);
    this.persistTimer = null;
    this.bootDirty = false;
    this.dirtyConvs = new Set();
  }

  /** One write 5 s after the first change; later changes join it. */
  schedulePersist(): void {
    if (this.persistTimer || !this.state.data) return;
    this.persistTimer = setTimeout(() => {
      this.persistTimer = null;
      this.persist().catch(() => {});
    }, PERSIST_DELAY_MS);
  }

  /** Writes a pending persist at once (the page is being hidden). */
  flushPersist(): void {
    if (!this.persistTimer) return;
    clearTimeout(this.persistTimer);
    this.persistTimer = null;
    this.persist().catch(() => {});
  }

  /** Writes what changed; a write failure ends it, and the marks it took are dropped. */
  async persist(): Promise<void> {
    const generation = this.sessionGeneration;
    const { data, status } = this.state;
    const userId = data?.me.id;
    if (!data || !userId || status !== 'ready') return;
    const kv = this.opts.storage;
    const moved = () => generation !== this.sessionGeneration;

    if (this.bootDirty) {
      this.bootDirty = false;
      const cache: BootstrapCache = { v: 1, userId, savedAt: new Date().toISOString(), data: { ...data, waInbox: [] } };
      await kv.set(bootCacheKey(userId), cache);
      await kv.set(LAST_USER_KEY, userId);
    }
    if (moved()) return;

    const recent = recentConversationIds(data.conversations);
    const dirty = [...this.dirtyConvs];
    this.dirtyConvs = new Set();
    const written: string[] = [];
    for (const id of dirty) {
      const conv = this.state.conversations[id];
      if (!recent.has(id) || !conv?.loaded) continue;
      await kv.set(convCacheKey(userId, id), conversationCacheOf(conv, new Date().toISOString()));
      written.push(id);
      if (moved()) return;
    }

    const storedValue = await kv.get<unknown>(convListKey(userId));
    const stored = Array.isArray(storedValue) ? storedValue.filter((id): id is string => typeof id === 'string') : [];
    for (const id of stored) if (!recent.has(id)) await kv.del(convCacheKey(userId, id));
    if (moved()) return;
    const kept = new Set([...stored.filter((id) => recent.has(id)), ...written]);
    await kv.set(convListKey(userId), [...kept]);
  }

  /** The last user's boot cache, when it is whole and really theirs; else null. */
  async readBootCache(): Promise<BootstrapCache | null> {
    try {
      const kv = this.opts.storage;
      const lastUser = await kv.get<unknown>(LAST_USER_KEY);
      if (typeof lastUser !== 'string' || !lastUser) return null;
      const cache = await kv.get<BootstrapCache>(bootCacheKey(lastUser));
      if (cache?.v !== 1 || cache.userId !== lastUser || cache.data?.me?.id !== lastUser) return null;
      return cache;
    } catch {
      return null;
    }
  }

  /**
   * The signed-in user's cache of one conversation that the bootstrap still lists and that is not ahead
   * of it, without the messages before the conversation's visible history; else null.
   */
  async readConvCache(conversationId: string): Promise<ConversationCache | null> {
    const userId = this.state.data?.me.id;
    if (!userId) return null;
    let cache: ConversationCache | undefined;
    try {
      cache = await this.opts.storage.get<ConversationCache>(convCacheKey(userId, conversationId));
    } catch {
      return null;
    }
    const data = this.state.data;
    if (!cache || cache.v !== 1 || !Array.isArray(cache.messages) || data?.me.id !== userId) return null;
    const conversation = data.conversations.find((c) => c.id === conversationId);
    if (!conversation || cache.lastEventSeq > (conversation.lastEventSeq ?? 0)) return null;
    const from = conversation.historyFromSeq;
    return from == null ? cache : { ...cache, messages: cache.messages.filter((m) => m.seq > from) };
  }
}
