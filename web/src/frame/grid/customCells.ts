// Placement of panes in the custom layout: a grid of at most 10 columns and 2 rows.

export interface CellPosition {
  column: number;
  row: number;
}

export interface CustomCell extends CellPosition {
  rowSpan: number;
  colSpan: number;
}

const maxColumns = 10;
const maxPositionedKeys = 12;
const minPaneWidth = 240;
const gridGap = 6;

/** Keeps a position only for one of the first 12 keys, with an integer column 1-10 and row 1 or 2. */
export function sanitizePositions(value: unknown, keys: readonly string[]): Record<string, CellPosition> {
  const out: Record<string, CellPosition> = {};
  if (!value || typeof value !== 'object' || Array.isArray(value)) return out;
  const allowed = keys.slice(0, maxPositionedKeys);
  for (const [key, raw] of Object.entries(value as Record<string, unknown>)) {
    if (!allowed.includes(key) || !raw || typeof raw !== 'object') continue;
    const { column, row } = raw as Record<string, unknown>;
    if (!Number.isInteger(column) || (column as number) < 1 || (column as number) > maxColumns) continue;
    if (row !== 1 && row !== 2) continue;
    out[key] = { column: column as number, row };
  }
  return out;
}

export function computeCustomCells(
  order: readonly string[],
  tall: ReadonlySet<string>,
  wide: ReadonlySet<string>,
  positions: Readonly<Record<string, CellPosition>>,
): { cells: Record<string, CustomCell>; columns: number } {
  const taken = new Set<string>();
  const cells: Record<string, CustomCell> = {};
  const spot = (column: number, row: number, colSpan: number, rowSpan: number) => {
    const out: string[] = [];
    for (let c = column; c < column + colSpan; c += 1) for (let r = row; r < row + rowSpan; r += 1) out.push(`${c},${r}`);
    return out;
  };
  const take = (key: string, column: number, row: number, colSpan: number, rowSpan: number) => {
    for (const cell of spot(column, row, colSpan, rowSpan)) taken.add(cell);
    cells[key] = { column, row, colSpan, rowSpan };
  };
  for (const key of order) {
    const stored = positions[key];
    if (!stored) continue;
    const rowSpan = tall.has(key) ? 2 : 1;
    const colSpan = wide.has(key) ? 2 : 1;
    const row = rowSpan === 2 ? 1 : stored.row;
    const fits = stored.column >= 1 && stored.column + colSpan - 1 <= maxColumns && row >= 1 && row + rowSpan - 1 <= 2;
    if (fits && spot(stored.column, row, colSpan, rowSpan).every((cell) => !taken.has(cell))) take(key, stored.column, row, colSpan, rowSpan);
  }
  for (const key of order) {
    if (cells[key]) continue;
    const rowSpan = tall.has(key) ? 2 : 1;
    const colSpan = wide.has(key) ? 2 : 1;
    placing: for (let column = 1; ; column += 1) {
      for (let row = 1; row <= 3 - rowSpan; row += 1) {
        if (spot(column, row, colSpan, rowSpan).every((cell) => !taken.has(cell))) {
          take(key, column, row, colSpan, rowSpan);
          break placing;
        }
      }
    }
  }
  const used = new Set<number>();
  for (const cell of Object.values(cells)) for (let c = cell.column; c < cell.column + cell.colSpan; c += 1) used.add(c);
  const sorted = [...used].sort((a, b) => a - b);
  for (const cell of Object.values(cells)) cell.column = sorted.indexOf(cell.column) + 1;
  return { cells, columns: Math.max(1, sorted.length) };
}

/**
 * The column tracks of the custom layout: each column's fraction and its minimum width, so that no pane
 * gets narrower than 240 px and too many columns scroll sideways instead.
 */
export function columnTracks(count: number, widths: readonly number[], cells: readonly CustomCell[]): { fraction: number; min: number }[] {
  const usable = widths.length === count && widths.every((w) => Number.isFinite(w) && w >= 0.0001 && w <= 1);
  const weights = usable ? [...widths] : Array.from({ length: count }, () => 1);
  const total = weights.reduce((sum, w) => sum + w, 0) || 1;
  const fractions = weights.map((w) => w / total);
  let scale = 0;
  for (const cell of cells) {
    const need = minPaneWidth - gridGap * (cell.colSpan - 1);
    let share = 0;
    for (let c = cell.column; c < cell.column + cell.colSpan; c += 1) share += fractions[c - 1] ?? 0;
    if (share > 0) scale = Math.max(scale, need / share);
  }
  return fractions.map((fraction) => ({ fraction, min: Math.max(16, fraction * scale) }));
}

/** Lets a one-row pane take both rows where the other row is free in all its columns. */
export function growFreeCells(cells: Record<string, CustomCell>): Record<string, CustomCell> {
  const taken = new Set<string>();
  for (const cell of Object.values(cells))
    for (let c = cell.column; c < cell.column + cell.colSpan; c += 1) for (let r = cell.row; r < cell.row + cell.rowSpan; r += 1) taken.add(`${c},${r}`);
  const out: Record<string, CustomCell> = {};
  for (const [key, cell] of Object.entries(cells)) {
    if (cell.rowSpan === 2) {
      out[key] = cell;
      continue;
    }
    const other = cell.row === 1 ? 2 : 1;
    let free = true;
    for (let c = cell.column; c < cell.column + cell.colSpan; c += 1) if (taken.has(`${c},${other}`)) free = false;
    if (free) {
      for (let c = cell.column; c < cell.column + cell.colSpan; c += 1) taken.add(`${c},${other}`);
      out[key] = { ...cell, row: 1, rowSpan: 2 };
    } else out[key] = cell;
  }
  return out;
}
