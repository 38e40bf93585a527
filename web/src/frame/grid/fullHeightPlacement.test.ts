import { describe, expect, it } from 'vitest';
import { planFullHeight } from './fullHeightPlacement';
import type { MeasuredPositions } from './gridMeasure';

const grid = (positions: MeasuredPositions['positions'], tall: string[] = [], wide: string[] = [], columns = 3): MeasuredPositions => ({
  positions,
  tall,
  wide,
  widths: Array.from({ length: columns }, () => 300),
});

describe('planFullHeight', () => {
  it('placing left moves the pane standing in column 1 to the placed pane’s former column', () => {
    const measured = grid({ a: { column: 1, row: 1 }, b: { column: 2, row: 1 }, c: { column: 2, row: 2 }, d: { column: 3, row: 1 } }, ['a', 'd']);
    const plan = planFullHeight('c', 'left', measured);
    expect(plan.cell).toEqual({ column: 1, row: 1 });
    expect(plan.positions).toEqual({ a: { column: 2, row: 1 }, b: { column: 2, row: 1 }, c: { column: 1, row: 1 }, d: { column: 3, row: 1 } });
    expect(plan.tall).toEqual(['a', 'd', 'c']);
  });

  it('a pane left alone in the former column grows to full height there', () => {
    const measured = grid({ a: { column: 1, row: 1 }, b: { column: 1, row: 2 }, c: { column: 3, row: 1 } }, ['c'], ['b'], 3);
    const plan = planFullHeight('b', 'center', measured);
    expect(plan.cell).toEqual({ column: 2, row: 1 });
    expect(plan.positions).toEqual({ a: { column: 1, row: 1 }, b: { column: 2, row: 1 }, c: { column: 3, row: 1 } });
    expect(new Set(plan.tall)).toEqual(new Set(['a', 'b', 'c']));
    expect(plan.wide).toEqual([]);
  });

  it('panes sent to the former column share it with what stood there, so none of them grows', () => {
    const measured = grid({ a: { column: 1, row: 1 }, b: { column: 1, row: 2 }, c: { column: 2, row: 1 } }, ['c'], [], 2);
    const plan = planFullHeight('b', 'right', measured);
    expect(plan.positions).toEqual({ a: { column: 1, row: 1 }, b: { column: 2, row: 1 }, c: { column: 1, row: 1 } });
    expect(plan.tall).toEqual(['c', 'b']);
  });

  it('center takes the middle column, and panes there lose their place when the pane had none', () => {
    const measured = grid({ a: { column: 1, row: 1 }, b: { column: 2, row: 1 }, c: { column: 3, row: 1 } }, [], [], 3);
    const plan = planFullHeight('x', 'center', measured);
    expect(plan.cell).toEqual({ column: 2, row: 1 });
    expect(plan.positions).toEqual({ a: { column: 1, row: 1 }, c: { column: 3, row: 1 }, x: { column: 2, row: 1 } });
    expect(plan.tall).toEqual(['x']);
  });

  it('a pane already in the target column only becomes full height', () => {
    const measured = grid({ a: { column: 1, row: 1 }, b: { column: 1, row: 2 }, c: { column: 2, row: 1 } }, ['c'], [], 2);
    const plan = planFullHeight('a', 'left', measured);
    expect(plan.positions).toEqual({ a: { column: 1, row: 1 }, c: { column: 2, row: 1 } });
    expect(plan.tall).toEqual(['c', 'a']);
  });
});
