// The request layer: every REST call of the store goes through `raw`, `request` or `sharedGet`.
import { readApiError, sessionChangedError } from '../apiError';
import { contractVersion } from '../contract/constants';
import { StoreCore } from './core';

export interface RawOptions extends RequestInit {
  /** Sent as the JSON body, with content-type "application/json". */
  json?: unknown;
}

export interface RequestOptions {
  method?: string;
  json?: unknown;
  body?: BodyInit | null;
  headers?: HeadersInit;
  signal?: AbortSignal;
  /** The request outlives the page, as a leave sent while the page goes away must. */
  keepalive?: boolean;
}

/**
 * The WhatsApp privacy guard of one request, made when the request begins with the privacy identity
 * of the chats and accounts it names.
 */
export interface WaRequestGuard {
  /** Fails with "wa_privacy_changed" when that identity moved, or "wa_private" when a named chat is hidden. */
  check(): void;
  /** The service answered 404: the chats the request names are hidden until the service lists them again. */
  notFound(): void;
}

interface SharedGet {
  generation: number;
  at: number;
  promise: Promise<unknown>;
}

export interface SignOutOptions {
  /** The user asked for it; otherwise the service ended the session, and the unsent messages stay for the next sign-in. */
  asked?: boolean;
}

const REFRESH_MARGIN_MS = 30_000;

export abstract class RequestLayer extends StoreCore {
  /** The access token; it lives only in memory. */
  protected accessToken: string | null = null;
  /** When the access token expires, ms since the epoch. */
  protected accessExp = 0;
  /** The refresh in flight, shared by all callers. */
  protected refreshing: Promise<boolean> | null = null;
  /** Shared GET results by path with query. */
  protected sharedGets = new Map<string, SharedGet>();

  /** Renews the access token; true when one is usable afterwards. One attempt is shared by all callers. */
  abstract refresh(): Promise<boolean>;
  /** Local sign-out: the state goes back to anonymous and the user's local data is removed. */
  abstract handleSignedOut(options?: SignOutOptions): Promise<void>;
  /** The privacy guard of a request that names WhatsApp chats or accounts, else null. */
  protected abstract waRequestGuard(path: string, json: unknown): WaRequestGuard | null;
  /** Lets an answer confirm which WhatsApp chats are visible; returns the answer, possibly filtered. */
  abstract acceptWaResponse(path: string, answer: unknown): unknown;

  protected override resetOnSignOut(): void {
    super.resetOnSignOut();
    this.accessToken = null;
    this.accessExp = 0;
    this.refreshing = null;
    this.sharedGets.clear();
  }

  url(path: string): string {
    return `${this.opts.baseUrl}/api/v1${path}`;
  }

  /** Sends one request with the client's headers; the response comes back untested and undecoded. */
  raw(path: string, options: RawOptions = {}, bearer = true): Promise<Response> {
    const { json, headers: callerHeaders, ...init } = options;
    const headers: Record<string, string> = {
      'x-brondix-client': this.opts.platform,
      'x-brondix-contract': contractVersion,
    };
    if (json !== undefined) headers['content-type'] = 'application/json';
    if (bearer && this.accessToken) headers.authorization = `Bearer ${this.accessToken}`;
    new Headers(callerHeaders).forEach((value, name) => {
      headers[name.toLowerCase()] = value;
    });
    return fetch(this.url(path), {
      ...init,
      headers,
      body: json !== undefined ? JSON.stringify(json) : init.body,
      credentials: 'include',
    });
  }

  assertSession(generation: number): void {
    if (generation !== this.sessionGeneration) throw sessionChangedError();
  }

  /** A JSON request with the session and privacy checks and the token refresh; resolves the decoded answer. */
  async request<T = unknown>(path: string, options: RequestOptions = {}): Promise<T> {
    const generation = this.sessionGeneration;
    const guard = this.waRequestGuard(path, options.json);
    const check = () => {
      this.assertSession(generation);
      guard?.check();
    };
    guard?.check();

    // Without a token, a refresh in flight (the page's start) brings one: going out before it would
    // only earn a 401.
    if (this.accessToken ? Date.now() > this.accessExp - REFRESH_MARGIN_MS : this.refreshing !== null) {
      await this.refresh();
      check();
    }
    const init: RawOptions = {
      method: options.method ?? 'GET',
      json: options.json,
      body: options.body,
      headers: options.headers,
      signal: options.signal,
      keepalive: options.keepalive,
    };
    let response = await this.raw(path, init);
    check();
    if (response.status === 401 && (await this.refresh())) {
      check();
      response = await this.raw(path, init);
    }
    check();
    if (response.status === 401) {
      const error = await readApiError(response);
      await this.handleSignedOut();
      throw error;
    }
    if (!response.ok) {
      if (response.status === 404) guard?.notFound();
      throw await readApiError(response);
    }
    const text = await response.text();
    // An empty 2xx body (204, or 200 with nothing) is null; any other body must be JSON.
    const answer: unknown = text === '' ? null : JSON.parse(text);
    check();
    return this.acceptWaResponse(path, answer) as T;
  }

  /** One GET shared by every caller of the same path within the time to live, in the same session. */
  sharedGet<T = unknown>(path: string, ttlMs = 10_000): Promise<T> {
    const now = Date.now();
    const held = this.sharedGets.get(path);
    if (held && held.generation === this.sessionGeneration && now - held.at < ttlMs) return held.promise as Promise<T>;
    const promise = this.request<T>(path);
    const entry: SharedGet = { generation: this.sessionGeneration, at: now, promise };
    this.sharedGets.set(path, entry);
    promise.catch(() => {
      if (this.sharedGets.get(path) === entry) this.sharedGets.delete(path);
    });
    return promise;
  }
}
