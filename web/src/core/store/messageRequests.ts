// Requests that change single messages (edit, delete, react, pin, topic tag, view-once), message
// search and mentions, topics and pins of a conversation, saved links and the reading list.
// Optimistic changes of reactions and topic order are undone when the service refuses them.
import { normalizeEmoji } from '../contract/emoji';
import type { Message, MessageRef, Mention, Reaction, Reminder, Topic } from '../entities';
import { IssueRequestsLayer } from './issueRequests';

export interface ReactionAnswer {
  message: Message;
  reminder?: Reminder;
  closedReminderIds?: string[];
  openIssueId?: string;
}

export interface MentionFilter {
  q?: string;
  pending?: boolean;
}

export type SavedLinkState = 'pending' | 'seen' | 'all';
export type LinkPreviewMode = 'large' | 'compact' | 'none';

const MAX_JUMP_PAGES = 20;
const JUMP_PAGE = 100;
const PINS_TTL_MS = 3000;
const BLOCKS_TTL_MS = 60_000;

const byRemindAt = (a: Reminder, b: Reminder) => (a.remindAt < b.remindAt ? -1 : a.remindAt > b.remindAt ? 1 : 0);

/** The reactions after the user's change: removed from the emoji, added back when `on`. */
function reactionsWith(reactions: readonly Reaction[], emoji: string, userId: string, on: boolean): Reaction[] {
  const next = reactions.map((r) => (r.emoji === emoji ? { ...r, userIds: r.userIds.filter((id) => id !== userId) } : r));
  if (on) {
    const index = next.findIndex((r) => r.emoji === emoji);
    if (index >= 0) next[index] = { ...next[index], userIds: [...next[index].userIds, userId] };
    else next.push({ emoji, userIds: [userId] });
  }
  return next.filter((r) => r.userIds.length > 0 || (r.external?.length ?? 0) > 0);
}

export abstract class MessageRequestsLayer extends IssueRequestsLayer {
  private async upserted(path: string, method: string, json?: unknown): Promise<Message> {
    const message = await this.request<Message>(path, { method, json });
    this.upsertLocal(message);
    return message;
  }

  /** The loaded copy of a message, which may be newer than the caller's. */
  private heldCopy(message: Message): Message {
    return this.state.conversations[message.conversationId]?.messages.find((m) => m.id === message.id) ?? message;
  }

  editMessage(messageId: string, body: string, mentions?: Mention[], refs?: MessageRef[]): Promise<Message> {
    const json: Record<string, unknown> = { body };
    if (mentions) json.mentions = mentions;
    if (refs) json.refs = refs;
    return this.upserted(`/messages/${messageId}`, 'PATCH', json);
  }

  deleteMessage(messageId: string): Promise<Message> {
    return this.upserted(`/messages/${messageId}`, 'DELETE');
  }

  async react(message: Message, emoji: string, on: boolean, options: { remindAt?: string } = {}): Promise<ReactionAnswer> {
    const normalized = normalizeEmoji(emoji);
    const me = this.state.data?.me.id;
    if (!normalized || !me) throw new Error('invalid_emoji');
    const previous = this.heldCopy(message);
    this.upsertLocal({ ...previous, reactions: reactionsWith(previous.reactions ?? [], normalized, me, on) });
    const path = `/messages/${message.id}/reactions/${encodeURIComponent(normalized)}`;
    let answer: ReactionAnswer;
    try {
      answer = await this.request<ReactionAnswer>(path, {
        method: on ? 'PUT' : 'DELETE',
        json: on && options.remindAt ? { remindAt: options.remindAt } : undefined,
      });
    } catch (error) {
      this.upsertLocal({ ...this.heldCopy(message), reactions: previous.reactions ?? [] });
      throw error;
    }
    this.upsertLocal(answer.message);
    const closed = new Set(answer.closedReminderIds ?? []);
    if (answer.reminder || closed.size > 0) {
      const kept = this.state.reminders.filter((r) => !closed.has(r.id) && r.id !== answer.reminder?.id);
      this.set({ reminders: (answer.reminder ? [...kept, answer.reminder] : kept).sort(byRemindAt) });
    }
    return answer;
  }

