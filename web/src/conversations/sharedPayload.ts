// What the operating system's share sheet handed to the installed app. The app's service worker keeps
// a share in Cache Storage under its id; simple text shares come in the query. Entries are deleted as
// they are read, so a share is taken once.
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
