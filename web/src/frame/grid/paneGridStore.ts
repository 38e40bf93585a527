// The pane grid's model: page-wide state in memory, kept in localStorage, changed only by the operations
// below, each notifying the subscribers once at its end.
import { currentPathname, navigate } from '../router';
import { computeCustomCells, sanitizePositions, type CellPosition } from './customCells';
import type { GridDragKind } from './dragData';
import { displayOrder, isChatPaneKey, maxGridPanes, splitTasksPane, tasksPaneKey, unique } from './paneKeys';
import {
  expandedFromUrl, KEYS, layoutKinds, maxOpenKeys, readSplitSize, readState, tallKinds,
  type GridLayout, type LayoutKind, type OpenPaneResult, type PaneGridState, type PaneMeta,
} from './paneGridStored';
import { focusComposerWhenShown } from './paneFocus';
import { pickReplaceIndex, planSlotPlacement, reorderAfterPlacement } from './paneSlots';
import { readStored, writeStored } from '../kit/storage';


export { layoutKinds, type GridDragKind, type GridLayout, type LayoutKind, type OpenPaneResult, type PaneGridState, type PaneMeta };

const flashMs = 1600;

let state: PaneGridState = readState();
let split = readSplitSize(readStored(KEYS.size));
const listeners = new Set<() => void>();
const splitListeners = new Set<() => void>();
let flashTimer: ReturnType<typeof setTimeout> | null = null;

/** Reads every storage key and the URL again, as a page load does. */
export function loadPaneGrid(): void {
  if (flashTimer) clearTimeout(flashTimer);
  flashTimer = null;
  state = readState();
  split = readSplitSize(readStored(KEYS.size));
  notify();
  notifySplit();
}

function notify(): void {
  for (const listener of [...listeners]) listener();
}

function notifySplit(): void {
  for (const listener of [...splitListeners]) listener();
}

function patch(fields: Partial<PaneGridState>): void {
  state = { ...state, ...fields };
}

function patchLayout(fields: Partial<GridLayout>): void {
  state = { ...state, layout: { ...state.layout, ...fields } };
}

