const marked = new Set<string>();

/** Sets a performance mark the first time a name is given during the page's life. */
export function markOnce(name: string): void {
  if (marked.has(name)) return;
  marked.add(name);
  try {
    performance.mark(name);
  } catch {
    // A page without performance marks still works.
  }
}
