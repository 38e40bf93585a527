// The session: how the page starts (from the boot cache, online or offline), the four ways to sign in,
// sign-out, the bootstrap load that follows every sign-in, and the page's return online or to view.
import { readApiError } from '../apiError';
import { contractVersion, draftKeyPrefix } from '../contract/constants';
import { removeStorageKeys, sweepUserStorage } from '../deviceWideKeys';
import type { Bootstrap, Platform } from '../entities';
import { randomId } from '../helpers';
import { challengeFor, makeVerifier } from '../pkce';
import { mergeSameUserReads } from '../unread';
import { LAST_USER_KEY, userPrefix, whenIdle } from './persistence';
import type { SignOutOptions } from './request';
import { initialClientState } from './state';
import { TokenLayer, type AuthTokens } from './tokens';

/** Sent with every sign-in call. */
export interface Device {
  deviceId: string;
  name: string;
  platform: Platform;
  contract: string;
}

export interface SignupFields {
  name: string;
  email: string;
  password: string;
  title?: string;
  orgInviteToken?: string;
  orgName?: string;
}

export interface SignupConfirmationPreview {
  name: string;
  email: string;
  orgName: string | null;
  /** The company is already in the network and the person joins it. */
  joining: boolean;
}

export interface SsoStartOptions {
  orgInviteToken?: string;
  orgName?: string;
  next?: string;
  /** The URL scheme through which the service returns to the app ("tolmur" inside the desktop shell). */
  redirectScheme?: string;
}

export type SsoProvider = 'google' | 'microsoft';

export const DEVICE_ID_KEY = 'device:id';
export const SSO_VERIFIER_KEY = 'sso:verifier';
export const dndKey = (userId: string) => `u:${userId}:dnd`;

const BOOTSTRAP_COALESCE_MS = 250;
const RESYNC_BOOTSTRAP_AGE_MS = 5000;
const BRIEF_ABSENCE_MS = 60_000;

/** Single sign-on came back without a verifier of this device: started elsewhere, or opened twice. */
export function ssoStateError(): Error & { code: 'sso_state' } {
  return Object.assign(new Error('Vuelve a iniciar sesión desde esta app.'), { code: 'sso_state' as const });
}

/** Unsent texts stay with the account that wrote them: a shared profile never shows them to the next one. */
function dropDrafts(): void {
  removeStorageKeys('localStorage', (key) => key.startsWith(draftKeyPrefix));
}

export abstract class SessionLayer extends TokenLayer {
  /** The page shows cached data but the session still has to be re-established. */
  protected needsLogin = false;
  protected deviceId = '';
  private deviceLoad: Promise<string> | null = null;
  protected bootstrapTimer: ReturnType<typeof setTimeout> | null = null;
  protected lastBootstrapAt = 0;
  /** Message numbers seen beyond the read marker, per "<userId>:<conversationId>". */
  protected seenAheadByConv = new Map<string, Set<number>>();
  protected hiddenAt = 0;
  private pageListening = false;

  // The outbox and the conversation windows join the page's return through these.
  protected scheduleFlush?(delayMs: number): void;
  /** The page or the channel is online again: waiting outbox items are due at once. */
  protected waitingOutboxDue?(): void;
  protected catchUp?(conversationId: string): Promise<void>;

  protected override resetOnSignOut(): void {
    super.resetOnSignOut();
    if (this.bootstrapTimer) clearTimeout(this.bootstrapTimer);
    this.bootstrapTimer = null;
    this.needsLogin = false;
    this.lastBootstrapAt = 0;
  }

  /** Starts the work when the page is next idle, still in the same session; its failure is ignored. */
  protected whenIdleInSession(generation: number, work: () => Promise<unknown>): void {
    whenIdle(() => {
      if (generation === this.sessionGeneration) void work().catch(() => {});
    });
  }

  /** Begins the session at page start; never rejects, and never leaves the page loading. */
  async start(): Promise<void> {
    try {
      await this.startSession();
    } catch {
      if (this.state.status === 'loading') this.set({ status: 'anonymous' });
    } finally {
      this.listenToPage();
    }
  }