export function subscribePaneGrid(listener: () => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

export function subscribeSplitSize(listener: () => void): () => void {
  splitListeners.add(listener);
  return () => splitListeners.delete(listener);
}

export function paneGridState(): PaneGridState {
  return state;
}

function saveLayout(): void {
  const { kind, order, tall, wide, positions, columns } = state.layout;
  writeStored(KEYS.layout, { version: 1, kind, order, tall, wide, positions, columns });
}

function saveOpenState(): void {
  writeStored(KEYS.open, state.open);
  writeStored(KEYS.pinned, [...state.pinned]);
  writeStored(KEYS.meta, state.meta);
}

function ownDisplayOrder(): string[] {
  return displayOrder(state.layout.order, state.open);
}

function carryLayout(old: readonly string[]): void {
  const added = state.open.filter((key) => !old.includes(key));
  if (added.length === 0) return;
  const removed = old.filter((key) => !state.open.includes(key));
  const { main } = splitTasksPane(state.open);
  const layout = state.layout;
  if (layout.kind !== 'custom') {
    if (main.length > 4) patchLayout({ kind: 'custom', positions: {}, tall: [...main, tasksPaneKey] });
    return;
  }
  const tall = [...layout.tall];
  const wide = [...layout.wide];
  const positions = { ...layout.positions };
  const order = [...layout.order];
  added.forEach((key, i) => {
    const gone = removed[i];
    if (gone === undefined) {
      tall.push(key);
      return;
    }
    if (layout.tall.includes(gone)) tall.push(key);
    if (layout.wide.includes(gone)) wide.push(key);
    if (layout.positions[gone]) positions[key] = layout.positions[gone];
    const at = order.indexOf(gone);
    if (at >= 0) order[at] = key;
  });
  patchLayout({ tall: unique(tall), wide: unique(wide), positions, order: unique(order) });
}

function reconcileLayout(): void {
  const positions = sanitizePositions(state.layout.positions, state.open);
  patchLayout({ positions });
  if (state.layout.kind !== 'custom') return;
  const { cells, columns } = computeCustomCells(ownDisplayOrder(), new Set(state.layout.tall), new Set(state.layout.wide), positions);
  const placed: Record<string, CellPosition> = {};
  for (const [key, cell] of Object.entries(cells)) placed[key] = { column: cell.column, row: cell.row };
  patchLayout({ positions: placed, columns: state.layout.columns.length === columns ? state.layout.columns : [] });
}

/** Every change of the open list goes through here; the caller notifies. */
function setOpenPanes(keys: readonly string[]): void {
  const old = state.open;
  patch({ open: unique(keys).slice(0, maxOpenKeys) });
  carryLayout(old);
  reconcileLayout();
  saveLayout();
  const open = state.open;
  const pinned = new Set([...state.pinned].filter((key) => open.includes(key)));
  const meta = Object.fromEntries(Object.entries(state.meta).filter(([key]) => open.includes(key)));
  patch({ pinned, meta, active: state.active !== null && open.includes(state.active) ? state.active : null });
  saveOpenState();
}

function bringIntoTallView(key: string): void {
  if (!tallKinds.includes(state.layout.kind)) return;
  const order = ownDisplayOrder();
  const at = order.indexOf(key);
  if (at < 4) return;
  [order[3], order[at]] = [order[at]!, order[3]!];
  patchLayout({ order });
  saveLayout();
}

export function openPane(key: string, current: string | null, preferred: string | null = null): OpenPaneResult {
  const start = state.open.length > 0 ? state.open : current ? [current] : [];
  if (start.includes(key)) {
    activatePane(key);
    return 'focused';
  }
  const { main, tasks } = splitTasksPane(start);
  let next: string[];
  if (key === tasksPaneKey) next = [...main, tasksPaneKey];
  else if (main.length < maxGridPanes) next = [...main, key, ...(tasks ? [tasksPaneKey] : [])];
  else {
    const at = pickReplaceIndex(main, state.pinned, preferred);
    if (at < 0) return 'blocked';
    main[at] = key;
    next = [...main, ...(tasks ? [tasksPaneKey] : [])];
  }
  setOpenPanes(next);
  patch({ active: key });
  bringIntoTallView(key);
  if (!current && isChatPaneKey(key)) navigate(`/c/${key}`);
  notify();
  return 'opened';
}

/** The conversation page shows a conversation: it lands in the grid in the follow pane's place. */
export function followConversation(id: string): void {
  patch({ active: id });
  if (state.open.length === 0 || state.open.includes(id)) {
    patch({ follow: id });
    bringIntoTallView(id);
    notify();
    return;
  }
  const { main, tasks } = splitTasksPane(state.open);
  const r = state.follow === null ? -1 : main.indexOf(state.follow);
  if (r >= 0 && !state.pinned.has(state.follow!)) main[r] = id;
  else if (main.length < maxGridPanes) main.unshift(id);
  else {
    const at = pickReplaceIndex(main, state.pinned, null);
    if (at < 0) {
      patch({ follow: id });
      notify();
      return;
    }
    main[at] = id;
  }
  patch({ follow: id });
  setOpenPanes([...unique(main), ...(tasks ? [tasksPaneKey] : [])]);
  bringIntoTallView(id);
  notify();
}

/** Puts a key into a chosen slot and pins it there; -1 when the placement is refused. */
export function placePaneInSlot(key: string, slot: number, meta?: PaneMeta): number {
  const plan = planSlotPlacement(state.open, state.pinned, key, slot);
  if (!plan) return -1;
  const old = state.open;
  if (plan.replaced !== null) {
    const pinned = new Set(state.pinned);
    pinned.delete(plan.replaced);
    patch({ pinned });
  }
  const changed = plan.list.length !== old.length || plan.list.some((k, i) => k !== old[i]);
  if (changed) setOpenPanes(plan.list);
  if (state.layout.order.length > 0) {
    patchLayout({ order: reorderAfterPlacement(state.layout.order, old, state.open, key, slot) });
    saveLayout();
  }
  const pinned = new Set(state.pinned);
  pinned.add(key);
  patch({ pinned, meta: meta ? { ...state.meta, [key]: meta } : state.meta, active: key, follow: key });
  bringIntoTallView(key);
  writeStored(KEYS.pinned, [...state.pinned]);
  writeStored(KEYS.meta, state.meta);
  patch({ revision: state.revision + 1 });
  notify();
  return state.open.indexOf(key);
}

export function closePane(key: string, active: string | null): void {
  if (state.expanded === key) clearPaneFocus();
  const former = state.open.indexOf(key);
  const wasActive = (active ?? state.active) === key;
  const rest = state.open.filter((k) => k !== key);
  const keep = rest.length > 1 || rest.some((k) => !isChatPaneKey(k) || state.pinned.has(k));
  setOpenPanes(keep ? rest : []);
  if (wasActive && rest.length > 0) activatePane(rest[Math.min(Math.max(former - 1, 0), rest.length - 1)]!);
  notify();
}

/** Closes several panes at once, such as every pane of a WhatsApp chat that became private. */
export function closePanes(keys: readonly string[]): void {
  if (keys.length === 0) return;
  const gone = new Set(keys);
  const keepKey = (key: string) => !gone.has(key);
  if (state.expanded !== null && gone.has(state.expanded)) {
    removePaneParam();
    patch({ expanded: null });
  }
  const wasActive = state.active;
  const former = wasActive === null ? -1 : state.open.indexOf(wasActive);
  const layout = state.layout;
  patch({ open: state.open.filter(keepKey) });
  patchLayout({
    positions: Object.fromEntries(Object.entries(layout.positions).filter(([key]) => keepKey(key))),
    order: layout.order.filter(keepKey),
    tall: layout.tall.filter(keepKey),
    wide: layout.wide.filter(keepKey),
  });
  reconcileLayout();
  saveLayout();
  patch({
    pinned: new Set([...state.pinned].filter(keepKey)),
    meta: Object.fromEntries(Object.entries(state.meta).filter(([key]) => keepKey(key))),
    active: wasActive !== null && gone.has(wasActive) ? null : wasActive,
    follow: state.follow !== null && gone.has(state.follow) ? null : state.follow,
  });
  saveOpenState();
  notify();
  if (wasActive !== null && gone.has(wasActive) && state.open.length > 0) {
    activatePane(state.open[Math.min(Math.max(former - 1, 0), state.open.length - 1)]!);
  }
}

export function activatePane(key: string): void {
  patch({ follow: key, active: key });
  bringIntoTallView(key);
  if (isChatPaneKey(key) && /^\/c\/[^/]+$/.test(currentPathname())) navigate(`/c/${key}`, true);
  notify();
}

function urlWithPane(value: string | null): string {
  const params = new URLSearchParams(location.search);
  if (value === null) params.delete('pane');
  else params.set('pane', value);
  const query = params.toString();
  return location.pathname + (query ? `?${query}` : '') + location.hash;
}

function removePaneParam(): void {
  if (new URLSearchParams(location.search).has('pane')) history.replaceState(history.state, '', urlWithPane(null));
}

export function togglePaneExpand(key: string): void {
  if (state.expanded === key) {
    clearPaneFocus();
    return;
  }
  history.pushState(null, '', urlWithPane(key));
  patch({ expanded: key, active: key });
  notify();
}

export function clearPaneFocus(): void {
  removePaneParam();
  patch({ expanded: null });
  notify();
}

export function togglePanePin(key: string): boolean {
  if (!state.open.includes(key)) return false;
  const pinned = new Set(state.pinned);
  if (pinned.has(key)) pinned.delete(key);
  else pinned.add(key);
  patch({ pinned });
  writeStored(KEYS.pinned, [...pinned]);
  notify();
  return pinned.has(key);
}

export function setPaneMeta(key: string, meta: PaneMeta): void {
  const held = state.meta[key];
  if (held && held.title === meta.title && held.sub === meta.sub) return;
  patch({ meta: { ...state.meta, [key]: meta } });
  writeStored(KEYS.meta, state.meta);
  notify();
}

/** Flashes a pane and, unless told otherwise, puts the cursor into its composer. */
export function focusPane(key: string, focusComposer = true): void {
  patch({ flashed: key });
  if (flashTimer) clearTimeout(flashTimer);
  flashTimer = setTimeout(() => {
    flashTimer = null;
    patch({ flashed: null });
    notify();
  }, flashMs);
  notify();
  if (focusComposer) focusComposerWhenShown(key);
}

export function setLayoutKind(kind: LayoutKind): void {
  patchLayout(kind === 'custom' ? { kind } : { kind, positions: {} });
  saveLayout();
  notify();
}

function knownOrActive(key: string): boolean {
  return state.open.includes(key) || state.active === key;
}

function positionKeys(): string[] {
  return state.active !== null && !state.open.includes(state.active) ? [...state.open, state.active] : state.open;
}

export function setPaneSpan(key: string, rows: 1 | 2, columns: 1 | 2, tall: readonly string[], wide: readonly string[], order: readonly string[]): void {
  const nextTall = tall.filter((k) => k !== key);
  if (rows === 2) nextTall.push(key);
  const nextWide = wide.filter((k) => k !== key);
  if (columns === 2) nextWide.push(key);
  const positions = sanitizePositions(state.layout.positions, positionKeys());
  let nextOrder = unique(order.filter(knownOrActive));
  if (positions[key]) nextOrder = [key, ...nextOrder.filter((k) => k !== key)];
  patchLayout({
    tall: unique(nextTall.filter(knownOrActive)),
    wide: unique(nextWide.filter(knownOrActive)),
    order: nextOrder,
    positions,
    kind: 'custom',
  });
  saveLayout();
  notify();
}

function storeMeasured(positions: Record<string, CellPosition>, tall: readonly string[], wide: readonly string[], order: readonly string[], widths: readonly number[]): void {
  const fields: Partial<GridLayout> = {
    positions: sanitizePositions(positions, positionKeys()),
    order: unique(order.filter(knownOrActive)),
    tall: unique(tall.filter(knownOrActive)),
    wide: unique(wide.filter(knownOrActive)),
    kind: 'custom',
  };
  if (widths.length >= 1 && widths.length <= 10 && widths.every((w) => Number.isFinite(w) && w > 0)) {
    const sum = widths.reduce((total, w) => total + w, 0);
    fields.columns = widths.map((w) => w / sum);
  }
  patchLayout(fields);
  saveLayout();
}

export function movePaneTo(
  key: string,
  cell: CellPosition,
  positions: Record<string, CellPosition>,
  tall: readonly string[],
  wide: readonly string[],
  order: readonly string[],
  widths: readonly number[],
): void {
  if (!knownOrActive(key)) return;
  storeMeasured({ ...positions, [key]: cell }, tall, wide, [key, ...order.filter((k) => k !== key)], widths);
  notify();
}

export function applyMeasuredLayout(
  positions: Record<string, CellPosition>,
  tall: readonly string[],
  wide: readonly string[],
  order: readonly string[],
  widths: readonly number[],
  row: number,
): void {
  storeMeasured(positions, tall, wide, order, widths);
  split = { ...split, row: clampRatio(row) };
  writeStored(KEYS.size, split);
  notifySplit();
  notify();
}

export function swapPaneOrder(key: string, index: number): void {
  const order = ownDisplayOrder();
  const at = order.indexOf(key);
  if (at < 0 || index < 0 || index >= order.length || index === at) return;
  [order[at], order[index]] = [order[index]!, order[at]!];
  patchLayout({ order, positions: {} });
  saveLayout();
  notify();
}

export function setGridSideOpen(open: boolean): void {
  patch({ sideOpen: open });
  writeStored(KEYS.side, open);
  notify();
}

export function setGridDropTarget(kind: GridDragKind | null): void {
  if (state.dropTarget === kind) return;
  patch({ dropTarget: kind });
  notify();
}

export function setGridReturnPath(path: string | null): void {
  patch({ returnPath: path });
  notify();
}

function clampRatio(value: number): number {
  return Math.min(0.8, Math.max(0.2, value));
}

export function setSplitSize(change: { col?: number; row?: number }, persist = false): void {
  split = {
    col: change.col === undefined ? split.col : clampRatio(change.col),
    row: change.row === undefined ? split.row : clampRatio(change.row),
  };
  notifySplit();
  if (persist) writeStored(KEYS.size, split);
}

export function splitSize(): { col: number; row: number } {
  return split;
}

export function getOpenPanes(): string[] {
  return state.open;
}

/** Whether a pane can be seen: open, not behind an expanded pane, and not a saved panel of a tall layout. */
export function isPaneVisible(key: string): boolean {
  if (!state.open.includes(key)) return false;
  if (state.expanded !== null && state.expanded !== key) return false;
  if (state.layout.kind === 'classic' || state.layout.kind === 'custom') return true;
  return ownDisplayOrder().slice(0, 4).includes(key);
}

export function knownPaneKeys(): string[] {
  const { open, pinned, meta, layout, expanded } = state;
  return unique([...open, ...pinned, ...Object.keys(meta), ...layout.order, ...layout.tall, ...layout.wide, ...(expanded ? [expanded] : [])]);
}

function readExpanded(): void {
  const expanded = expandedFromUrl();
  if (expanded === state.expanded) return;
  patch({ expanded });
  notify();
}

if (typeof window !== 'undefined') {
  window.addEventListener('popstate', readExpanded);
  window.addEventListener('tolmur:navigate', readExpanded);
}
