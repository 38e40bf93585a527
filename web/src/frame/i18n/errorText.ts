import { currentLanguage } from './language';
import { hasText, translate } from './translate';

const UPDATING_STATUSES = new Set([502, 503, 504]);
// The messages browsers give the type error of a fetch that reached nothing.
const FETCH_FAILURE = /failed to fetch|networkerror|load failed|network request failed/i;

function field(error: unknown, name: string): unknown {
  return typeof error === 'object' && error !== null ? (error as Record<string, unknown>)[name] : undefined;
}

function text(value: unknown): string {
  return typeof value === 'string' ? value : '';
}

function detailPath(detail: unknown): string {
  const path = field(detail, 'path');
  if (Array.isArray(path)) return path.map(String).join('.');
  return typeof path === 'string' || typeof path === 'number' ? String(path) : '';
}

/** The browser's own failures: their words are for developers, never shown to the user. */
function isEngineError(error: unknown): boolean {
  return (typeof DOMException !== 'undefined' && error instanceof DOMException) || error instanceof TypeError || error instanceof RangeError || error instanceof SyntaxError;
}

function isUpdating(code: string, status: unknown): boolean {
  if (/^http_50[234]$/.test(code)) return true;
  // A gateway answering without a body while the service restarts arrives coded "internal".
  return code === 'internal' && typeof status === 'number' && UPDATING_STATUSES.has(status);
}

function badRequestText(details: unknown[]): string {
  const paths: string[] = [];
  for (const detail of details) {
    const path = detailPath(detail);
    if (path && !paths.includes(path)) paths.push(path);
  }
  const base = translate('err.bad_request');
  return paths.length > 0 ? `${base}: ${paths.join(', ')}` : base;
}

/** User text for any failure value; never throws. */
export function errorText(error: unknown): string {
  try {
    const code = text(field(error, 'code'));
    const message = typeof error === 'string' ? error : text(field(error, 'message'));
    const details = field(error, 'details');

    if (isUpdating(code, field(error, 'status'))) return translate('err.updating');
    if (code === 'bad_request' && Array.isArray(details) && details.length > 0) return badRequestText(details);
    if (code && hasText(`err.${code}`)) {
      return currentLanguage() === 'es' && message ? message : translate(`err.${code}`);
    }
    if (error instanceof TypeError && FETCH_FAILURE.test(error.message)) return translate('err.network');
    if (isEngineError(error)) return translate('common.error');
    return message || translate('common.error');
  } catch {
    return translate('common.error');
  }
}

/**
 * The failure's own text, or the screen's `fallback` where the failure says nothing of itself and
 * only the generic "could not complete" would show.
 */
export function errorTextOr(error: unknown, fallback: string): string {
  const shown = errorText(error);
  return shown === translate('common.error') ? fallback : shown;
}
