// The outbox: every message the user writes is queued, stored at once (so a closed page or a lost
// connection loses nothing) and delivered in queue order, over the socket channel when it is connected
// and by REST otherwise. Transient failures are retried with a growing, randomised delay; permanent
// ones wait for the user to retry or discard the item.
import { ApiError } from '../apiError';
import { socketEvents } from '../contract/constants';
import type { Attachment, ForwardedSource, Mention, Message, MessageRef } from '../entities';
import { randomId } from '../helpers';
import { SocketLayer } from './socket';
import type { ClientState, OutboxItem } from './state';

export const outboxKey = (userId: string) => `u:${userId}:outbox`;

const ACK_TIMEOUT_MS = 8000;
const TYPING_INTERVAL_MS = 1500;
const SEND_FAILED = 'No se pudo enviar';

export interface SendOptions {
  attachments?: Attachment[];
  forwardAttachmentIds?: string[];
  mentions?: Mention[];
  topicId?: string;
  refs?: MessageRef[];
  viewOnce?: boolean;
}

interface SendAnswer {
  message: Message;
  droppedMentions?: unknown;
}

type SendAck = { ok: true; message: Message; droppedMentions?: unknown } | { ok?: false; error?: { code?: string; message?: string } };

const ACK_STATUS: Record<string, number> = { forbidden: 403, not_found: 404, conflict: 409, view_once: 409, bad_request: 400 };

/** The wait before the next attempt after the n-th failed one: min(30 s, 500 ms × 2^n) × (0.5 + r). */
export function retryDelay(attempts: number, random = Math.random()): number {
  return Math.min(30_000, 500 * 2 ** attempts) * (0.5 + random);
}

/** Spans of the text shifted by what trimming took from its start; those no longer inside are dropped. */
function shiftSpans<T extends { start: number; length: number }>(spans: readonly T[] | undefined, by: number, bodyLength: number): T[] {
  return (spans ?? [])
    .map((s) => ({ ...s, start: s.start - by }))
    .filter((s) => s.start >= 0 && s.start + s.length <= bodyLength);
}

/** The body of `message.send` and of the REST fallback, in the service's field order. */
export function sendPayload(item: OutboxItem): Record<string, unknown> {
  const payload: Record<string, unknown> = {
    clientMessageId: item.clientMessageId,
    body: item.body,
    replyTo: item.replyTo,
    forwarded: item.forwarded,
  };
  if (item.attachments) payload.attachmentIds = item.attachments.map((a) => a.id);
  if (item.forwardAttachmentIds) payload.forwardAttachmentIds = item.forwardAttachmentIds;
  if (item.mentions) payload.mentions = item.mentions;
  if (item.topicId) payload.topicId = item.topicId;
  if (item.refs) payload.refs = item.refs;
  if (item.viewOnce) payload.viewOnce = true;
  return payload;
}

/**
 * Stored items first, in their order, then the items only this page holds. Where both hold an item,
 * this page's copy is the newer one. A stored item left "sending" by a page that ended is sent again.
 */
export function joinQueues(stored: unknown, held: readonly OutboxItem[]): OutboxItem[] {
  const earlier = (Array.isArray(stored) ? (stored as OutboxItem[]) : []).filter((i) => typeof i?.clientMessageId === 'string');
  const heldById = new Map(held.map((i) => [i.clientMessageId, i]));
  const joined = earlier.map((i) => heldById.get(i.clientMessageId) ?? (i.status === 'sending' ? { ...i, status: 'pending' as const } : i));
  const storedIds = new Set(earlier.map((i) => i.clientMessageId));
  return [...joined, ...held.filter((i) => !storedIds.has(i.clientMessageId))];
}

/**
 * The next item a delivery pass sends: the first, in queue order, that is due and taken by this pass.
 * Messages of one conversation arrive in the order they were written, so an item that waits for its
 * retry time, is under way or is left for a later pass holds back the later items of its
 * conversation; other conversations go on, and a failed item holds nothing back.
 */
