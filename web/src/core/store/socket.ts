// The real-time channel: one socket.io connection per signed-in session, authenticated with the access
// token at every connection attempt, carrying the service's events in and typing and messages out
// (the outbox, over this layer, sends through it).
// The library's own reconnection carries it across network gaps; `ready` brings the store up to date.
import type { Socket } from 'socket.io-client';
import { socketEvents } from '../contract/constants';
import type { AccountEvent, ConversationEvent, TypingEvent } from '../events';
import { ConversationsLayer } from './conversations';

const SOCKET_PATH = '/api/socket.io';
const TOKEN_MARGIN_MS = 30_000;
const RECONNECT_BASE_MS = 500;
const RECONNECT_MAX_MS = 8000;
/** The reason socket.io gives when the service itself closed the channel. */
const SERVICE_CLOSED = 'io server disconnect';

type SocketLibrary = typeof import('socket.io-client');

// The channel library is needed only once signed in, so it stays out of the first page load.
let library: SocketLibrary | null = null;
let loading: Promise<SocketLibrary> | null = null;

/** Loads the channel library once; the first connection waits for it. */
export function loadSocketLibrary(): Promise<SocketLibrary> {
  loading ??= import('socket.io-client').then(
    (module) => (library = module),
    (err: unknown) => {
      loading = null;
      throw err;
    },
  );
  return loading;
}

export abstract class SocketLayer extends ConversationsLayer {
  /** The channel, made once per signed-in session. */
  protected socket: Socket | null = null;
  /** Refusals and closings by the service since the channel was last ready; spaces out reconnections that keep failing. */
  private refusedInARow = 0;
  /** The service's events received in the current task, still to be applied. */
  private arrived: (() => void)[] = [];

  abstract onConversationEvent(event: ConversationEvent): void;
  abstract onAccountEvent(event: AccountEvent): void;
  abstract onTyping(event: TypingEvent): void;

  protected override resetOnSignOut(): void {
    super.resetOnSignOut();
    const socket = this.socket;
    this.socket = null;
    if (!socket) return;
    socket.removeAllListeners();
    socket.disconnect();
  }

  protected override afterSignIn(generation: number): void {
    super.afterSignIn(generation);
    this.connect();
  }

  /** Opens the channel when none exists. */
  protected connect(): void {
    if (this.socket) return;
    if (!library) {
      const generation = this.sessionGeneration;
      this.set({ connection: 'connecting' });
      loadSocketLibrary().then(
        () => {
          if (generation === this.sessionGeneration) this.connect();
        },
        () => {
          if (generation === this.sessionGeneration) this.set({ connection: 'offline' });
        },
      );
      return;
    }
    this.refusedInARow = 0;
    const socket: Socket = library.io(this.opts.baseUrl || globalThis.location?.origin, {
      path: SOCKET_PATH,
      transports: ['websocket', 'polling'],
      auth: (handOver) => {
        this.socketToken().then(
          (token) => handOver({ token }),
          () => handOver({ token: null }),
        );
      },
      reconnectionDelay: RECONNECT_BASE_MS,
      reconnectionDelayMax: RECONNECT_MAX_MS,
      randomizationFactor: 0.5,
    });
    this.socket = socket;
    this.set({ connection: 'connecting' });

    socket.on('ready', () => {
      this.applyArrived();
      this.refusedInARow = 0;
      this.set({ connection: 'online' });
      if (this.state.status === 'ready') this.waitingOutboxDue?.();
      this.resync().catch(() => {});
    });
    socket.on('disconnect', (reason: string) => {
      this.applyArrived();
      this.set({ connection: 'offline' });
      // The library reconnects by itself after a lost connection, never after the service closed it.
      if (reason === SERVICE_CLOSED) void this.connectAgain(socket, false);
    });
    socket.on('connect_error', (error: Error) => {
      this.set({ connection: 'offline' });
      if (error.message === 'unauthorized') void this.connectAgain(socket, true);
    });
    socket.on(socketEvents.conversationEvent, (event: ConversationEvent) => this.inTurn(socket, () => this.onConversationEvent(event)));
    socket.on(socketEvents.accountEvent, (event: AccountEvent) => this.inTurn(socket, () => this.onAccountEvent(event)));
    socket.on(socketEvents.typing, (event: TypingEvent) => this.inTurn(socket, () => this.onTyping(event)));
  }

  /**
   * The service's events of one task are applied together when the task ends, in the order they
   * came: one change of the state and one notification for a burst instead of one per event. Events
   * of a channel that was closed meanwhile (a sign-out) are dropped.
   */
  private inTurn(socket: Socket, apply: () => void): void {
    this.arrived.push(() => {
      if (this.socket === socket) apply();
    });
    if (this.arrived.length === 1) queueMicrotask(() => this.applyArrived());
  }

  private applyArrived(): void {
    if (this.arrived.length === 0) return;
    const arrived = this.arrived;
    this.arrived = [];
    this.batch(() => {
      for (const apply of arrived) {
        try {
          apply();
        } catch (error) {
          // One faulty event must not keep the others of its task from the store.
          queueMicrotask(() => {
            throw error;
          });
        }
      }
    });
  }

  /** The token for a connection attempt, renewed first when it is missing or about to expire. */
  private async socketToken(): Promise<string | null> {
    if (!this.accessToken || Date.now() > this.accessExp - TOKEN_MARGIN_MS) await this.refresh();
    return this.accessToken;
  }

  /**
   * The service refused the token or closed the channel, and the library does not come back from
   * either by itself: with a renewed token the same channel connects again (at once the first time,
   * then with growing pauses). Without one the session is over, except that a closed channel whose
   * renewal could not reach the service still connects again (the library then keeps trying).
   */
  private async connectAgain(socket: Socket, refused: boolean): Promise<void> {
    const generation = this.sessionGeneration;
    const renewed = await this.refresh();
    if (generation !== this.sessionGeneration || this.socket !== socket) return;
    if (!renewed && (refused || !this.refreshNetworkError)) {
      await this.handleSignedOut();
      return;
    }
    const pause = this.refusedInARow === 0 ? 0 : Math.min(RECONNECT_MAX_MS, RECONNECT_BASE_MS * 2 ** this.refusedInARow);
    this.refusedInARow += 1;
    setTimeout(() => {
      if (this.socket === socket && !socket.connected) socket.connect();
    }, pause);
  }
}
