// Putting a pane full height at the left, centre or right of the grid as it stands on screen.
import type { CellPosition } from './customCells';
import { measurePanePositions, type MeasuredPositions } from './gridMeasure';
import { movePaneTo } from './paneGridStore';

export type FullHeightSide = 'left' | 'center' | 'right';

export interface FullHeightPlan {
  cell: CellPosition;
  positions: Record<string, CellPosition>;
  tall: string[];
  wide: string[];
}

/**
 * The placed pane takes row 1 of the target column, tall and one column wide; panes that stood in that
 * column go to its former column (or are placed anew when it had none there), and a pane left alone in
 * the former column grows to full height.
 */
export function planFullHeight(key: string, side: FullHeightSide, measured: MeasuredPositions): FullHeightPlan {
  const positions = { ...measured.positions };
  const columnCount = Math.max(measured.widths.length, ...Object.values(positions).map((p) => p.column), 1);
  const target = side === 'left' ? 1 : side === 'right' ? columnCount : Math.max(1, Math.ceil(columnCount / 2));
  const former = positions[key]?.column;
  const formerElsewhere = former !== undefined && former !== target ? former : null;
  const tall = measured.tall.filter((k) => k !== key);
  for (const [other, at] of Object.entries(positions)) {
    if (other === key || at.column !== target) continue;
    if (formerElsewhere !== null) positions[other] = { column: formerElsewhere, row: at.row };
    else delete positions[other];
  }
  const cell = { column: target, row: 1 };
  positions[key] = cell;
  tall.push(key);
  if (formerElsewhere !== null) {
    const alone = Object.keys(positions).filter((k) => k !== key && positions[k]!.column === formerElsewhere);
    if (alone.length === 1) {
      positions[alone[0]!] = { column: formerElsewhere, row: 1 };
      if (!tall.includes(alone[0]!)) tall.push(alone[0]!);
    }
  }
  return { cell, positions, tall, wide: measured.wide.filter((k) => k !== key) };
}

/** Measures the grid and stores the placement through the model. */
export function placeFullHeight(
  grid: HTMLElement | null,
  key: string,
  side: FullHeightSide,
  inEffect: { tall: readonly string[]; wide: readonly string[] },
  order: readonly string[],
): void {
  const measured = measurePanePositions(grid, inEffect);
  const plan = planFullHeight(key, side, measured);
  movePaneTo(key, plan.cell, plan.positions, plan.tall, plan.wide, order, measured.widths);
}
