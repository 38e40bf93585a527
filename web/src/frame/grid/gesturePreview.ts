// Where a pane gesture's preview frame stands and what it says.
import type { CellPosition } from './customCells';
import { trackEdges, type GridMeasure, type Span } from './gridMeasure';

export interface Box {
  left: number;
  top: number;
  width: number;
  height: number;
}

const say = (en: boolean, spanish: string, english: string) => (en ? english : spanish);

/** "2 columns · 1 row", singular for 1. */
export function resizePreviewText(columns: Span, rows: Span, en: boolean): string {
  const columnWord = columns === 1 ? say(en, 'columna', 'column') : say(en, 'columnas', 'columns');
  const rowWord = rows === 1 ? say(en, 'fila', 'row') : say(en, 'filas', 'rows');
  return `${columns} ${columnWord} · ${rows} ${rowWord}`;
}

export const moveHereText = (en: boolean) => say(en, 'Suelta para mover aquí', 'Release to move here');
export const moveOntoGridText = (en: boolean) => say(en, 'Lleva el panel a la cuadrícula', 'Move onto the grid');

/** The frame a proposed span would fill: from the pane's left edge, full grid height for two rows. */
export function resizePreviewBox(pane: Box, grid: Box, current: { rows: Span; columns: Span }, proposed: { rows: Span; columns: Span }, windowWidth: number): Box {
  let height = pane.height;
  if (proposed.rows !== current.rows) height = proposed.rows === 2 ? grid.height : grid.height / 2;
  return {
    left: pane.left,
    top: proposed.rows === 2 ? grid.top : pane.top,
    width: Math.min((pane.width * proposed.columns) / current.columns, windowWidth - pane.left),
    height,
  };
}

/** The first track whose end plus half a gap reaches the offset, else the last one (0-based). */
export function trackAt(sizes: readonly number[], gap: number, offset: number): number {
  const { ends } = trackEdges(sizes, gap);
  const found = ends.findIndex((end) => end + gap / 2 >= offset);
  return found >= 0 ? found : Math.max(0, sizes.length - 1);
}

/** The grid cell under a point of the window; a tall pane always takes row 1. */
export function moveCellAt(measure: GridMeasure, grid: Box, scrollLeft: number, x: number, y: number, tall: boolean): CellPosition {
  return {
    column: trackAt(measure.columns, measure.gap, x - grid.left + scrollLeft) + 1,
    row: tall ? 1 : trackAt(measure.rows, measure.gap, y - grid.top) + 1,
  };
}

/** The window box of a drop cell, as many columns as the pane is wide, full height for a tall pane. */
export function moveDropBox(measure: GridMeasure, grid: Box, scrollLeft: number, cell: CellPosition, columns: Span, tall: boolean): Box {
  const cols = trackEdges(measure.columns, measure.gap);
  const rows = trackEdges(measure.rows, measure.gap);
  const first = Math.min(cell.column - 1, Math.max(0, measure.columns.length - 1));
  const last = Math.min(first + columns - 1, Math.max(0, measure.columns.length - 1));
  const row = Math.min(cell.row - 1, Math.max(0, measure.rows.length - 1));
  return {
    left: grid.left + (cols.starts[first] ?? 0) - scrollLeft,
    width: (cols.ends[last] ?? grid.width) - (cols.starts[first] ?? 0),
    top: tall ? grid.top : grid.top + (rows.starts[row] ?? 0),
    height: tall ? grid.height : (measure.rows[row] ?? grid.height),
  };
}
