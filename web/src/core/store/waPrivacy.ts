// The WhatsApp privacy guard: a privacy state per linked account and counters that move with every
// privacy change, so that a request, download or screen that began before the change can tell.
import { ApiError } from '../apiError';
import type { WaAccount, WaChat } from '../entities';
import { parseWaPath, waRequestScope, waScopeMatches, type WaPrivacyEvent, type WaScope } from '../waScope';
import { PersistenceLayer } from './persistence';
import type { WaRequestGuard } from './request';
import type { WaPrivacyState } from './state';

const chatKey = (accountId: string, jid: string) => `${accountId}:${jid}`;

function withoutQuery(path: string): string {
  const bare = path.startsWith('/api/v1/') ? path.slice('/api/v1'.length) : path;
  const q = bare.indexOf('?');
  return q < 0 ? bare : bare.slice(0, q);
}

export function waPrivacyChangedError(): ApiError {
  return new ApiError(409, 'wa_privacy_changed', 'Cambió la privacidad de WhatsApp. Vuelve a abrir el chat.');
}

export function waPrivateError(): ApiError {
  return new ApiError(404, 'wa_private', 'Chat de WhatsApp no disponible.');
}

export abstract class WaPrivacyLayer extends PersistenceLayer {
  /** Raised by every privacy change of any account. */
  protected waPrivacyEpoch = 0;
  /** Account id -> number of resets. */
  protected waResetEpoch = new Map<string, number>();
  /** "<account>:<chat>" -> number of privacy changes of that chat. */
  protected waJidEpoch = new Map<string, number>();
  protected waPrivacyListeners = new Set<(event: WaPrivacyEvent) => void>();

  protected override resetOnSignOut(): void {
    super.resetOnSignOut();
    this.waPrivacyEpoch = 0;
    this.waResetEpoch = new Map();
    this.waJidEpoch = new Map();
  }

  private privacyOf(accountId: string): WaPrivacyState | undefined {
    return this.state.waPrivacy?.[accountId];
  }

  /** Changes whenever that chat's (or, without a chat, that account's) privacy changes, at a reset, and at every sign-in and sign-out. */
  getWaPrivacyIdentity(accountId: string, jid?: string): string {
    const resets = this.waResetEpoch.get(accountId) ?? 0;
    const changes = jid === undefined ? (this.privacyOf(accountId)?.epoch ?? 0) : (this.waJidEpoch.get(chatKey(accountId, jid)) ?? 0);
    return `${this.getSessionIdentity()}:${resets}:${changes}`;
  }

  /** The identity of the chat a path names (downloads of WhatsApp media), else the session identity. */
  getWaPathPrivacyIdentity(path: string): string {
    const chat = parseWaPath(path);
    return chat ? this.getWaPrivacyIdentity(chat.accountId, chat.jid) : this.getSessionIdentity();
  }

  isWaChatVisible(accountId: string, jid?: string): boolean {
    const privacy = this.privacyOf(accountId);
    if (privacy?.ready === false) return false;
    return jid === undefined || !privacy?.blockedJids.includes(jid);
  }

  subscribeWaPrivacy(listener: (event: WaPrivacyEvent) => void): () => void {
    const entry = (event: WaPrivacyEvent) => listener(event);
    this.waPrivacyListeners.add(entry);
    return () => {
      this.waPrivacyListeners.delete(entry);
    };
  }

  /** Applies a privacy change: the counters move, the chats hide, affected shared GETs are dropped. */
  invalidateWaPrivacy(event: WaPrivacyEvent): void {
    const { accountId } = event;
    const jids = event.jids ?? [];
    const old = this.privacyOf(accountId) ?? { epoch: 0, blockedJids: [] };

    this.waPrivacyEpoch += 1;
    if (event.reset) this.waResetEpoch.set(accountId, (this.waResetEpoch.get(accountId) ?? 0) + 1);
    for (const jid of jids) this.waJidEpoch.set(chatKey(accountId, jid), (this.waJidEpoch.get(chatKey(accountId, jid)) ?? 0) + 1);

    const next: WaPrivacyState = { ...old, epoch: old.epoch + 1, blockedJids: [...new Set([...old.blockedJids, ...jids])] };
    if (event.reset) next.ready = false;

    for (const path of [...this.sharedGets.keys()]) {
      const scope = waRequestScope(path);
      if (scope === 'global' || (scope && scope.some((s) => waScopeMatches(event, s)))) this.sharedGets.delete(path);
    }

    const data = this.state.data;
    const hidden = (chat: WaChat) => chat.accountId === accountId && (event.reset || jids.includes(chat.jid));
    this.set({
      waPrivacy: { ...this.state.waPrivacy, [accountId]: next },
      waRevision: this.state.waRevision + 1,
      ...(data ? { data: { ...data, waInbox: data.waInbox.filter((c) => !hidden(c)) } } : {}),
    });

    for (const listener of [...this.waPrivacyListeners]) listener(event);
    this.bootDirty = true;
    this.schedulePersist();
  }

