// Read markers and unread counts: the marker moves at once when the user reads, the service is told a
// moment later, and its confirmations (and changes from the user's other devices) land only when they
// are not older than what is held, as settled by the service's `readRevision`.
import type { Conversation, Message } from '../entities';
import { cutCodeUnits } from '../helpers';
import { unreadAfter as unreadRule } from '../unread';
import { NoticesLayer } from './notices';

const READ_DELAY_MS = 400;
export const PREVIEW_UNITS = 140;

interface ReadAnswer {
  lastReadSeq: number;
  readRevision?: number;
  unreadMentions?: number;
}

export abstract class ReadMarkersLayer extends NoticesLayer {
  /** Pending read-marker posts, per conversation. */
  private readTimers = new Map<string, ReturnType<typeof setTimeout>>();

  /** The open views of each conversation that may read a message as it comes at the end. */
  private endReaders = new Map<string, Set<() => boolean>>();

  protected override resetOnSignOut(): void {
    super.resetOnSignOut();
    for (const timer of this.readTimers.values()) clearTimeout(timer);
    this.readTimers = new Map();
  }

  /**
   * An open view of the conversation registers `reads`, which says, when a message comes, whether the
   * user sees it come: the view shows every message and stands at its bottom in a visible page.
   * Returns the registration's end.
   */
  readAtEnd(conversationId: string, reads: () => boolean): () => void {
    let readers = this.endReaders.get(conversationId);
    if (!readers) this.endReaders.set(conversationId, (readers = new Set()));
    readers.add(reads);
    return () => {
      readers.delete(reads);
      if (readers.size === 0 && this.endReaders.get(conversationId) === readers) this.endReaders.delete(conversationId);
    };
  }

  /**
   * A message that comes where a view reads the end is read as it lands, in the same change of the
   * state: read a moment later, it would redraw every screen that counts unread messages twice.
   */
  protected readOnArrival(message: Message): void {
    const readers = this.endReaders.get(message.conversationId);
    if (readers && [...readers].some((reads) => reads())) this.markRead(message.conversationId, message.seq);
  }

  /** The conversation list that `entryById` indexes. */
  private indexedList: readonly Conversation[] | null = null;
  private entryById = new Map<string, Conversation>();

  /** A conversation's list entry; the list is indexed by id once, not searched at every event. */
  protected meta(conversationId: string): Conversation | undefined {
    const list = this.state.data?.conversations;
    if (!list) return undefined;
    if (list !== this.indexedList) {
      this.entryById = new Map();
      for (const c of list) if (!this.entryById.has(c.id)) this.entryById.set(c.id, c);
      this.indexedList = list;
    }
    return this.entryById.get(conversationId);
  }

  /** `next` is `previous` with `entry` in place of the entry of its id: the index follows it. */
  protected entryReplaced(previous: readonly Conversation[], next: readonly Conversation[], entry: Conversation): void {
    if (this.indexedList !== previous) return;
    this.entryById.set(entry.id, entry);
    this.indexedList = next;
  }

  /** The unread count of a conversation from its numbers and the messages the user saw ahead. */
  unreadAfter(conversationId: string, lastSeq: number, marker: number, historyFrom: number): number {
    return unreadRule(this.seenAhead(conversationId), lastSeq, marker, historyFrom);
  }

  private unreadOf(c: Conversation, marker = c.lastReadSeq ?? 0): number {
    return this.unreadAfter(c.id, c.lastMessageSeq ?? 0, marker, c.historyFromSeq ?? 0);
  }

  /** The seen-ahead set changed: the count follows. */
  refreshSeenAhead(conversationId: string): void {
    const c = this.meta(conversationId);
    if (!c) return;
    const unread = this.unreadOf(c);
    if (unread !== c.unread) this.patchConversationMeta(conversationId, { unread });
  }

  /** Marks read up to the message at once; the service hears of it 400 ms after the last call. */
  markRead(conversationId: string, seq: number): void {
    const c = this.meta(conversationId);
    if (!c) return;
    const last = c.lastMessageSeq ?? 0;
    const target = Math.min(seq, last);
    if (target <= (c.lastReadSeq ?? 0)) return;
    this.patchConversationMeta(conversationId, {
      lastReadSeq: target,
      unread: this.unreadOf(c, target),
      ...(target >= last ? { unreadMentions: 0 } : {}),
    });

    const held = this.readTimers.get(conversationId);
    if (held) clearTimeout(held);
    const generation = this.sessionGeneration;
    this.readTimers.set(
      conversationId,
      setTimeout(() => {
        this.readTimers.delete(conversationId);
        if (generation !== this.sessionGeneration) return;
        this.request<ReadAnswer>(`/conversations/${encodeURIComponent(conversationId)}/read`, { method: 'POST', json: { seq: target } }).then(
          (answer) => {
            if (generation !== this.sessionGeneration) return;
            this.applyConfirmedRead(conversationId, answer.lastReadSeq, answer.readRevision, answer.unreadMentions);
          },
          () => {
            // The reload brings back the service's marker.
            if (generation === this.sessionGeneration) this.scheduleBootstrap();
          },
        );
      }, READ_DELAY_MS),
    );
  }