export function nextDue(queue: readonly OutboxItem[], now: number, inThisPass: (item: OutboxItem) => boolean): OutboxItem | undefined {
  const held = new Set<string>();
  for (const item of queue) {
    if (item.status === 'failed' || held.has(item.conversationId)) continue;
    if (item.status === 'pending' && item.nextAttemptAt <= now && inThisPass(item)) return item;
    held.add(item.conversationId);
  }
  return undefined;
}

/** The queue with every item that waits for its retry time due at once. */
export function dueAtOnce(queue: OutboxItem[], now: number): OutboxItem[] {
  if (!queue.some((item) => item.status === 'pending' && item.nextAttemptAt > now)) return queue;
  return queue.map((item) => (item.status === 'pending' && item.nextAttemptAt > now ? { ...item, nextAttemptAt: 0 } : item));
}

export abstract class OutboxLayer extends SocketLayer {
  /** The pending delivery pass. */
  private flushTimer: ReturnType<typeof setTimeout> | null = null;
  /** A delivery pass is running. */
  protected flushing = false;
  /** A pass was asked for while one ran: another follows it. */
  private flushRequested = false;
  /** When the scheduled pass is due, ms since the epoch. */
  private flushDueAt = 0;
  /** The session identity whose stored queue has been joined into `pending`. */
  private outboxJoinedFor: string | null = null;
  /** When typing was last signalled, per conversation. */
  protected lastTypingAt = new Map<string, number>();

  /** Queues a message and stores the queue; completes before delivery. */
  async send(
    conversationId: string,
    text: string,
    replyTo: string | null = null,
    forwarded: ForwardedSource | null = null,
    options: SendOptions = {},
  ): Promise<void> {
    const body = text.trim();
    const cut = text.length - text.trimStart().length;
    const mentions = shiftSpans(options.mentions, cut, body.length);
    const refs = shiftSpans(options.refs, cut, body.length);
    const attachments = options.attachments ?? [];
    const forwardAttachmentIds = options.forwardAttachmentIds ?? [];
    if (!body && attachments.length === 0 && forwardAttachmentIds.length === 0) return;
    const item: OutboxItem = {
      clientMessageId: randomId(),
      conversationId,
      body,
      replyTo,
      forwarded,
      createdAt: new Date().toISOString(),
      ...(attachments.length ? { attachments } : {}),
      ...(forwardAttachmentIds.length ? { forwardAttachmentIds } : {}),
      ...(mentions.length ? { mentions } : {}),
      ...(options.topicId ? { topicId: options.topicId } : {}),
      ...(refs.length ? { refs } : {}),
      ...(options.viewOnce ? { viewOnce: true as const } : {}),
      attempts: 0,
      status: 'pending',
      nextAttemptAt: 0,
    };
    try {
      await this.savePending([...this.state.pending, item]);
    } finally {
      // Even when the queue could not be stored, the item in the state is worth delivering.
      this.scheduleFlush(0);
    }
  }

  /** Puts a failed item back in line, keeping its attempt count. */
  async retry(clientMessageId: string): Promise<void> {
    const queue = this.state.pending.map((item) => {
      if (item.clientMessageId !== clientMessageId) return item;
      const { error: _error, ...rest } = item;
      return { ...rest, status: 'pending' as const, nextAttemptAt: 0 };
    });
    await this.savePending(queue);
    this.scheduleFlush(0);
  }

  async discard(clientMessageId: string): Promise<void> {
    await this.savePending(this.state.pending.filter((item) => item.clientMessageId !== clientMessageId));
  }

  /** Signals typing at most once per 1500 ms per conversation. */
  typing(conversationId: string): void {
    const now = Date.now();
    if (now - (this.lastTypingAt.get(conversationId) ?? 0) < TYPING_INTERVAL_MS) return;
    this.lastTypingAt.set(conversationId, now);
    this.socket?.emit(socketEvents.typing, { conversationId });
  }