  async setMessagePinned(message: Message, pinned: boolean): Promise<string[]> {
    const answer = await this.request<{ messageIds: string[] }>(`/messages/${message.id}/pin`, { method: pinned ? 'POST' : 'DELETE' });
    // The pins list shared a moment ago no longer holds.
    this.sharedGets.delete(`/conversations/${message.conversationId}/pins`);
    this.set({ pins: { ...this.state.pins, [message.conversationId]: answer.messageIds } });
    return answer.messageIds;
  }

  async loadPins(conversationId: string): Promise<Message[]> {
    const answer = await this.sharedGet<{ messages: Message[] }>(`/conversations/${conversationId}/pins`, PINS_TTL_MS);
    this.set({ pins: { ...this.state.pins, [conversationId]: answer.messages.map((m) => m.id) } });
    return answer.messages;
  }

  async openViewOnce(message: Message): Promise<unknown> {
    const content = await this.request(`/messages/${message.id}/open`, { method: 'POST', json: {} });
    this.markViewOnceOpened(message);
    return content;
  }

  markViewOnceOpened(message: Message): void {
    const me = this.state.data?.me.id;
    if (!me) return;
    const others = (message.openedBy ?? []).filter((entry) => entry.userId !== me);
    this.upsertLocal({ ...message, viewOnceState: 'opened', openedBy: [...others, { userId: me, at: new Date().toISOString() }] });
  }

  /** Loads older pages until the message of that number is held; false when it does not exist. */
  async ensureMessage(conversationId: string, seq: number): Promise<boolean> {
    const generation = this.sessionGeneration;
    const held = () => this.state.conversations[conversationId]?.messages.some((m) => m.seq === seq) ?? false;
    await this.openConversation(conversationId);
    this.assertSession(generation);
    if (held()) return true;
    for (let page = 0; page < MAX_JUMP_PAGES; page++) {
      this.assertSession(generation);
      const window = this.state.conversations[conversationId];
      if (!window?.loaded) return false;
      if (held()) return true;
      const oldest = window.messages[0];
      if (!window.hasMore || !oldest || oldest.seq <= seq) return false;
      if (!(await this.loadOlder(conversationId, JUMP_PAGE))) return false;
    }
    return held();
  }

  searchAll(q: string, before?: string, limit = 20, signal?: AbortSignal): Promise<{ results: unknown[]; hasMore: boolean }> {
    const cursor = before ? `&before=${encodeURIComponent(before)}` : '';
    return this.request(`/search/messages?q=${encodeURIComponent(q)}&limit=${limit}${cursor}`, { signal });
  }

  searchChat(conversationId: string, q: string, before?: number | string, limit = 30, signal?: AbortSignal): Promise<{ results: unknown[]; hasMore: boolean }> {
    const cursor = before !== undefined && before !== '' ? `&before=${before}` : '';
    return this.request(`/conversations/${conversationId}/search?q=${encodeURIComponent(q)}&limit=${limit}${cursor}`, { signal });
  }

  listMentions(before?: string, limit = 50, filter: MentionFilter = {}): Promise<{ mentions: unknown[]; hasMore: boolean }> {
    let path = `/mentions?limit=${limit}`;
    if (before) path += `&before=${encodeURIComponent(before)}`;
    const q = filter.q?.trim();
    if (q) path += `&q=${encodeURIComponent(q)}`;
    if (filter.pending) path += '&pending=1';
    return this.request(path);
  }

  async loadTopics(conversationId: string): Promise<Topic[]> {
    const answer = await this.request<{ topics: Topic[] }>(`/conversations/${conversationId}/topics`);
    this.putTopics(conversationId, answer.topics);
    return answer.topics;
  }

  async createTopic(conversationId: string, topic: { name: string; icon?: string | null; color?: string | null }): Promise<Topic> {
    const answer = await this.request<{ topics: Topic[]; topic: Topic }>(`/conversations/${conversationId}/topics`, { method: 'POST', json: topic });
    this.putTopics(conversationId, answer.topics);
    return answer.topic;
  }

  async updateTopic(topic: Topic, patch: { name?: string; icon?: string | null; color?: string | null; archived?: boolean }): Promise<Topic[]> {
    const answer = await this.request<{ topics: Topic[] }>(`/topics/${topic.id}`, { method: 'PATCH', json: patch });
    this.putTopics(topic.conversationId, answer.topics);
    return answer.topics;
  }

