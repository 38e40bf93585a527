// What the operating system's share sheet handed to the installed app. The app's service worker
// (public/sw.js) keeps a share in Cache Storage under its id; simple text shares come in the query.
// Entries are deleted as they are read, so a share is taken once.
export const shareCacheName = 'brondix-share';

export interface SharedPayload {
  text: string;
  files: File[];
}

interface ShareMeta {
  title?: string;
  text?: string;
  url?: string;
  files?: string[];
}

const joined = (values: readonly unknown[]) =>
  values
    .filter((v): v is string => typeof v === 'string' && v !== '')
    .join('\n')
    .trim();

function fileName(header: string | null): string {
  if (!header) return 'archivo';
  try {
    return decodeURIComponent(header) || 'archivo';
  } catch {
    return header;
  }
}

export async function readSharedPayload(query: URLSearchParams = new URLSearchParams(location.search)): Promise<SharedPayload> {
  const queryText = joined(['title', 'text', 'url'].map((name) => query.get(name)));
  const fallback = { text: queryText, files: [] };
  const id = query.get('shared');
  if (!id || typeof caches === 'undefined') return fallback;
  try {
    const cache = await caches.open(shareCacheName);
    const metaKey = `/__share/${encodeURIComponent(id)}/meta`;
    const metaEntry = await cache.match(metaKey);
    if (!metaEntry) return fallback;
    const meta = (await metaEntry.json()) as ShareMeta;
    const files: File[] = [];
    for (const url of Array.isArray(meta.files) ? meta.files : []) {
      const entry = await cache.match(url);
      if (!entry) continue;
      files.push(new File([await entry.blob()], fileName(entry.headers.get('x-file-name')), { type: entry.headers.get('content-type') ?? '' }));
      await cache.delete(url);
    }
    await cache.delete(metaKey);
    return { text: joined([meta.title, meta.text, meta.url]) || queryText, files };
  } catch {
    return fallback;
  }
}

// What each share's one read found, for the page's life: the cache gives a share only once, so a
// second mount of the page (React's strict mode, leaving while it reads and coming back) gets the
// payload that read took instead of an emptied cache.
const taken = new Map<string, Promise<SharedPayload>>();

/** The payload of the share a page query names, read from the cache at most once per page life. */
export function takeSharedPayload(query: string): Promise<SharedPayload> {
  let read = taken.get(query);
  if (!read) {
    read = readSharedPayload(new URLSearchParams(query));
    taken.set(query, read);
  }
  return read;
}

/** A share that went out is done: a later visit of its address finds the cache emptied, as it is. */
export function forgetSharedPayload(query: string): void {
  taken.delete(query);
}
