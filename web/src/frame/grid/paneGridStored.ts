// The pane grid as this device keeps it: its shapes, the keys it is stored under, and the readers that
// take whatever storage holds back to a sound state.
import { sanitizePositions, type CellPosition } from './customCells';
import type { GridDragKind } from './dragData';
import { maxGridPanes, tasksPaneKey, unique } from './paneKeys';
import { readStored, stringList } from '../kit/storage';

export interface PaneMeta {
  title: string;
  sub?: string;
}

export type LayoutKind = 'classic' | 'tall-center' | 'tall-left' | 'tall-right' | 'custom';
export const layoutKinds: readonly LayoutKind[] = ['classic', 'custom', 'tall-center', 'tall-left', 'tall-right'];

export interface GridLayout {
  kind: LayoutKind;
  order: string[];
  tall: string[];
  wide: string[];
  positions: Record<string, CellPosition>;
  columns: number[];
}

export type OpenPaneResult = 'focused' | 'blocked' | 'opened';

export interface PaneGridState {
  open: string[];
  pinned: ReadonlySet<string>;
  meta: Readonly<Record<string, PaneMeta>>;
  active: string | null;
  follow: string | null;
  expanded: string | null;
  sideOpen: boolean;
  revision: number;
  flashed: string | null;
  dropTarget: GridDragKind | null;
  returnPath: string | null;
  layout: GridLayout;
}

export const KEYS = {
  open: 'tolmur:split',
  pinned: 'tolmur:split-pinned',
  meta: 'tolmur:split-meta',
  side: 'tolmur:grid-side',
  layout: 'tolmur:grid-layout-v1',
  size: 'tolmur:split-size',
} as const;

export const maxOpenKeys = maxGridPanes + 1;
export const tallKinds: readonly LayoutKind[] = ['tall-center', 'tall-left', 'tall-right'];

function readMeta(value: unknown): Record<string, PaneMeta> {
  const out: Record<string, PaneMeta> = {};
  if (!value || typeof value !== 'object' || Array.isArray(value)) return out;
  for (const [key, raw] of Object.entries(value as Record<string, unknown>)) {
    if (!raw || typeof raw !== 'object') continue;
    const { title, sub } = raw as Record<string, unknown>;
    if (typeof title !== 'string') continue;
    out[key] = typeof sub === 'string' ? { title, sub } : { title };
  }
  return out;
}

function readLayout(value: unknown, open: readonly string[]): GridLayout {
  const raw = value && typeof value === 'object' && !Array.isArray(value) ? (value as Record<string, unknown>) : {};
  const kind = raw.version === 1 && layoutKinds.includes(raw.kind as LayoutKind) ? (raw.kind as LayoutKind) : 'classic';
  const columns = Array.isArray(raw.columns)
    ? raw.columns.slice(0, 10).filter((w): w is number => typeof w === 'number' && Number.isFinite(w) && w > 0 && w <= 1)
    : [];
  return {
    kind,
    order: stringList(raw.order),
    tall: raw.tall === undefined ? [tasksPaneKey] : stringList(raw.tall),
    wide: stringList(raw.wide),
    positions: sanitizePositions(raw.positions, open),
    columns,
  };
}

export function readSplitSize(value: unknown): { col: number; row: number } {
  if (value && typeof value === 'object' && !Array.isArray(value)) {
    const { col, row } = value as Record<string, unknown>;
    if (typeof col === 'number' && typeof row === 'number' && col > 0 && row > 0) return { col, row };
  }
  return { col: 0.5, row: 0.5 };
}

export function expandedFromUrl(): string | null {
  return typeof location === 'undefined' ? null : new URLSearchParams(location.search).get('pane');
}

export function readState(): PaneGridState {
  const open = unique(stringList(readStored(KEYS.open))).slice(0, maxOpenKeys);
  const ordered = [...open.filter((key) => key !== tasksPaneKey), ...(open.includes(tasksPaneKey) ? [tasksPaneKey] : [])];
  return {
    open: ordered,
    pinned: new Set(stringList(readStored(KEYS.pinned))),
    meta: readMeta(readStored(KEYS.meta)),
    active: null,
    follow: null,
    expanded: expandedFromUrl(),
    sideOpen: readStored(KEYS.side) === true,
    revision: 0,
    flashed: null,
    dropTarget: null,
    returnPath: null,
    layout: readLayout(readStored(KEYS.layout), ordered),
  };
}