  /** Moves the marker back before the message; nothing changes before the service answers. */
  async markUnread(conversationId: string, seq: number): Promise<void> {
    const answer = await this.request<ReadAnswer>(`/conversations/${encodeURIComponent(conversationId)}/unread`, {
      method: 'POST',
      json: { seq },
    });
    if (!this.meta(conversationId)) return;
    if (typeof answer.readRevision === 'number') this.applyConfirmedRead(conversationId, answer.lastReadSeq, answer.readRevision);
    else this.scheduleBootstrap();
  }

  /** The threads of a conversation; private side chats are not part of its tree. */
  derivedOf(conversationId: string): Conversation[] {
    return (this.state.data?.conversations ?? []).filter((c) => c.parentId === conversationId && c.deriveKind !== 'side');
  }

  /** Marks the conversation and its threads read in one request; sends nothing when all is read. */
  async markTreeRead(conversationId: string): Promise<void> {
    const root = this.meta(conversationId);
    const tree = root ? [root, ...this.derivedOf(conversationId)] : this.derivedOf(conversationId);
    const candidates = tree.filter(
      (c) => (c.unread ?? 0) > 0 || (c.unreadMentions ?? 0) > 0 || (c.lastReadSeq ?? 0) < (c.lastMessageSeq ?? 0),
    );
    if (candidates.length === 0) return;
    const answer = await this.request<{ marked: (ReadAnswer & { conversationId: string })[] }>(
      `/conversations/${encodeURIComponent(conversationId)}/read-tree`,
      { method: 'POST', json: { items: candidates.map((c) => ({ conversationId: c.id, seq: c.lastMessageSeq ?? 0 })) } },
    );
    for (const entry of answer.marked ?? []) {
      this.applyConfirmedRead(entry.conversationId, entry.lastReadSeq, entry.readRevision);
    }
  }

  /**
   * A marker the service confirmed. With a revision it is exact (it may move back, as after a
   * mark-unread) unless older than the one held; without one it only moves forward.
   */
  applyConfirmedRead(conversationId: string, marker: number, revision?: number, mentions?: number): void {
    const c = this.meta(conversationId);
    if (!c) return;
    const hasRevision = typeof revision === 'number';
    if (hasRevision && revision < (c.readRevision ?? 0)) return;
    const lastReadSeq = hasRevision ? marker : Math.max(c.lastReadSeq ?? 0, marker);
    let unreadMentions = c.unreadMentions;
    if (typeof mentions === 'number') unreadMentions = mentions;
    else if (lastReadSeq >= (c.lastMessageSeq ?? 0)) unreadMentions = 0;
    this.patchConversationMeta(conversationId, {
      ...(hasRevision ? { readRevision: revision } : {}),
      lastReadSeq,
      unread: this.unreadOf(c, lastReadSeq),
      unreadMentions,
    });
  }

  /** Merges fields into a conversation's list entry, keeping the list's order. */
  patchConversationMeta(conversationId: string, fields: Partial<Conversation>): void {
    const data = this.state.data;
    const entry = this.meta(conversationId);
    if (!data || !entry) return;
    const conversations = data.conversations.slice();
    const next = { ...entry, ...fields };
    conversations[conversations.indexOf(entry)] = next;
    this.entryReplaced(data.conversations, conversations, next);
    this.set({ data: { ...data, conversations } });
    this.bootDirty = true;
    this.schedulePersist();
  }

  /** A changed message that is the conversation's last renews the list preview from its body. */
  patchPreviewIfLast(message: Message): void {
    const c = this.meta(message.conversationId);
    if (c && c.lastMessageSeq === message.seq) {
      this.patchConversationMeta(c.id, { lastMessagePreview: cutCodeUnits(message.body, PREVIEW_UNITS) });
    }
  }

  /** A message changed by one of the store's own operations: into its window and its preview. */
  upsertLocal(message: Message): void {
    const window = this.state.conversations[message.conversationId];
    if (window?.loaded) this.setConv(message.conversationId, { messages: this.windowWith(message.conversationId, window.messages, message) });
    this.patchPreviewIfLast(message);
  }
}
