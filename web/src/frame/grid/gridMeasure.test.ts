import { describe, expect, it } from 'vitest';
import { clampRowHeight, columnDragLimits, columnSegments, moveColumnBoundary, parseTracks, positionsOf, resizeStep, type GridMeasure } from './gridMeasure';

describe('resizeStep', () => {
  // One column of 200 px: the threshold is 22% = 44 px; 28 px and 100 px bound it.
  it.each([
    ['30 px right on 200 px keeps one column', 1, 1, 30, 0, 200, 400, 'columns', 1, 1],
    ['43 px right stays below the 44 px threshold', 1, 1, 43, 0, 200, 400, 'columns', 1, 1],
    ['44 px right reaches it', 1, 1, 44, 0, 200, 400, 'columns', 1, 2],
    ['60 px right proposes two columns', 1, 1, 60, 0, 200, 400, 'columns', 1, 2],
    ['60 px left of a wide pane goes back to one', 1, 2, -60, 0, 400, 400, 'columns', 1, 1],
    ['a narrow pane still needs 28 px', 1, 1, 27, 0, 100, 400, 'columns', 1, 1],
    ['a huge pane needs no more than 100 px', 1, 1, 100, 0, 2000, 400, 'columns', 1, 2],
    ['rows ignore the horizontal drag', 1, 1, 300, 120, 200, 400, 'rows', 2, 1],
    ['a short upward drag keeps two rows', 2, 1, 0, -50, 200, 600, 'rows', 2, 1],
    ['the corner moves both axes', 1, 1, 80, 120, 300, 400, 'both', 2, 2],
  ] as const)('%s', (_name, rows, columns, dx, dy, width, height, mode, wantRows, wantColumns) => {
    expect(resizeStep(rows, columns, dx, dy, width, height, mode)).toEqual({ rows: wantRows, columns: wantColumns });
  });
});

describe('columnDragLimits', () => {
  const one = (first: number, last: number, width: number) => ({ first, last, width });

  it('keeps a one-column pane on either side at 240 px', () => {
    expect(columnDragLimits([400, 500], [one(0, 0, 400), one(1, 1, 500)], 0)).toEqual({ min: -160, max: 260 });
  });

  it('lets a pane already narrower than 240 px not shrink at all', () => {
    expect(columnDragLimits([200, 500], [one(0, 0, 200), one(1, 1, 500)], 0)).toEqual({ min: 0, max: 260 });
    expect(columnDragLimits([500, 200], [one(0, 0, 500), one(1, 1, 200)], 0)).toEqual({ min: -260, max: 0 });
  });

  it('without panes at the boundary only 16 px per column hold', () => {
    expect(columnDragLimits([100, 80], [], 0)).toEqual({ min: -84, max: 64 });
  });

  it('a pane covering both columns does not limit the change, the others do', () => {
    const panes = [one(0, 1, 706), one(0, 0, 300), one(1, 1, 400)];
    expect(columnDragLimits([300, 400], panes, 0)).toEqual({ min: -60, max: 160 });
    expect(columnDragLimits([300, 400], [one(0, 1, 706)], 0)).toEqual({ min: -284, max: 384 });
  });

  it('a boundary move keeps the two columns’ sum within the limits', () => {
    expect(moveColumnBoundary([400, 500, 300], 0, -500, { min: -160, max: 260 })).toEqual([240, 660, 300]);
    expect(moveColumnBoundary([400, 500, 300], 1, 20, { min: -260, max: 60 })).toEqual([400, 520, 280]);
  });
});

describe('clampRowHeight', () => {
  it.each([
    ['a move inside the limits', 300, 300, -50, 250],
    ['each row keeps 120 px of 600', 300, 300, -250, 120],
    ['the second row keeps 120 px too', 300, 300, 250, 480],
    ['of 1000 px each keeps 20%', 500, 500, -450, 200],
    ['of 200 px each keeps half', 100, 100, 40, 100],
  ] as const)('%s', (_name, first, second, change, want) => {
    expect(clampRowHeight(first, second, change)).toBe(want);
  });
});

describe('reading the grid', () => {
  it('parses resolved templates with line names and ignores "none"', () => {
    expect(parseTracks('[a-start] 300px [a-end b-start] 120.5px')).toEqual([300, 120.5]);
    expect(parseTracks('none')).toEqual([]);
  });

  const cell = (key: string, left: number, width: number, top: number, height: number) => ({ key, left, right: left + width, top, bottom: top + height, width, height });

  it('merges the cells along a boundary into one handle and splits where a wide pane crosses it', () => {
    // Columns 300 | 300 | 300 with 6 px gaps; "w" spans columns 2-3 in row 2.
    const cells = [cell('a', 0, 300, 0, 597), cell('b', 306, 300, 0, 297), cell('c', 612, 300, 0, 297), cell('w', 306, 606, 303, 294)];
    expect(columnSegments([300, 300, 300], 6, cells)).toEqual([
      { index: 0, top: 0, bottom: 597 },
      { index: 1, top: 0, bottom: 297 },
    ]);
  });

  it('positions: column by left edge, row 2 below the first row, tall and wide by size', () => {
    const measure = {
      columns: [300, 300, 300],
      rows: [297, 294],
      gap: 6,
      cells: [cell('a', 0, 300, 0, 597), cell('b', 306, 300, 0, 297), cell('w', 306, 606, 303, 294)].map((c) => ({ ...c, element: null as never, first: 0, last: 0 })),
      columnSegments: [],
      rowSegments: [],
    } satisfies GridMeasure;
    expect(positionsOf(measure)).toEqual({
      positions: { a: { column: 1, row: 1 }, b: { column: 2, row: 1 }, w: { column: 2, row: 2 } },
      tall: ['a'],
      wide: ['w'],
      widths: [300, 300, 300],
    });
  });
});
