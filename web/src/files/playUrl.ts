// Play addresses of videos: one request per video at a time, kept until five minutes before they
// expire, and forgotten when the user changes.
import { clientStore } from '../core/store/clientStore';

const EARLY_MS = 300_000;

const cached = new Map<string, { url: string; until: number }>();
const inFlight = new Map<string, Promise<string>>();
let session = '';

function forgetOnNewSession(): void {
  const current = clientStore.getSessionIdentity();
  if (current === session) return;
  session = current;
  cached.clear();
  inFlight.clear();
}

/** The play address of a video; `refresh` asks anew even while a cached address is still valid. */
export function cachedPlayUrl(id: string, refresh = false): Promise<string> {
  forgetOnNewSession();
  if (!refresh) {
    const hit = cached.get(id);
    if (hit && hit.until > Date.now()) return Promise.resolve(hit.url);
    const pending = inFlight.get(id);
    if (pending) return pending;
  }
  const asked = session;
  const request = clientStore.videoPlayUrl(id).then(
    ({ url, expiresIn }) => {
      if (session === asked) cached.set(id, { url, until: Date.now() + expiresIn * 1000 - EARLY_MS });
      if (inFlight.get(id) === request) inFlight.delete(id);
      return url;
    },
    (error: unknown) => {
      if (inFlight.get(id) === request) inFlight.delete(id);
      throw error;
    },
  );
  inFlight.set(id, request);
  return request;
}