  /**
   * Sets the queue and stores it for the signed-in user. Until the queue of the earlier page has been
   * read, it is joined in first, so that nothing this page writes replaces it.
   */
  async savePending(queue: OutboxItem[]): Promise<void> {
    this.set({ pending: queue });
    const userId = this.state.data?.me.id;
    if (!userId) return;
    const identity = this.getSessionIdentity();
    const kv = this.opts.storage;
    if (this.outboxJoinedFor !== identity) {
      const stored = await kv.get<unknown>(outboxKey(userId));
      if (this.getSessionIdentity() !== identity) return;
      if (this.outboxJoinedFor !== identity) {
        this.outboxJoinedFor = identity;
        this.set({ pending: joinQueues(stored, this.state.pending) });
      }
    }
    await kv.set(outboxKey(userId), this.state.pending);
  }

  /** The queue of the earlier page (or session) joined with what this page queued meanwhile. */
  protected override async readyState(userId: string): Promise<Partial<ClientState>> {
    const earlier = await super.readyState(userId);
    const identity = this.getSessionIdentity();
    const stored = await this.opts.storage.get<unknown>(outboxKey(userId));
    if (this.getSessionIdentity() !== identity || this.outboxJoinedFor === identity) return { ...earlier, pending: this.state.pending };
    this.outboxJoinedFor = identity;
    const joined = joinQueues(stored, this.state.pending);
    const storedCount = Array.isArray(stored) ? stored.length : 0;
    if (joined.length !== storedCount) void this.opts.storage.set(outboxKey(userId), joined).catch(() => {});
    return { ...earlier, pending: joined };
  }

  protected override afterSignIn(generation: number): void {
    super.afterSignIn(generation);
    this.scheduleFlush(0);
  }

  protected override resetOnSignOut(): void {
    super.resetOnSignOut();
    if (this.flushTimer) clearTimeout(this.flushTimer);
    this.flushTimer = null;
  }

  /**
   * A session the service ended leaves the queue, when it still holds items, for the same user's next
   * sign-in: the stored queue joined with this page's, which is newer (an offline start has not read
   * the stored one yet).
   */
  protected override async keptThroughSignOut(userId: string): Promise<[key: string, value: unknown][]> {
    const held = this.state.pending;
    const earlier = await super.keptThroughSignOut(userId);
    const stored = await this.opts.storage.get<unknown>(outboxKey(userId)).catch(() => undefined);
    const queue = joinQueues(stored, held);
    return queue.length > 0 ? [...earlier, [outboxKey(userId), queue]] : earlier;
  }

  /** Changes an item in the state only. */
  updatePending(clientMessageId: string, fields: Partial<OutboxItem>): void {
    if (!this.state.pending.some((item) => item.clientMessageId === clientMessageId)) return;
    this.set({ pending: this.state.pending.map((item) => (item.clientMessageId === clientMessageId ? { ...item, ...fields } : item)) });
  }

  /** The user's own stored message confirms the item that carried its client message id. */
  override dropPending(message: Message): void {
    const id = message.clientMessageId;
    if (!id || message.authorId !== this.state.data?.me.id) return;
    if (!this.state.pending.some((item) => item.clientMessageId === id)) return;
    void this.savePending(this.state.pending.filter((item) => item.clientMessageId !== id)).catch(() => {});
  }

  override scheduleFlush(delayMs: number): void {
    if (this.flushTimer) clearTimeout(this.flushTimer);
    this.flushDueAt = Date.now() + delayMs;
    this.flushTimer = setTimeout(() => {
      this.flushTimer = null;
      void this.flush();
    }, delayMs);
  }

  /** A pass no later than the given time, without postponing one already due sooner. */
  private flushBy(at: number): void {
    if (this.flushTimer && this.flushDueAt <= at) return;
    this.scheduleFlush(Math.max(0, at - Date.now()));
  }

  /**
   * The connection is back: what waited for its retry time is due now, so that the pass the resync
   * asks for takes the items in their order rather than each at its own random time.
   */
  protected override waitingOutboxDue(): void {
    const queue = dueAtOnce(this.state.pending, Date.now());
    if (queue !== this.state.pending) this.set({ pending: queue });
  }

