// Message windows: how a conversation is first opened (from the local cache when possible, else from
// the service), how older pages come in, and how a window that fell behind replays the events it
// missed, or is reloaded when the service can no longer replay them.
import type { Message } from '../entities';
import type { ConversationEvent } from '../events';
import { EventApplyLayer } from './applyEvents';
import { prefetchCandidates, runLimited, whenIdle } from './persistence';

const NEWEST_PAGE = 50;
const EVENTS_PAGE = 200;
const CACHE_CATCH_UP_PAGES = 25;
const PREFETCH_WORKERS = 2;

interface MessagePage {
  messages: Message[];
  hasMore: boolean;
  lastEventSeq: number;
}

interface EventPage {
  events: ConversationEvent[];
  resetRequired?: boolean;
}

interface Opening {
  generation: number;
  promise: Promise<void>;
}

function abortReason(signal: AbortSignal): unknown {
  return signal.reason ?? new DOMException('Aborted', 'AbortError');
}

/** The shared result, or the caller's own abort as soon as its signal fires. */
function waitFor(shared: Promise<void>, signal?: AbortSignal): Promise<void> {
  if (!signal) return shared;
  if (signal.aborted) return Promise.reject(abortReason(signal));
  return new Promise((resolve, reject) => {
    const onAbort = () => reject(abortReason(signal));
    signal.addEventListener('abort', onAbort, { once: true });
    shared.then(resolve, reject).finally(() => signal.removeEventListener('abort', onAbort));
  });
}

const enc = encodeURIComponent;

export abstract class ConversationsLayer extends EventApplyLayer {
  /** Conversation loads in flight, shared by every caller of the same session. */
  protected opening = new Map<string, Opening>();
  /** Conversations whose event catch-up is running. */
  protected catchingUp = new Set<string>();
  /** Windows asked to catch up while their loop ran: its request may have left before the events the caller knows of. */
  private catchUpAgain = new Set<string>();

  /**
   * Completes when the window is ready. Concurrent callers share one opening, which carries none of
   * their signals: each caller's signal ends only that caller's wait.
   */
  openConversation(conversationId: string, force = false, signal?: AbortSignal): Promise<void> {
    if (signal?.aborted) return Promise.reject(abortReason(signal));
    const running = this.opening.get(conversationId);
    if (running && running.generation === this.sessionGeneration) return waitFor(running.promise, signal);
    if (this.state.conversations[conversationId]?.loaded && !force) {
      void this.catchUp(conversationId);
      return Promise.resolve();
    }
    const opening: Opening = { generation: this.sessionGeneration, promise: Promise.resolve() };
    opening.promise = this.load(conversationId, force, opening).finally(() => {
      if (this.opening.get(conversationId) === opening) this.opening.delete(conversationId);
    });
    // A caller that gave up must not leave the shared result unobserved.
    opening.promise.catch(() => {});
    this.opening.set(conversationId, opening);
    return waitFor(opening.promise, signal);
  }

  private async load(conversationId: string, force: boolean, opening: Opening): Promise<void> {
    const { generation } = opening;
    try {
      this.assertSession(generation);
      if (!force && (this.state.conversations[conversationId]?.messages.length ?? 0) === 0) {
        const cache = await this.readConvCache(conversationId);
        this.assertSession(generation);
        if (cache) {
          this.setConv(conversationId, {
            messages: cache.messages,
            hasMore: cache.hasMore,
            lastEventSeq: cache.lastEventSeq,
            loaded: false,
            loading: true,
            cached: true,
          });
          if (await this.catchUpFromCache(conversationId, generation)) {
            this.setConv(conversationId, { loaded: true, loading: false, cached: false });
            void this.catchUp(conversationId);
            return;
          }
          this.assertSession(generation);
        }
      }
      this.setConv(conversationId, { loading: true });
      const page = await this.request<MessagePage>(`/conversations/${enc(conversationId)}/messages?limit=${NEWEST_PAGE}`);
      this.assertSession(generation);
      this.setConv(conversationId, {
        messages: page.messages,
        hasMore: page.hasMore,
        lastEventSeq: page.lastEventSeq,
        loaded: true,
        loading: false,
        cached: false,
      });
      void this.catchUp(conversationId);
    } catch (error) {
      if (generation === this.sessionGeneration && this.opening.get(conversationId) === opening) {
        this.setConv(conversationId, { loading: false });
      }
      throw error;
    }
  }

