// Pure rules of the GIF picker: the masonry placement of the tiles and the keys that move through them.
export const gridGap = 6;

/** What a tile needs to know of its item; dimensions may be unknown. */
export interface Shaped {
  width?: number | null;
  height?: number | null;
}

export interface Tile {
  column: number;
  left: number;
  top: number;
  width: number;
  height: number;
}

export interface Masonry {
  columns: number;
  columnWidth: number;
  tiles: Tile[];
  /** The height of the whole grid. */
  height: number;
}

export const gridColumns = (width: number) => (width < 360 ? 2 : 3);

/** Each item in the lowest column (the leftmost one unless another is lower by more than half a pixel). */
export function masonryLayout(items: readonly Shaped[], width: number): Masonry {
  const columns = gridColumns(width);
  const columnWidth = Math.max(0, (width - gridGap * (columns - 1)) / columns);
  const heights = new Array<number>(columns).fill(0);
  const tiles = items.map((item) => {
    let column = 0;
    for (let c = 1; c < columns; c++) if (heights[c] < heights[column] - 0.5) column = c;
    const ratio = item.width && item.height ? item.height / item.width : 1;
    const height = Math.min(2.2 * columnWidth, Math.max(40, Math.round(columnWidth * ratio)));
    const tile = { column, left: column * (columnWidth + gridGap), top: heights[column], width: columnWidth, height };
    heights[column] += height + gridGap;
    return tile;
  });
  return { columns, columnWidth, tiles, height: Math.max(0, Math.max(...heights) - gridGap) };
}

/** Where a key moves the active tile: an index, "search" (back to the search field) or null (not a grid key). */
export function gridKeyNavigation(tiles: readonly Tile[], active: number, key: string): number | 'search' | null {
  const current = tiles[active];
  if (!current) return null;
  const inColumn = (column: number) =>
    tiles.map((tile, index) => ({ tile, index })).filter((t) => t.tile.column === column).sort((a, b) => a.tile.top - b.tile.top);
  switch (key) {
    case 'Home':
      return 0;
    case 'End':
      return tiles.length - 1;
    case 'ArrowUp':
    case 'ArrowDown': {
      const column = inColumn(current.column);
      const at = column.findIndex((t) => t.index === active);
      if (key === 'ArrowUp') return at === 0 ? 'search' : column[at - 1].index;
      return at === column.length - 1 ? active : column[at + 1].index;
    }
    case 'ArrowLeft':
    case 'ArrowRight': {
      const column = inColumn(current.column + (key === 'ArrowLeft' ? -1 : 1));
      if (column.length === 0) return active;
      const centre = (t: Tile) => t.top + t.height / 2;
      let best = column[0];
      for (const t of column) if (Math.abs(centre(t.tile) - centre(current)) < Math.abs(centre(best.tile) - centre(current))) best = t;
      return best.index;
    }
    default:
      return null;
  }
}