  /** One delivery pass over the items queued when it starts, in queue order per conversation. */
  async flush(): Promise<void> {
    if (this.flushing) {
      this.flushRequested = true;
      return;
    }
    if (this.state.status !== 'ready') return;
    this.flushing = true;
    const generation = this.sessionGeneration;
    // Items queued during the pass are left for the next one; each item is tried once per pass.
    const untried = new Set(this.state.pending.map((i) => i.clientMessageId));
    try {
      for (;;) {
        if (generation !== this.sessionGeneration) return;
        const item = nextDue(this.state.pending, Date.now(), (i) => untried.has(i.clientMessageId));
        if (!item) return;
        const { clientMessageId } = item;
        untried.delete(clientMessageId);
        this.updatePending(clientMessageId, { status: 'sending' });
        let message: Message;
        try {
          message = await this.deliver(item);
        } catch (error) {
          if (generation !== this.sessionGeneration) return;
          const attempts = item.attempts + 1;
          if (error instanceof ApiError && error.permanent) {
            this.updatePending(clientMessageId, { status: 'failed', attempts, error: error.message });
          } else {
            this.updatePending(clientMessageId, { status: 'pending', attempts, nextAttemptAt: Date.now() + retryDelay(attempts) });
          }
          continue;
        }
        if (generation !== this.sessionGeneration) return;
        this.landMessage(message);
        await this.savePending(this.state.pending.filter((i) => i.clientMessageId !== clientMessageId)).catch(() => {});
      }
    } finally {
      this.flushing = false;
      if (generation === this.sessionGeneration) this.afterPass();
      if (this.flushRequested) {
        this.flushRequested = false;
        this.scheduleFlush(0);
      }
    }
  }

  /** The stored message merges into its window (when loaded) and its conversation's list entry. */
  private landMessage(message: Message): void {
    const window = this.state.conversations[message.conversationId];
    if (window?.loaded) this.setConv(message.conversationId, { messages: this.windowWith(message.conversationId, window.messages, message) });
    this.bumpMeta(message);
  }

  /** The queue is stored as it stands, and an item waiting for its retry time is never left without a pass. */
  private afterPass(): void {
    this.storeQueue();
    const now = Date.now();
    // A long pass can outlast the retry time of an item it tried early on: that item goes at once.
    if (nextDue(this.state.pending, now, () => true)) {
      this.flushBy(now);
      return;
    }
    const waiting = this.state.pending.filter((i) => i.status === 'pending' && i.nextAttemptAt > now);
    if (waiting.length) this.flushBy(Math.min(...waiting.map((i) => i.nextAttemptAt)));
  }

  private storeQueue(): void {
    this.savePending(this.state.pending).catch(() => {});
  }

  /** Sends one item once: over the socket when it is connected, else (or without an answer) by REST. */
  async deliver(item: OutboxItem): Promise<Message> {
    const payload = sendPayload(item);
    const socket = this.socket;
    if (socket?.connected) {
      let ack: SendAck | undefined;
      try {
        ack = (await socket.timeout(ACK_TIMEOUT_MS).emitWithAck(socketEvents.send, { conversationId: item.conversationId, ...payload })) as SendAck;
      } catch {
        ack = undefined;
      }
      if (ack) {
        if (ack.ok) {
          this.noteDropped(item.conversationId, ack.droppedMentions);
          return ack.message;
        }
        const code = ack.error?.code;
        throw new ApiError((code && ACK_STATUS[code]) || 503, code || 'error', ack.error?.message || SEND_FAILED);
      }
    }
    const answer = await this.request<SendAnswer>(`/conversations/${encodeURIComponent(item.conversationId)}/messages`, {
      method: 'POST',
      json: payload,
    });
    this.noteDropped(item.conversationId, answer.droppedMentions);
    return answer.message;
  }

  noteDropped(conversationId: string, droppedMentions: unknown): void {
    if (!Array.isArray(droppedMentions) || droppedMentions.length === 0) return;
    this.opts.onNotice({ kind: 'mentionsDropped', conversationId, userIds: droppedMentions.map(String) });
  }
}