  private async startSession(): Promise<void> {
    this.set({ status: 'loading' });
    const generation = this.sessionGeneration;
    const cache = await this.readBootCache();
    if (generation !== this.sessionGeneration) return;
    if (cache) this.set({ status: 'ready', data: { ...cache.data, waInbox: [] } });
    const refreshed = await this.refresh();
    if (generation !== this.sessionGeneration) return;

    if (refreshed) {
      try {
        await this.afterLogin();
      } catch (error) {
        if (generation !== this.sessionGeneration) return;
        // Cached data on screen stays and the session is tried again when the page comes back online
        // or into view. Without it, the bootstrap may already be in while the store is still loading:
        // the half-made session ends, and the sign-in page says why.
        if (cache) {
          this.needsLogin = true;
        } else {
          await this.handleSignedOut();
          if (this.state.status === 'anonymous') this.set({ startError: error });
        }
      }
    } else if (cache && this.refreshNetworkError) {
      this.needsLogin = true;
      this.set({ connection: 'offline' });
    } else {
      if (cache) await this.handleSignedOut();
      this.set({ status: 'anonymous' });
    }
  }

  private listenToPage(): void {
    if (this.pageListening || typeof window === 'undefined') return;
    this.pageListening = true;
    window.addEventListener('online', () => {
      if (this.state.status === 'ready') this.waitingOutboxDue?.();
      this.resync().catch(() => {});
    });
    document.addEventListener('visibilitychange', () => this.onVisibilityChange());
  }

  private onVisibilityChange(): void {
    if (document.visibilityState === 'hidden') {
      this.hiddenAt = Date.now();
      this.flushPersist();
      return;
    }
    const away = this.hiddenAt ? Date.now() - this.hiddenAt : Infinity;
    this.hiddenAt = 0;
    if (this.state.connection === 'online' && away < BRIEF_ABSENCE_MS) this.scheduleFlush?.(0);
    else this.resync().catch(() => {});
  }

  /** Brings the store up to date after a gap; re-establishes the session of an offline start. */
  async resync(): Promise<void> {
    if (this.state.status !== 'ready') return;
    if (this.needsLogin) {
      const generation = this.sessionGeneration;
      if (await this.refresh()) {
        await this.afterLogin().catch(() => {});
      } else if (generation === this.sessionGeneration && !this.refreshNetworkError) {
        await this.handleSignedOut();
      }
      return;
    }
    this.sharedGets.clear();
    this.set({ waRevision: this.state.waRevision + 1 });
    try {
      const reloaded = Date.now() - this.lastBootstrapAt > RESYNC_BOOTSTRAP_AGE_MS;
      if (reloaded) await this.loadBootstrap();
      const data = this.state.data;
      for (const meta of data?.conversations ?? []) {
        const loaded = this.state.conversations[meta.id];
        if (!loaded?.loaded) continue;
        // A bootstrap kept from before the channel was ready knows nothing of what happened while no
        // channel carried events (a message written as the page opened a chat): every loaded window
        // asks for it, or it stays missing until the next gap.
        if (!reloaded || (meta.lastEventSeq ?? 0) > loaded.lastEventSeq) void this.catchUp?.(meta.id).catch(() => {});
      }
    } catch {
      // The next return online or to the page tries again.
    }
    this.scheduleFlush?.(0);
  }

  async device(): Promise<Device> {
    if (!this.deviceId) {
      this.deviceLoad ??= (async () => {
        const kv = this.opts.storage;
        const stored = await kv.get<unknown>(DEVICE_ID_KEY);
        const id = typeof stored === 'string' && stored ? stored : randomId();
        await kv.set(DEVICE_ID_KEY, id);
        return id;
      })().finally(() => {
        this.deviceLoad = null;
      });
      this.deviceId = await this.deviceLoad;
    }
    return { deviceId: this.deviceId, name: this.opts.deviceName, platform: this.opts.platform, contract: contractVersion };
  }

