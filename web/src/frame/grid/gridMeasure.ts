// Measuring the cell grid as laid out on screen, and the arithmetic the pane gestures and the track
// handles share: span proposals, boundary limits and row clamps.
import type { CellPosition } from './customCells';

export interface MeasuredCell {
  key: string;
  element: HTMLElement;
  /** First and last column index (0-based) the cell covers. */
  first: number;
  last: number;
  /** Edges relative to the grid's content box, horizontal scroll counted. */
  left: number;
  right: number;
  top: number;
  bottom: number;
  width: number;
  height: number;
}

export interface ColumnSegment {
  /** The boundary after this column (0-based). */
  index: number;
  top: number;
  bottom: number;
}

export interface RowSegment {
  key: string;
  left: number;
  width: number;
}

export interface GridMeasure {
  columns: number[];
  rows: number[];
  gap: number;
  cells: MeasuredCell[];
  columnSegments: ColumnSegment[];
  rowSegments: RowSegment[];
}

export type ResizeMode = 'rows' | 'columns' | 'both';
export type Span = 1 | 2;

const fallbackGap = 6;
const edgeTolerance = 2;

/** Pixel sizes of a resolved grid template ("[a] 120px 80.5px"); "none" gives none. */
export function parseTracks(template: string): number[] {
  return template
    .replace(/\[[^\]]*\]/g, ' ')
    .trim()
    .split(/\s+/)
    .map((part) => (part.endsWith('px') ? Number.parseFloat(part) : Number.NaN))
    .filter((size) => Number.isFinite(size));
}

/** Where each track starts and ends, gaps between them. */
export function trackEdges(sizes: readonly number[], gap: number): { starts: number[]; ends: number[] } {
  const starts: number[] = [];
  const ends: number[] = [];
  let at = 0;
  sizes.forEach((size, i) => {
    if (i > 0) at += gap;
    starts.push(at);
    at += size;
    ends.push(at);
  });
  return { starts, ends };
}

function nearest(values: readonly number[], to: number): number {
  let best = 0;
  values.forEach((value, i) => {
    if (Math.abs(value - to) < Math.abs((values[best] ?? 0) - to)) best = i;
  });
  return best;
}

type CellBox = Pick<MeasuredCell, 'left' | 'right' | 'top' | 'bottom'>;

/** One handle per run of cells that touch a column boundary, runs closer than a gap merged. */
export function columnSegments(columns: readonly number[], gap: number, cells: readonly CellBox[]): ColumnSegment[] {
  const { ends } = trackEdges(columns, gap);
  const out: ColumnSegment[] = [];
  for (let index = 0; index < columns.length - 1; index++) {
    const boundary = ends[index]!;
    const touching = cells
      .filter((c) => Math.abs(c.right - boundary) <= edgeTolerance || Math.abs(c.left - (boundary + gap)) <= edgeTolerance)
      .map((c) => ({ top: c.top, bottom: c.bottom }))
      .sort((x, y) => x.top - y.top);
    let run: { top: number; bottom: number } | null = null;
    for (const extent of touching) {
      if (run && extent.top <= run.bottom + gap) run.bottom = Math.max(run.bottom, extent.bottom);
      else {
        if (run) out.push({ index, ...run });
        run = { ...extent };
      }
    }
    if (run) out.push({ index, ...run });
  }
  return out;
}

/** With exactly two rows, one handle under every cell that ends with the first row. */
export function rowSegments(rows: readonly number[], cells: readonly (CellBox & { key: string; width: number })[]): RowSegment[] {
  if (rows.length !== 2) return [];
  return cells.filter((c) => Math.abs(c.bottom - rows[0]!) <= edgeTolerance).map((c) => ({ key: c.key, left: c.left, width: c.width }));
}

/** The visible cells of a cell grid (its `data-pane` children). */
export function visibleCells(grid: HTMLElement): HTMLElement[] {
  return Array.from(grid.children).filter((el): el is HTMLElement => el instanceof HTMLElement && el.hasAttribute('data-pane') && !el.hidden);
}

export function measureGrid(grid: HTMLElement): GridMeasure {
  const style = getComputedStyle(grid);
  const columns = parseTracks(style.gridTemplateColumns);
  const rows = parseTracks(style.gridTemplateRows);
  const computedGap = Number.parseFloat(style.columnGap);
  const gap = Number.isFinite(computedGap) ? computedGap : fallbackGap;
  const { starts, ends } = trackEdges(columns, gap);
  const outer = grid.getBoundingClientRect();
  const cells = visibleCells(grid).map((element): MeasuredCell => {
    const r = element.getBoundingClientRect();
    const left = r.left - outer.left + grid.scrollLeft;
    const top = r.top - outer.top;
    return {
      key: element.getAttribute('data-pane') ?? '',
      element,
      first: nearest(starts, left),
      last: nearest(ends, left + r.width),
      left,
      right: left + r.width,
      top,
      bottom: top + r.height,
      width: r.width,
      height: r.height,
    };
  });
  return { columns, rows, gap, cells, columnSegments: columnSegments(columns, gap, cells), rowSegments: rowSegments(rows, cells) };
}

