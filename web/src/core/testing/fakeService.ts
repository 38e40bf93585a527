// A fetch stand-in for unit tests of the store: answers by method and path (without "/api/v1"),
// records every request, and can hold answers or fail like an unreachable service.
import { vi } from 'vitest';

export interface SentRequest {
  method: string;
  path: string;
  headers: Record<string, string>;
  body: unknown;
}

export type Answer = { status?: number; body?: unknown } | 'network';
type Handler = (request: SentRequest) => Answer | Promise<Answer>;

export function fakeService(routes: Record<string, Handler> = {}) {
  const sent: SentRequest[] = [];
  const fetch = vi.fn(async (url: string, init: RequestInit = {}) => {
    const full = new URL(url, 'http://service.test');
    const path = full.pathname.replace(/^\/api\/v1/, '') + full.search;
    const request: SentRequest = {
      method: init.method ?? 'GET',
      path,
      headers: (init.headers ?? {}) as Record<string, string>,
      body: typeof init.body === 'string' ? JSON.parse(init.body) : undefined,
    };
    sent.push(request);
    const handler = routes[`${request.method} ${full.pathname.replace(/^\/api\/v1/, '')}`];
    const answer = handler ? await handler(request) : { status: 404, body: { error: { code: 'not_found', message: 'No route' } } };
    if (answer === 'network') throw new TypeError('Failed to fetch');
    const status = answer.status ?? 200;
    return new Response(answer.body === undefined ? null : JSON.stringify(answer.body), { status });
  });
  vi.stubGlobal('fetch', fetch);
  return {
    sent,
    routes,
    /** The requests to one path (with its query), in order. */
    to: (method: string, path: string) => sent.filter((r) => r.method === method && r.path === path),
  };
}

/** AuthTokens that expire `ms` from now. */
export function tokens(accessToken: string, ms = 3_600_000, refreshToken?: string) {
  return { accessToken, accessExpiresAt: new Date(Date.now() + ms).toISOString(), ...(refreshToken ? { refreshToken } : {}) };
}
