// The failure of every store request: the service's error envelope, or a reason the client made itself.

export class ApiError extends Error {
  override readonly name = 'ApiError';

  constructor(
    /** The HTTP status; 0 for failures the client makes without an answer. */
    readonly status: number,
    readonly code: string,
    message: string,
    readonly details?: unknown,
  ) {
    super(message);
  }

  /** A failure not worth repeating: a 4xx other than 401, 408 and 429. */
  get permanent(): boolean {
    return this.status >= 400 && this.status <= 499 && this.status !== 401 && this.status !== 408 && this.status !== 429;
  }
}

export function sessionChangedError(): ApiError {
  return new ApiError(409, 'session_changed', 'La sesión cambió. Vuelve a intentarlo en la cuenta actual.');
}

function codeForStatus(status: number): string {
  if (status === 429) return 'rate_limited';
  if (status >= 500) return 'internal';
  return `http_${status}`;
}

/** The `ApiError` of a failed answer: the envelope {error: {code, message, details}} where there is one. */
export async function readApiError(response: Response): Promise<ApiError> {
  let envelope: { code?: unknown; message?: unknown; details?: unknown } | undefined;
  try {
    const body: unknown = JSON.parse(await response.text());
    const error = (body as { error?: unknown } | null)?.error;
    if (error && typeof error === 'object') envelope = error;
  } catch {
    // A body that is not JSON leaves the status to speak.
  }
  const code = typeof envelope?.code === 'string' && envelope.code ? envelope.code : codeForStatus(response.status);
  const message = typeof envelope?.message === 'string' ? envelope.message : response.statusText;
  return new ApiError(response.status, code, message, envelope?.details);
}
