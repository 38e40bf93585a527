// localStorage as the page's choices use it: the browser may deny it (private modes, sandboxed frames)
// or refuse a write (a full quota), and neither may break the screen that remembers something there.

/** The stored text, or null when there is none or storage cannot be read. */
export function readKey(key: string): string | null {
  try {
    return localStorage.getItem(key);
  } catch {
    return null;
  }
}

/** Stores the text; null removes the key. A refused write is ignored: the value still holds in memory. */
export function writeKey(key: string, value: string | null): void {
  try {
    if (value === null) localStorage.removeItem(key);
    else localStorage.setItem(key, value);
  } catch {
    // The caller keeps the value for this page.
  }
}

/** The stored JSON value; a missing, unreadable or malformed one reads as undefined. */
export function readStored(key: string): unknown {
  const text = readKey(key);
  if (text === null) return undefined;
  try {
    return JSON.parse(text) as unknown;
  } catch {
    return undefined;
  }
}

/** Stores the value as JSON; a refused write is ignored like `writeKey`'s. */
export function writeStored(key: string, value: unknown): void {
  writeKey(key, JSON.stringify(value));
}

/** The strings of a stored list; anything else reads as an empty list. */
export function stringList(value: unknown): string[] {
  return Array.isArray(value) ? value.filter((item): item is string => typeof item === 'string') : [];
}
