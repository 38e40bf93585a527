import { getQueryParam } from '../frame/router';

/**
 * A page to open after signing in: it must stay on this site, so it begins with "/", not with "//"
 * (another host) and holds no backslash (which browsers read as "/").
 */
export function isSafeNextPath(value: string | null | undefined): value is string {
  return typeof value === 'string' && value.startsWith('/') && !value.startsWith('//') && !value.includes('\\');
}

/** The `next` query parameter when it is safe, else null. */
export function safeNextPath(): string | null {
  const next = getQueryParam('next');
  return isSafeNextPath(next) ? next : null;
}