  /** The new order shows at once; a refusal puts the list back as it was. */
  async reorderTopics(conversationId: string, topics: readonly Topic[], ids: string[]): Promise<Topic[]> {
    const before = this.state.topics[conversationId] ?? [...topics];
    const position = new Map(ids.map((id, index) => [id, index]));
    const ordered = topics
      .map((t) => (position.has(t.id) ? { ...t, position: position.get(t.id) } : t))
      .sort((a, b) => (a.position ?? 0) - (b.position ?? 0));
    this.putTopics(conversationId, ordered);
    try {
      const answer = await this.request<{ topics: Topic[] }>(`/conversations/${conversationId}/topics/order`, { method: 'PUT', json: { ids } });
      this.putTopics(conversationId, answer.topics);
      return answer.topics;
    } catch (error) {
      this.putTopics(conversationId, before);
      throw error;
    }
  }

  async deleteTopic(topic: Topic): Promise<number> {
    const answer = await this.request<{ topics: Topic[]; cleared: number }>(`/topics/${topic.id}`, { method: 'DELETE' });
    this.putTopics(topic.conversationId, answer.topics);
    const window = this.state.conversations[topic.conversationId];
    if (window?.loaded && window.messages.some((m) => m.topicId === topic.id)) {
      this.setConv(topic.conversationId, {
        messages: window.messages.map((m) => (m.topicId === topic.id ? { ...m, topicId: null, topicBy: null } : m)),
      });
    }
    return answer.cleared;
  }

  setMessageTopic(message: Message, topicId: string | null): Promise<Message> {
    return this.upserted(`/messages/${message.id}/topic`, 'PUT', { topicId });
  }

  listLinks(conversationId: string, filter: Record<string, string | number | undefined | null> = {}): Promise<{ links: unknown[]; hasMore: boolean }> {
    const query = new URLSearchParams();
    for (const [key, value] of Object.entries(filter)) if (value !== undefined && value !== null && value !== '') query.set(key, String(value));
    const text = query.toString();
    return this.request(`/conversations/${conversationId}/links${text ? `?${text}` : ''}`);
  }

  listSavedLinks(state: SavedLinkState = 'pending', before?: string): Promise<{ links: unknown[]; hasMore: boolean; pending: number }> {
    return this.request(`/links/saved?state=${state}${before ? `&before=${encodeURIComponent(before)}` : ''}`);
  }

  /** Saving a link also marks it unseen. */
  setLinkState(linkId: string, change: { saved?: boolean; seen?: boolean }): Promise<unknown> {
    const json = change.saved === true ? { seen: false, ...change } : change;
    return this.request(`/links/${linkId}/state`, { method: 'PUT', json });
  }

  summarizeLink(linkId: string, lang: 'es' | 'en'): Promise<{ summary: string; basis: string }> {
    return this.request(`/links/${linkId}/summary`, { method: 'POST', json: { lang } });
  }

  /** The mode shows at once and stays even when the service refuses it. */
  setLinkPreviewMode(conversationId: string, mode: LinkPreviewMode): Promise<unknown> {
    this.patchConversationMeta(conversationId, { linkPreviews: mode });
    return this.request(`/conversations/${conversationId}/prefs`, { method: 'PUT', json: { linkPreviews: mode } });
  }

  readingList(state: SavedLinkState = 'pending', source = 'all'): Promise<{ items: unknown[] }> {
    return this.request(`/reading?state=${state}&source=${source}`);
  }

  readingDigest(options: Record<string, unknown> = {}): Promise<{ digest: unknown; items: unknown[] }> {
    return this.request('/reading/digest', { method: 'POST', json: options });
  }

  setReadingSeen(ids: string[], seen: boolean): Promise<unknown> {
    return this.request('/reading/state', { method: 'PUT', json: { ids, seen } });
  }

  addReading(url: string): Promise<unknown> {
    return this.request('/reading', { method: 'POST', json: { url } });
  }

  async loadBlocks(): Promise<string[]> {
    return (await this.sharedGet<{ userIds: string[] }>('/blocks', BLOCKS_TTL_MS)).userIds;
  }
}
