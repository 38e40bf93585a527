// Which WhatsApp chats and accounts a request or a path names, so that its answer can be held back
// when their privacy changes while it is under way.

/** One chat, or a whole account when `jid` is absent. */
export interface WaScope {
  accountId: string;
  jid?: string;
}

/** "global" for a WhatsApp request that names no account; null for a request outside WhatsApp. */
export type WaRequestScope = 'global' | WaScope[] | null;

export interface WaPrivacyEvent {
  type: 'wa.privacy';
  accountId: string;
  /** Chats that became private. */
  jids?: string[];
  /** Every chat of the account is hidden until the account is ready again. */
  reset?: boolean;
}

const API_PREFIX = '/api/v1';

function decodePart(part: string): string {
  try {
    return decodeURIComponent(part);
  } catch {
    return part;
  }
}

function withoutPrefix(path: string): string {
  return path.startsWith(`${API_PREFIX}/`) ? path.slice(API_PREFIX.length) : path;
}

function splitQuery(path: string): { pathname: string; query: URLSearchParams } {
  const q = path.indexOf('?');
  return q < 0
    ? { pathname: path, query: new URLSearchParams() }
    : { pathname: path.slice(0, q), query: new URLSearchParams(path.slice(q + 1)) };
}

/** The chat of a `/whatsapp/chats/<account>/<chat>` or `/whatsapp/media/<account>/<chat>` path, else null. */
export function parseWaPath(path: string): Required<WaScope> | null {
  const { pathname } = splitQuery(withoutPrefix(path));
  const m = /^\/whatsapp\/(?:chats|media)\/([^/]+)\/([^/]+)(?:\/.*)?$/.exec(pathname);
  return m ? { accountId: decodePart(m[1]), jid: decodePart(m[2]) } : null;
}

function textField(body: unknown, name: string): string | undefined {
  if (!body || typeof body !== 'object') return undefined;
  const value = (body as Record<string, unknown>)[name];
  return typeof value === 'string' ? value : undefined;
}

/** A side-panel source "wa:<account>:<chat>" as a chat scope; other sources are not WhatsApp. */
function sourceScope(source: string | undefined): Required<WaScope> | null {
  const m = source ? /^wa:([^:]+):(.+)$/.exec(source) : null;
  return m ? { accountId: m[1], jid: m[2] } : null;
}

export function waRequestScope(path: string, body?: unknown): WaRequestScope {
  const chat = parseWaPath(path);
  if (chat) return [chat];
  const { pathname, query } = splitQuery(withoutPrefix(path));
  if (pathname.startsWith('/whatsapp')) {
    const inPath = /^\/whatsapp\/accounts\/([^/]+)/.exec(pathname);
    const accountId = inPath ? decodePart(inPath[1]) : (query.get('accountId') ?? textField(body, 'accountId'));
    if (!accountId) return 'global';
    const jid = textField(body, 'jid');
    return [jid === undefined ? { accountId } : { accountId, jid }];
  }
  if (pathname.startsWith('/qx/')) {
    const sources = [
      query.get('source') ?? undefined,
      textField(body, 'source'),
      ...(query.get('sources')?.split(',') ?? []),
    ];
    const scopes = sources.map(sourceScope).filter((s): s is Required<WaScope> => s !== null);
    return scopes.length ? scopes : null;
  }
  return null;
}

/** Whether a privacy event concerns a scope: the same account, and a reset, the whole account or that chat. */
export function waScopeMatches(event: WaPrivacyEvent, scope: WaScope): boolean {
  if (event.accountId !== scope.accountId) return false;
  return Boolean(event.reset) || scope.jid === undefined || (event.jids ?? []).includes(scope.jid);
}
