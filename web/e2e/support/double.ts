// The service double's test controls, as the browser tests use them (see testing/service/README.md).

export interface LoggedRequest {
  id: number;
  at: number;
  method: string;
  url: string;
  headers: Record<string, string>;
  body: unknown;
  /** The answer's status, once it has gone out. */
  status?: number;
}

export interface Script {
  method?: string;
  path: string;
  times?: number;
  delayMs?: number;
  /** Keep the matching requests waiting until `release(id)`. */
  hold?: boolean;
  status?: number;
  error?: { code: string; message?: string; details?: unknown };
  body?: unknown;
  text?: string;
  headers?: Record<string, string>;
  drop?: boolean;
}

/** One request to the double, failing on any answer but 2xx. */
export async function call(base: string, method: string, path: string, body?: unknown): Promise<Response> {
  const response = await fetch(base + path, {
    method,
    headers: body === undefined ? {} : { 'content-type': 'application/json' },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  if (!response.ok) throw new Error(`${method} ${path}: ${response.status} ${await response.text()}`);
  return response;
}

export function double(base: string) {
  return {
    /** Fail, delay or cut the next requests matching the script. */
    script: async (script: Script) => (await (await call(base, 'POST', '/__test/scripts', script)).json()) as { id: number },
    clearScripts: () => call(base, 'DELETE', '/__test/scripts'),
    /** Waits until `count` requests wait at a `hold` script. */
    held: async (id: number, count = 1, timeoutMs = 10_000) => {
      const until = Date.now() + timeoutMs;
      for (;;) {
        const { held } = (await (await call(base, 'GET', `/__test/scripts/${id}`)).json()) as { held: number };
        if (held >= count) return;
        if (Date.now() > until) throw new Error(`${count} requests never reached the held script ${id} (${held} did)`);
        await new Promise((done) => setTimeout(done, 20));
      }
    },
    /** Lets the requests of a `hold` script through. */
    release: (id: number) => call(base, 'POST', `/__test/scripts/${id}/release`),
    /** The logged /api requests, optionally those whose url starts with `prefix`. */
    requests: async (prefix = '') =>
      ((await (await call(base, 'GET', `/__test/requests?path=${encodeURIComponent(prefix)}`)).json()) as { requests: LoggedRequest[] }).requests,
    clearRequests: () => call(base, 'DELETE', '/__test/requests'),
    reset: () => call(base, 'POST', '/__test/reset'),
  };
}