  login(email: string, password: string): Promise<void> {
    return this.signIn('/auth/login', { email, password });
  }

  signup(fields: SignupFields): Promise<void> {
    return this.signIn('/auth/signup', { ...fields });
  }

  confirmSignup(token: string): Promise<void> {
    return this.signIn('/auth/signup/confirm', { token });
  }

  async previewSignupConfirmation(token: string): Promise<SignupConfirmationPreview> {
    const response = await this.raw(`/auth/signup/confirm/${encodeURIComponent(token)}`, {}, false);
    if (!response.ok) throw await readApiError(response);
    return (await response.json()) as SignupConfirmationPreview;
  }

  /** Makes and keeps a verifier and returns the provider's start address, which the caller opens. */
  async ssoStartUrl(provider: SsoProvider, options: SsoStartOptions = {}): Promise<string> {
    const verifier = makeVerifier();
    const challenge = await challengeFor(verifier);
    await this.opts.storage.set(SSO_VERIFIER_KEY, verifier);
    const query = new URLSearchParams({
      platform: this.opts.platform,
      code_challenge: challenge,
      code_challenge_method: 'S256',
    });
    if (options.orgInviteToken) query.set('org', options.orgInviteToken);
    if (options.orgName) query.set('org_name', options.orgName);
    if (options.next) query.set('next', options.next);
    if (options.redirectScheme) query.set('redirect_scheme', options.redirectScheme);
    return `${this.url(`/auth/${provider}/start`)}?${query}`;
  }

  async ssoComplete(code: string): Promise<void> {
    const generation = await this.beginSignIn();
    const kv = this.opts.storage;
    let verifier: unknown;
    try {
      verifier = await kv.get<unknown>(SSO_VERIFIER_KEY);
    } finally {
      // A verifier serves one completion, whatever follows.
      await kv.del(SSO_VERIFIER_KEY).catch(() => {});
    }
    this.assertSession(generation);
    if (typeof verifier !== 'string' || !verifier) throw ssoStateError();
    await this.completeSignIn(generation, '/auth/sso/exchange', { code, codeVerifier: verifier });
  }

  private async signIn(path: string, fields: Record<string, unknown>): Promise<void> {
    const generation = await this.beginSignIn();
    await this.completeSignIn(generation, path, fields);
  }

  /**
   * Every sign-in raises the generation, so that work of the earlier session fails instead of landing
   * in this one. A session already open is ended first, like a sign-out, so nothing of the new user
   * travels over the earlier user's channel.
   */
  private async beginSignIn(): Promise<number> {
    const hadSession = this.state.data !== null || this.accessToken !== null;
    this.sessionGeneration += 1;
    this.refreshing = null;
    const ending = hadSession ? this.handleSignedOut() : null;
    const generation = this.sessionGeneration;
    await ending;
    this.assertSession(generation);
    return generation;
  }

  private async completeSignIn(generation: number, path: string, fields: Record<string, unknown>): Promise<void> {
    const device = await this.device();
    this.assertSession(generation);
    const response = await this.raw(path, { method: 'POST', json: { ...fields, device } }, false);
    if (!response.ok) throw await readApiError(response);
    const tokens = (await response.json()) as AuthTokens;
    this.assertSession(generation);
    await this.applyAuth(tokens);
    this.assertSession(generation);
    await this.afterLogin();
  }

  /** Loads everything that follows a sign-in; the store is "ready" once the bootstrap is in. */
  async afterLogin(): Promise<void> {
    const generation = this.sessionGeneration;
    const data = await this.loadBootstrap();
    this.assertSession(generation);
    const kept = await this.readyState(data.me.id);
    this.assertSession(generation);
    this.set({ ...kept, status: 'ready', unsentKept: undefined, startError: undefined });
    this.needsLogin = false;
    await this.device();
    this.assertSession(generation);
    this.afterSignIn(generation);
  }

  /** Signs out on the service and locally; the local sign-out does not wait for the service. */
  async logout(): Promise<void> {
    const call = this.raw('/auth/logout', { method: 'POST', json: {} }).catch(() => undefined);
    this.opts.sessionMark?.ended();
    await this.handleSignedOut({ asked: true });
    await call;
  }

