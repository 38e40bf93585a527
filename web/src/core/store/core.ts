// The frame of the client store: options, the observable state and its change notification, and the
// session identity. The store's groups (requests, persistence, session, socket, ...) each add their
// members in a layer of their own over this one; clientStore.ts assembles them into `ClientStore`.
import type { Message, Platform } from '../entities';
import type { KvStore } from '../kv';
import type { StoreNotice } from '../notices';
import type { SessionMark } from './sessionMark';
import type { RefreshTokenStore } from '../refreshTokenStore';
import { emptyConversationState, initialClientState, type ClientState, type ConversationState } from './state';
import { WindowIndex } from './windowIndex';

export interface ClientStoreOptions {
  onNotice: (notice: StoreNotice) => void;
  /** The service's origin, no trailing "/"; empty means the page's own origin. */
  baseUrl: string;
  platform: Platform;
  deviceName: string;
  storage: KvStore;
  /** Where a refresh token is kept; absent on the web. */
  secrets?: RefreshTokenStore;
  /** Whether the web's cookie session was last issued or ended; absent where a refresh token is kept. */
  sessionMark?: SessionMark;
}

/** One call of `subscribe`: the same function subscribed twice is called twice, and each unsubscribe ends only its own. */
interface Registration {
  listener: () => void;
  active: boolean;
}

export abstract class StoreCore {
  /** In registration order, with ended registrations until the next notification leaves them out. */
  private registrations: Registration[] = [];
  /** The active registrations a notification walks; a new array after a subscription changed, never changed itself. */
  private notified: Registration[] | null = null;
  protected state: ClientState = initialClientState();
  /** Raised by every sign-in and sign-out; requests of an older generation fail. */
  protected sessionGeneration = 0;

  constructor(readonly opts: ClientStoreOptions) {}

  getState(): ClientState {
    return this.state;
  }

  subscribe(listener: () => void): () => void {
    const registration: Registration = { listener, active: true };
    // A notification may be walking the array: it must not see a registration made during it.
    if (this.registrations === this.notified) this.registrations = this.registrations.slice();
    this.registrations.push(registration);
    this.notified = null;
    return () => {
      if (!registration.active) return;
      registration.active = false;
      this.notified = null;
    };
  }

  /** Depth of the running `batch` calls. */
  private batching = 0;
  /** The state changed during the batch: the listeners hear of it when it ends. */
  private changedInBatch = false;
  /**
   * Lays the patch over the state and notifies every listener, in registration order, even for an
   * empty patch; during a batch the listeners hear once, when it ends.
   */
  set(patch: Partial<ClientState>): void {
    if (patch.conversations && patch.conversations !== this.state.conversations) this.windowIds.clear();
    this.state = { ...this.state, ...patch };
    if (this.batching > 0) this.changedInBatch = true;
    else this.notify();
  }

  private notify(): void {
    if (!this.notified) {
      this.registrations = this.registrations.filter((r) => r.active);
      this.notified = this.registrations;
    }
    // A registration ended by an earlier listener of this notification is not called.
    for (const registration of this.notified) if (registration.active) registration.listener();
  }

  /**
   * Runs a run of changes as one: the state moves at every step, as it would one change at a time,
   * and the listeners are notified once at the end.
   */
  batch<T>(run: () => T): T {
    this.batching += 1;
    try {
      return run();
    } finally {
      this.batching -= 1;
      if (this.batching === 0) {
        this.endBatch();
        if (this.changedInBatch) {
          this.changedInBatch = false;
          this.notify();
        }
      }
    }
  }

  protected get inBatch(): boolean {
    return this.batching > 0;
  }

  /** A batch ended: what a layer kept for changing in place must be copied again by the next one. */
  protected endBatch(): void {}

  setConv(conversationId: string, patch: Partial<ConversationState>): void {
    const previous = this.state.conversations[conversationId] ?? emptyConversationState();
    // The index of windows changes in place: an event that touches one of hundreds of windows must
    // not copy them all. Each window is replaced whole, so selectors compare windows, never the index.
    const conversations = this.state.conversations;
    conversations[conversationId] = { ...previous, ...patch };
    this.set({ conversations });
  }

  /** Where message ids stand in the windows, kept in step with the windows the store makes through it. */
  private readonly windowIds = new WindowIndex();

  /** The conversation's window with the message in place: its id replaced where it stands, or added in seq order. */
  protected windowWith(conversationId: string, window: readonly Message[], message: Message): Message[] {
    return this.windowIds.upsert(conversationId, window, message);
  }

  /** The message of that id in the conversation's window, if it holds one. */
  protected messageInWindow(conversationId: string, window: readonly Message[], id: string): Message | undefined {
    return this.windowIds.find(conversationId, window, id);
  }

  /** The session generation and the signed-in user's id: "3:u1", or "3:" while nobody is signed in. */
  getSessionIdentity(): string {
    return `${this.sessionGeneration}:${this.state.data?.me.id ?? ''}`;
  }

  // The session's lifecycle runs through every layer: each one overrides the steps it has a part in,
  // calls its parent first, and touches only its own fields, so a new layer needs no edit elsewhere.

  /** Sign-out: the layer ends its timers, channels and bookkeeping of the session. */
  protected resetOnSignOut(): void {
    this.windowIds.clear();
  }

  /**
   * Sign-in, before the store turns "ready": the layer reads what it keeps of the user on this device
   * and returns its part of the first ready state.
   */
  protected async readyState(_userId: string): Promise<Partial<ClientState>> {
    return {};
  }

  /** Sign-in, once the store is "ready": the layer starts its own work of the session of that generation. */
  protected afterSignIn(_generation: number): void {}

  /**
   * A sign-out the user did not ask for: the layer's unsent work of the user, as the kv entries to
   * write back once the user's keys are removed, for the same user's next sign-in. Called while the
   * signed-out session's state is still in place.
   */
  protected async keptThroughSignOut(_userId: string): Promise<[key: string, value: unknown][]> {
    return [];
  }
}
