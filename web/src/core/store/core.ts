// The frame of the client store: options, the observable state and its change notification, and the
// session identity. The store's groups (requests, persistence, session, socket, ...) each add their
// members in a layer of their own over this one; clientStore.ts assembles them into `ClientStore`.
import type { Platform } from '../entities';
import type { KvStore } from '../kv';
import type { StoreNotice } from '../notices';
import type { RefreshTokenStore } from '../refreshTokenStore';
import { emptyConversationState, initialClientState, type ClientState, type ConversationState } from './state';

export interface ClientStoreOptions {
  onNotice: (notice: StoreNotice) => void;
  /** The service's origin, no trailing "/"; empty means the page's own origin. */
  baseUrl: string;
  platform: Platform;
  deviceName: string;
  storage: KvStore;
  /** Where a refresh token is kept; absent on the web. */
  secrets?: RefreshTokenStore;
}

export abstract class StoreCore {
  protected readonly listeners = new Set<() => void>();
  protected state: ClientState = initialClientState();
  /** Raised by every sign-in and sign-out; requests of an older generation fail. */
  protected sessionGeneration = 0;

  constructor(readonly opts: ClientStoreOptions) {}

  getState(): ClientState {
    return this.state;
  }

  subscribe(listener: () => void): () => void {
    // A wrapper per registration, so the same function subscribed twice is called twice and each
    // unsubscribe removes only its own registration.
    const entry = () => listener();
    this.listeners.add(entry);
    return () => {
      this.listeners.delete(entry);
    };
  }

  /** Lays the patch over the state and notifies every listener, in registration order, even for an empty patch. */
  set(patch: Partial<ClientState>): void {
    this.state = { ...this.state, ...patch };
    for (const listener of [...this.listeners]) if (this.listeners.has(listener)) listener();
  }

  setConv(conversationId: string, patch: Partial<ConversationState>): void {
    const previous = this.state.conversations[conversationId] ?? emptyConversationState();
    const next = { ...previous, ...patch };
    this.set({ conversations: { ...this.state.conversations, [conversationId]: next } });
    if (next.loaded && ('messages' in patch || 'lastEventSeq' in patch)) {
      this.markConversationDirty(conversationId);
    }
  }

  /** The session generation and the signed-in user's id: "3:u1", or "3:" while nobody is signed in. */
  getSessionIdentity(): string {
    return `${this.sessionGeneration}:${this.state.data?.me.id ?? ''}`;
  }

  /** The conversation's messages changed: it is written at the next persist. */
  protected abstract markConversationDirty(conversationId: string): void;
}