export interface MeasuredPositions {
  positions: Record<string, CellPosition>;
  tall: string[];
  wide: string[];
  widths: number[];
}

/** Where every visible cell stands, which are tall and wide, and the column widths, read off the screen. */
export function positionsOf(measure: GridMeasure): MeasuredPositions {
  const { starts } = trackEdges(measure.columns, measure.gap);
  const firstRow = measure.rows[0] ?? Number.POSITIVE_INFINITY;
  const out: MeasuredPositions = { positions: {}, tall: [], wide: [], widths: [...measure.columns] };
  for (const cell of measure.cells) {
    const column = nearest(starts, cell.left);
    out.positions[cell.key] = { column: column + 1, row: cell.top > firstRow - edgeTolerance ? 2 : 1 };
    if (measure.rows.length <= 1 || cell.height > firstRow + measure.gap) out.tall.push(cell.key);
    if (cell.width > (measure.columns[column] ?? 0) + measure.gap + edgeTolerance) out.wide.push(cell.key);
  }
  return out;
}

/** Measured positions; without a cell grid, none, with the sets in effect and no widths. */
export function measurePanePositions(grid: HTMLElement | null, inEffect: { tall: readonly string[]; wide: readonly string[] }): MeasuredPositions {
  if (!grid) return { positions: {}, tall: [...inEffect.tall], wide: [...inEffect.wide], widths: [] };
  return positionsOf(measureGrid(grid));
}

const clamp = (value: number, low: number, high: number) => Math.min(high, Math.max(low, value));

/**
 * The span a resize drag proposes: along each axis it applies to, a drag shorter than 22% of one track
 * (28-100 px) keeps the span; a longer one right or down proposes 2, left or up 1.
 */
export function resizeStep(rows: Span, columns: Span, dx: number, dy: number, width: number, height: number, mode: ResizeMode): { rows: Span; columns: Span } {
  const along = (span: Span, delta: number, size: number): Span => {
    const threshold = clamp((0.22 * size) / span, 28, 100);
    if (Math.abs(delta) < threshold) return span;
    return delta > 0 ? 2 : 1;
  };
  return {
    rows: mode === 'columns' ? rows : along(rows, dy, height),
    columns: mode === 'rows' ? columns : along(columns, dx, width),
  };
}

export interface PaneColumns {
  first: number;
  last: number;
  width: number;
}

/**
 * How far the boundary after column `index` may move: each column keeps 16 px, a pane on either side
 * that does not cover both columns keeps `minimum` (and one already narrower may not shrink at all).
 */
export function columnDragLimits(widths: readonly number[], panes: readonly PaneColumns[], index: number, minimum = 240): { min: number; max: number } {
  let min = 16 - (widths[index] ?? 0);
  let max = (widths[index + 1] ?? 0) - 16;
  for (const pane of panes) {
    if (pane.last === index) min = Math.max(min, Math.min(0, minimum - pane.width));
    if (pane.first === index + 1) max = Math.min(max, Math.max(0, pane.width - minimum));
  }
  return { min, max };
}

/** Column `index` grows by `change` (within its limits) and the next column takes the rest. */
export function moveColumnBoundary(widths: readonly number[], index: number, change: number, limits: { min: number; max: number }): number[] {
  const next = [...widths];
  const left = widths[index];
  const right = widths[index + 1];
  if (left === undefined || right === undefined) return next;
  const d = clamp(change, limits.min, Math.max(limits.min, limits.max));
  next[index] = left + d;
  next[index + 1] = left + right - next[index]!;
  return next;
}

/** The first row's new height: the two rows' sum is kept and each keeps min(half, max(120 px, 20%)). */
export function clampRowHeight(first: number, second: number, change: number): number {
  const total = first + second;
  const floor = Math.min(total / 2, Math.max(120, 0.2 * total));
  return clamp(first + change, floor, total - floor);
}

/** The first row's share of both, 0.5 unless there are two rows. */
export function rowRatio(rows: readonly number[]): number {
  if (rows.length !== 2) return 0.5;
  const total = rows[0]! + rows[1]!;
  return total > 0 ? rows[0]! / total : 0.5;
}
