// Where panes go: the slot a new pane replaces, and a placement into a chosen slot with the order it leaves.
import { displayOrder, maxGridPanes, splitTasksPane, tasksPaneKey, unique } from './paneKeys';

/** The slot a new pane takes over: the preferred one unless pinned, else the last unpinned; -1 when none. */
export function pickReplaceIndex(main: readonly string[], pinned: ReadonlySet<string>, preferred: string | null): number {
  if (preferred !== null && main.includes(preferred)) {
    const at = main.indexOf(preferred);
    return pinned.has(preferred) ? -1 : at;
  }
  for (let i = main.length - 1; i >= 0; i -= 1) if (!pinned.has(main[i]!)) return i;
  return -1;
}

/** Where a key goes when put into a slot, and what it replaces; null when the placement is refused. */
export function planSlotPlacement(
  open: readonly string[],
  pinned: ReadonlySet<string>,
  key: string,
  slot: number,
): { list: string[]; index: number; replaced: string | null } | null {
  const { main, tasks } = splitTasksPane(open);
  if (key === tasksPaneKey) {
    return tasks ? { list: [...open], index: open.indexOf(tasksPaneKey), replaced: null } : { list: [...main, tasksPaneKey], index: main.length, replaced: null };
  }
  if (!Number.isInteger(slot) || slot < 0 || slot > maxGridPanes - 1) return null;
  const next = [...main];
  let index: number;
  let replaced: string | null = null;
  const at = main.indexOf(key);
  if (at >= 0) {
    if (slot >= main.length) {
      next.splice(at, 1);
      next.push(key);
      index = next.length - 1;
    } else if (slot === at) index = at;
    else {
      if (pinned.has(main[slot]!)) return null;
      [next[at], next[slot]] = [next[slot]!, next[at]!];
      index = slot;
    }
  } else if (slot < main.length) {
    if (pinned.has(main[slot]!)) return null;
    replaced = main[slot]!;
    next[slot] = key;
    index = slot;
  } else {
    if (main.length >= maxGridPanes) return null;
    next.push(key);
    index = next.length - 1;
  }
  return { list: tasks ? [...next, tasksPaneKey] : next, index, replaced };
}

/** The display order once a placement changed the open keys from `old` to `next`. */
export function reorderAfterPlacement(order: readonly string[], old: readonly string[], next: readonly string[], key: string, slot: number): string[] {
  const oldOrder = displayOrder(order, old);
  const oldMain = splitTasksPane(old).main;
  let moved: string[];
  if (key === tasksPaneKey || slot >= oldMain.length) moved = [...oldOrder.filter((k) => k !== key), key];
  else moved = oldOrder.map((entry) => next[old.indexOf(entry)] ?? entry);
  return displayOrder(unique(moved.filter((k) => next.includes(k))), next);
}
