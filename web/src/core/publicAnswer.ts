import { ApiError } from './apiError';

/**
 * The answer of a plain request of the public pages: its JSON, or the failure it names ("internal"
 * and no message when it names none). An unreadable body counts as empty.
 */
export async function readPublicAnswer<T>(response: Response): Promise<T> {
  let body: { error?: { code?: unknown; message?: unknown } } | null = null;
  try {
    body = JSON.parse(await response.text());
  } catch {
    // Empty.
  }
  if (!response.ok) {
    const code = typeof body?.error?.code === 'string' ? body.error.code : 'internal';
    const message = typeof body?.error?.message === 'string' ? body.error.message : '';
    throw new ApiError(response.status, code, message);
  }
  return body as T;
}
