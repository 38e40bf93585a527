// The access token and its renewal. One refresh is shared by every caller of the page; the tabs and
// windows of the origin refresh one after the other, so each reads the refresh token the previous
// holder stored (a shell's refresh token is good for one use).
import { WaPrivacyLayer } from './waPrivacy';

/** The answer of every sign-in call and of the refresh call. */
export interface AuthTokens {
  accessToken: string;
  /** ISO 8601 date-time. */
  accessExpiresAt: string;
  refreshToken?: string;
}

export const REFRESH_LOCK = 'brondix-refresh';

function isAuthTokens(value: unknown): value is AuthTokens {
  const v = value as Partial<AuthTokens> | null;
  return typeof v?.accessToken === 'string' && typeof v.accessExpiresAt === 'string';
}

export abstract class TokenLayer extends WaPrivacyLayer {
  /** The last refresh failed because the service could not be reached. */
  protected refreshNetworkError = false;

  async applyAuth(tokens: AuthTokens): Promise<void> {
    this.accessToken = tokens.accessToken;
    const exp = Date.parse(tokens.accessExpiresAt);
    this.accessExp = Number.isFinite(exp) ? exp : 0;
    if (tokens.refreshToken && this.opts.secrets) await this.opts.secrets.set(tokens.refreshToken);
    this.opts.sessionMark?.issued();
  }

  /** True when an access token is usable afterwards; never fails, not even without network. */
  refresh(): Promise<boolean> {
    if (this.refreshing) return this.refreshing;
    const generation = this.sessionGeneration;
    const attempt = this.underRefreshLock(() => this.refreshAttempt(generation));
    this.refreshing = attempt;
    const settled = () => {
      if (this.refreshing === attempt) this.refreshing = null;
    };
    attempt.then(settled, settled);
    return attempt;
  }

  /** The lock is held until the attempt settles, so the next holder sees the token this one stored. */
  private async underRefreshLock(work: () => Promise<boolean>): Promise<boolean> {
    const locks = typeof navigator === 'undefined' ? undefined : navigator.locks;
    if (!locks || typeof locks.request !== 'function') return work();
    return await locks.request(REFRESH_LOCK, { mode: 'exclusive' }, work);
  }

  private async refreshAttempt(generation: number): Promise<boolean> {
    const secrets = this.opts.secrets;
    let body: { refreshToken?: string } = {};
    if (secrets) {
      const stored = await secrets.get();
      if (!stored) return false;
      body = { refreshToken: stored };
    } else if (this.opts.sessionMark?.mayRenew() === false) {
      return false;
    }
    let response: Response;
    try {
      response = await this.raw('/auth/refresh', { method: 'POST', json: body }, false);
    } catch {
      if (generation !== this.sessionGeneration) return false;
      // Unreachable: a token still held stays in use.
      this.refreshNetworkError = true;
      return this.accessToken !== null;
    }
    if (generation !== this.sessionGeneration) return false;
    this.refreshNetworkError = false;
    if (!response.ok) {
      this.accessToken = null;
      if (response.status === 401 || response.status === 403) this.opts.sessionMark?.ended();
      return false;
    }
    let tokens: unknown;
    try {
      tokens = await response.json();
    } catch {
      return false;
    }
    if (generation !== this.sessionGeneration || !isAuthTokens(tokens)) return false;
    await this.applyAuth(tokens);
    return generation === this.sessionGeneration;
  }
}
