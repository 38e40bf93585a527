// Uploads a reload cut off. A page that reloads mid-upload loses the file with the page, and nothing
// of it reaches the service; the names of the files still on their way are kept for the tab (session
// storage), so the composer that comes back with the page can say which ones to attach again.
import { pageStorage } from '../core/platform';

const KEY = 'tolmur:uploads-running';

type Record = { [conversationId: string]: string[] };

function read(): Record {
  try {
    const value: unknown = JSON.parse(pageStorage('sessionStorage')?.getItem(KEY) ?? '{}');
    return value && typeof value === 'object' && !Array.isArray(value) ? (value as Record) : {};
  } catch {
    return {};
  }
}

function write(record: Record): void {
  try {
    const storage = pageStorage('sessionStorage');
    if (Object.keys(record).length === 0) storage?.removeItem(KEY);
    else storage?.setItem(KEY, JSON.stringify(record));
  } catch {
    // Storage full or denied: a reload then drops the uploads without a word, as it would anyway.
  }
}

// A page on its way out fails its uploads as it goes; those failures must not erase the record.
let leaving = false;
if (typeof window !== 'undefined') {
  window.addEventListener('pagehide', () => (leaving = true));
  window.addEventListener('pageshow', () => (leaving = false));
}

/** Notes the names of a conversation's uploads still running (none clears its entry). */
export function noteRunningUploads(conversationId: string, names: readonly string[]): void {
  if (leaving) return;
  const record = read();
  if (names.length > 0) record[conversationId] = [...names];
  else delete record[conversationId];
  write(record);
}

/** The names an earlier page of this tab left running in the conversation, taken once. */
export function takeCutOffUploads(conversationId: string): string[] {
  const record = read();
  const names = Array.isArray(record[conversationId]) ? record[conversationId].filter((n): n is string => typeof n === 'string') : [];
  if (conversationId in record) {
    delete record[conversationId];
    write(record);
  }
  return names;
}