  /**
   * Replays at most 25 pages of events over a cached window; true when the window is then current.
   * An abort is passed on; every other failure, a reset or too long a gap yields false.
   */
  async catchUpFromCache(conversationId: string, generation: number, signal?: AbortSignal): Promise<boolean> {
    try {
      for (let page = 0; page < CACHE_CATCH_UP_PAGES; page++) {
        const window = this.state.conversations[conversationId];
        if (!window || generation !== this.sessionGeneration) return false;
        const answer = await this.request<EventPage>(
          `/conversations/${enc(conversationId)}/events?after=${window.lastEventSeq}&limit=${EVENTS_PAGE}`,
          { signal },
        );
        if (generation !== this.sessionGeneration || answer.resetRequired) return false;
        this.applyPage(conversationId, answer.events);
        if (answer.events.length < EVENTS_PAGE) return true;
      }
      return false;
    } catch (error) {
      if (signal?.aborted) throw error;
      return false;
    }
  }

  /** The replay loop of a window; one per conversation at a time, asking once more for a call that came while it ran; never fails. */
  override async catchUp(conversationId: string): Promise<void> {
    if (this.catchingUp.has(conversationId)) {
      this.catchUpAgain.add(conversationId);
      return;
    }
    this.catchingUp.add(conversationId);
    let reset = false;
    try {
      for (;;) {
        const window = this.state.conversations[conversationId];
        if (!window) return;
        const answer = await this.request<EventPage>(
          `/conversations/${enc(conversationId)}/events?after=${window.lastEventSeq}&limit=${EVENTS_PAGE}`,
        );
        if (answer.resetRequired) {
          reset = true;
          return;
        }
        this.applyPage(conversationId, answer.events);
        if (answer.events.length === EVENTS_PAGE) continue;
        if (!this.catchUpAgain.delete(conversationId)) return;
      }
    } catch {
      // The next gap, opening or resync tries again.
    } finally {
      this.catchingUp.delete(conversationId);
      this.catchUpAgain.delete(conversationId);
      if (reset) this.openConversation(conversationId, true).catch(() => {});
    }
  }

  /**
   * Applies a page of events in order, as one change of the state. Live events may have moved the window past the page while it
   * was on its way: what the window already applied is passed over, so nothing rolls back.
   */
  private applyPage(conversationId: string, events: readonly ConversationEvent[]): void {
    this.batch(() => {
      for (const event of events) {
        if (event.eventSeq > (this.state.conversations[conversationId]?.lastEventSeq ?? 0)) this.applyEvent(event);
      }
    });
  }

  /** Pages older messages in; true when some were added or none are left. */
  async loadOlder(conversationId: string, count = 50): Promise<boolean> {
    const window = this.state.conversations[conversationId];
    if (!window?.loaded || !window.hasMore || window.loading || window.messages.length === 0) return false;
    const bound = window.messages[0].seq;
    const generation = this.sessionGeneration;
    this.setConv(conversationId, { loading: true });
    try {
      const limit = Math.min(100, Math.max(1, Math.trunc(count)));
      const page = await this.request<MessagePage>(`/conversations/${enc(conversationId)}/messages?before=${bound}&limit=${limit}`);
      this.assertSession(generation);
      const current = this.state.conversations[conversationId];
      if (!current?.loaded) return false;
      const older = page.messages.filter((m) => m.seq < bound);
      this.setConv(conversationId, { messages: [...older, ...current.messages], hasMore: page.hasMore, loading: false });
      return older.length > 0 || !page.hasMore;
    } catch {
      if (generation === this.sessionGeneration) this.setConv(conversationId, { loading: false });
      return false;
    }
  }

  protected override afterSignIn(generation: number): void {
    super.afterSignIn(generation);
    void this.prefetch().catch(() => {});
  }

  /** After sign-in, when the page is idle: opens up to 8 unread or pinned conversations, two at a time. */
  prefetch(): Promise<void> {
    const generation = this.sessionGeneration;
    return new Promise<void>((resolve) => whenIdle(() => resolve())).then(() => {
      const data = this.state.data;
      if (!data || generation !== this.sessionGeneration) return;
      const chosen = prefetchCandidates(data, this.state.conversations);
      return runLimited(chosen, PREFETCH_WORKERS, async (c) => {
        if (generation === this.sessionGeneration) await this.openConversation(c.id);
      });
    });
  }
}
