// A stand-in of a socket.io client socket for unit tests of the store: the test plays the service's
// side (`serverEmit`, `answerNext`) and reads what the store sent (`sent`).
import type { ManagerOptions, SocketOptions } from 'socket.io-client';

type Listener = (...args: unknown[]) => void;

export interface SentPacket {
  event: string;
  args: unknown[];
}

export class FakeSocket {
  connected = false;
  readonly sent: SentPacket[] = [];
  connectCalls = 0;
  disconnected = false;
  private readonly listeners = new Map<string, Listener[]>();
  /** Acknowledgement callbacks of emits still waiting for the service. */
  private readonly waitingAcks: ((answer: unknown) => void)[] = [];

  constructor(
    readonly url: string,
    readonly options: Partial<ManagerOptions & SocketOptions>,
  ) {}

  on(event: string, listener: Listener): this {
    this.listeners.set(event, [...(this.listeners.get(event) ?? []), listener]);
    return this;
  }

  removeAllListeners(): this {
    this.listeners.clear();
    return this;
  }

  listenerCount(event: string): number {
    return this.listeners.get(event)?.length ?? 0;
  }

  emit(event: string, ...args: unknown[]): this {
    const last = args[args.length - 1];
    if (typeof last === 'function') {
      this.waitingAcks.push(last as (answer: unknown) => void);
      args = args.slice(0, -1);
    }
    this.sent.push({ event, args });
    return this;
  }

  timeout(ms: number) {
    return {
      emit: (event: string, ...args: unknown[]) => {
        const ack = args[args.length - 1] as (err: Error | null, answer?: unknown) => void;
        const timer = setTimeout(() => ack(new Error('operation has timed out')), ms);
        this.emit(event, ...args.slice(0, -1), (answer: unknown) => {
          clearTimeout(timer);
          ack(null, answer);
        });
        return this;
      },
      emitWithAck: (event: string, ...args: unknown[]) =>
        new Promise<unknown>((resolve, reject) => {
          const timer = setTimeout(() => reject(new Error('operation has timed out')), ms);
          this.emit(event, ...args, (answer: unknown) => {
            clearTimeout(timer);
            resolve(answer);
          });
        }),
    };
  }

  connect(): this {
    this.connectCalls += 1;
    return this;
  }

  disconnect(): this {
    this.disconnected = true;
    this.connected = false;
    return this;
  }

  /** What the service or the library would deliver to the page. */
  serverEmit(event: string, ...args: unknown[]): void {
    if (event === 'ready') this.connected = true;
    if (event === 'disconnect') this.connected = false;
    for (const listener of [...(this.listeners.get(event) ?? [])]) listener(...args);
  }

  /** Answers the oldest emit that waits for an acknowledgement. */
  answerNext(answer: unknown): void {
    const ack = this.waitingAcks.shift();
    if (!ack) throw new Error('no emit waits for an acknowledgement');
    ack(answer);
  }

  /** The token the store hands over at the next connection attempt. */
  async authToken(): Promise<unknown> {
    const auth = this.options.auth;
    if (typeof auth !== 'function') return auth;
    return new Promise((resolve) => auth((data) => resolve(data)));
  }
}

/** The module "socket.io-client" as the store sees it in unit tests: every socket made lands in `made`. */
export function fakeSocketModule(made: FakeSocket[]) {
  return {
    io: (url: string, options: Partial<ManagerOptions & SocketOptions>) => {
      const socket = new FakeSocket(url, options);
      made.push(socket);
      return socket;
    },
  };
}