  /** Chats the service lists again are no longer private, once their account is ready. Counters do not move. */
  authorizeWaChats(chats: readonly Pick<WaChat, 'accountId' | 'jid'>[]): void {
    const current = this.state.waPrivacy;
    if (!current) return;
    let changed: Record<string, WaPrivacyState> | null = null;
    for (const chat of chats) {
      const privacy: WaPrivacyState | undefined = (changed ?? current)[chat.accountId];
      if (!privacy || privacy.ready === false || !privacy.blockedJids.includes(chat.jid)) continue;
      changed = { ...(changed ?? current), [chat.accountId]: { ...privacy, blockedJids: privacy.blockedJids.filter((j) => j !== chat.jid) } };
    }
    if (changed) this.set({ waPrivacy: changed });
  }

  /** Lets an account or chat list confirm what is visible; a chat list comes back without hidden chats. */
  acceptWaResponse(path: string, answer: unknown): unknown {
    const bare = withoutQuery(path);
    const record = answer && typeof answer === 'object' ? (answer as Record<string, unknown>) : null;
    if (bare === '/whatsapp/accounts' && Array.isArray(record?.accounts)) {
      this.acceptWaAccounts(record.accounts as WaAccount[]);
    } else if (bare === '/whatsapp/chats' && Array.isArray(record?.chats)) {
      const chats = record.chats as WaChat[];
      this.authorizeWaChats(chats);
      return { ...record, chats: chats.filter((c) => this.isWaChatVisible(c.accountId, c.jid)) };
    }
    return answer;
  }

  private acceptWaAccounts(accounts: readonly WaAccount[]): void {
    const listed = new Set(accounts.map((a) => a.id));
    const known = new Set([
      ...Object.keys(this.state.waPrivacy ?? {}),
      ...(this.state.data?.waInbox ?? []).map((c) => c.accountId),
    ]);
    const reset = (accountId: string) => this.invalidateWaPrivacy({ type: 'wa.privacy', accountId, reset: true });
    for (const accountId of known) {
      if (!listed.has(accountId) && this.privacyOf(accountId)?.ready !== false) reset(accountId);
    }
    for (const account of accounts) {
      const privacy = this.privacyOf(account.id);
      if (account.privacyReady === false && privacy?.ready !== false) reset(account.id);
      else if (account.privacyReady === true && privacy?.ready !== true) {
        const ready = { ...(privacy ?? { epoch: 0, blockedJids: [] }), ready: true };
        this.set({ waPrivacy: { ...this.state.waPrivacy, [account.id]: ready } });
      }
    }
  }

  /** The guard of a request that names WhatsApp chats or accounts; the identity is taken now. */
  protected override waRequestGuard(path: string, json: unknown): WaRequestGuard | null {
    const scope = waRequestScope(path, json);
    if (scope === null) return null;
    const identity = () =>
      scope === 'global' ? String(this.waPrivacyEpoch) : scope.map((s) => this.getWaPrivacyIdentity(s.accountId, s.jid)).join('|');
    const started = identity();
    const chats = scope === 'global' ? [] : scope.filter((s): s is Required<WaScope> => s.jid !== undefined);
    return {
      check: () => {
        if (identity() !== started) throw waPrivacyChangedError();
        if (chats.some((s) => !this.isWaChatVisible(s.accountId, s.jid))) throw waPrivateError();
      },
      notFound: () => {
        for (const s of chats) this.invalidateWaPrivacy({ type: 'wa.privacy', accountId: s.accountId, jids: [s.jid] });
      },
    };
  }
}
