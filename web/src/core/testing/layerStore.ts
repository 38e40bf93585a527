// A store made of the request and persistence layers alone, for tests and benchmarks of those layers:
// the members the session and WhatsApp groups provide are scripted here.
import type { Bootstrap } from '../entities';
import { MemoryKvStore, type KvStore } from '../kv';
import type { ClientStoreOptions } from '../store/core';
import { PersistenceLayer } from '../store/persistence';
import type { WaRequestGuard } from '../store/request';
import { initialClientState } from '../store/state';

export class LayerStore extends PersistenceLayer {
  /** Outcomes of the next refreshes; an empty list refreshes unsuccessfully. */
  refreshOutcomes: boolean[] = [];
  refreshCalls = 0;
  signOuts = 0;
  waGuard: WaRequestGuard | null = null;

  constructor(options: Partial<ClientStoreOptions> & { storage?: KvStore } = {}) {
    super({
      onNotice: () => {},
      baseUrl: 'http://service.test',
      platform: 'web',
      deviceName: 'Browser',
      storage: new MemoryKvStore(),
      ...options,
    });
  }

  override async refresh(): Promise<boolean> {
    this.refreshCalls += 1;
    return this.refreshOutcomes.shift() ?? false;
  }

  override async handleSignedOut(): Promise<void> {
    this.signOuts += 1;
    this.sessionGeneration += 1;
    this.accessToken = null;
    this.set({ ...initialClientState(), status: 'anonymous' });
  }

  protected override waRequestGuard(): WaRequestGuard | null {
    return this.waGuard;
  }

  override acceptWaResponse(_path: string, answer: unknown): unknown {
    return answer;
  }

  useToken(token: string | null, expiresAt = Date.now() + 3_600_000): void {
    this.accessToken = token;
    this.accessExp = expiresAt;
  }

  /** What a sign-in or sign-out does to running requests. */
  changeSession(): void {
    this.sessionGeneration += 1;
  }

  /** A signed-in state with the given bootstrap, marked for the next persist. */
  signInWith(data: Bootstrap): void {
    this.set({ status: 'ready', data });
    this.bootDirty = true;
    this.schedulePersist();
  }

  get pendingPersist(): boolean {
    return this.persistTimer !== null;
  }

  get dirtyConversationIds(): string[] {
    return [...this.dirtyConvs];
  }
}
