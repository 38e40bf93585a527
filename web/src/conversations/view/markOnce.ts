const marked = new Set<string>();

function mark(name: string): void {
  try {
    performance.mark(name);
  } catch {
    // A page without performance marks still works.
  }
}

/** Sets a performance mark the first time a name is given during the page's life. */
export function markOnce(name: string): void {
  if (marked.has(name)) return;
  marked.add(name);
  mark(name);
}

/** Sets the mark anew, so that the latest occurrence is the one measured. */
export function markAgain(name: string): void {
  try {
    performance.clearMarks(name);
  } catch {
    // As above.
  }
  mark(name);
}