  /**
   * Local sign-out: everything of the session ends, and the user's data leaves this device, except
   * what the layers keep for the next sign-in when the user did not ask to leave.
   */
  async handleSignedOut({ asked = false }: SignOutOptions = {}): Promise<void> {
    const userId = this.state.data?.me.id;
    this.sessionGeneration += 1;
    const generation = this.sessionGeneration;
    const keeping = asked || !userId ? Promise.resolve([]) : this.keptThroughSignOut(userId).catch(() => []);
    this.resetOnSignOut();
    dropDrafts();
    const sweeping = asked ? sweepUserStorage() : Promise.resolve();

    // A whole new record: no WhatsApp privacy, no local do-not-disturb mark.
    this.state = { ...initialClientState(), status: 'anonymous' };
    this.set({});

    await this.opts.secrets?.set(null);
    await sweeping;
    if (!userId) return;
    const kv = this.opts.storage;
    try {
      const kept = await keeping;
      await kv.clearPrefix(userPrefix(userId));
      for (const [key, value] of kept) await kv.set(key, value);
      if ((await kv.get<unknown>(LAST_USER_KEY)) === userId) await kv.del(LAST_USER_KEY);
      if (kept.length > 0 && generation === this.sessionGeneration) this.set({ unsentKept: true });
    } catch {
      // The sign-out itself is complete; a store that cannot be written holds nothing new.
    }
  }

  /** The seen-ahead set of the signed-in user for a conversation; the conversation screen fills it. */
  seenAhead(conversationId: string): Set<number> {
    const key = `${this.state.data?.me.id ?? ''}:${conversationId}`;
    let set = this.seenAheadByConv.get(key);
    if (!set) {
      set = new Set();
      this.seenAheadByConv.set(key, set);
    }
    return set;
  }

  async loadBootstrap(): Promise<Bootstrap> {
    const generation = this.sessionGeneration;
    const waEpoch = this.waPrivacyEpoch;
    const answer = await this.request<Bootstrap>('/bootstrap');
    let me = answer.me;
    let dndLocalOnly = false;
    if (!('dndUntil' in me)) {
      // The service keeps no do-not-disturb for this account: this device's own choice applies.
      let stored: unknown;
      try {
        stored = await this.opts.storage.get<unknown>(dndKey(me.id));
      } catch {
        stored = undefined;
      }
      const until = typeof stored === 'string' && Date.parse(stored) > Date.now() ? stored : null;
      me = { ...me, dndUntil: until };
      dndLocalOnly = true;
    }
    this.assertSession(generation);

    const held = this.state.data;
    const conversations =
      held && held.me.id === me.id
        ? mergeSameUserReads(held.conversations, answer.conversations, (id) => this.seenAhead(id))
        : answer.conversations;

    this.lastBootstrapAt = Date.now();
    const inbox = answer.waInbox ?? [];
    if (this.waPrivacyEpoch === waEpoch) this.authorizeWaChats(inbox);
    const waInbox = inbox.filter((c) => this.isWaChatVisible(c.accountId, c.jid));

    const data: Bootstrap = { ...answer, me, conversations, waInbox };
    this.set({ data, dndLocalOnly });
    this.bootDirty = true;
    this.schedulePersist();

    const listed = new Set(conversations.map((c) => c.id));
    const states = this.state.conversations;
    if (Object.keys(states).some((id) => !listed.has(id))) {
      this.set({ conversations: Object.fromEntries(Object.entries(states).filter(([id]) => listed.has(id))) });
    }
    return data;
  }

  /** One bootstrap reload 250 ms after the first call; calls meanwhile join it. */
  scheduleBootstrap(): void {
    if (this.bootstrapTimer) return;
    this.bootstrapTimer = setTimeout(() => {
      this.bootstrapTimer = null;
      this.loadBootstrap().catch(() => {});
    }, BOOTSTRAP_COALESCE_MS);
  }
}
