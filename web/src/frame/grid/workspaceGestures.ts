// What the grid workspace does with pane gestures and handle drags: each is measured off the screen and
// stored through the model, which turns the layout into custom panels.
import type { RefObject } from 'react';
import { measurePanePositions } from './gridMeasure';
import type { GridPlan } from './gridPlan';
import { useLayoutColumns, useLayoutKind, useLayoutOrder, usePanePositions, useSplitSize } from './hooks';
import { usePaneGestures } from './paneGestures';
import { applyMeasuredLayout, movePaneTo, setPaneSpan } from './paneGridStore';

export interface WorkspaceGestures {
  onCommit: (widths: number[], row: number) => void;
  /** Changes whenever the layout on screen may have changed. */
  revision: string;
}

export function useWorkspaceGestures(
  root: RefObject<HTMLElement | null>,
  grid: RefObject<HTMLElement | null>,
  plan: GridPlan,
  en: boolean,
): WorkspaceGestures {
  const kind = useLayoutKind();
  const order = useLayoutOrder();
  const positions = usePanePositions();
  const columns = useLayoutColumns();
  const { row } = useSplitSize();
  const inEffect = { tall: plan.tallSet, wide: plan.wideSet };
  const measured = () => measurePanePositions(grid.current, inEffect);

  usePaneGestures(root, {
    order: plan.shown,
    tall: plan.tallSet,
    wide: plan.wideSet,
    en,
    onResize: (key, rows, cols) => setPaneSpan(key, rows, cols, plan.tallSet, plan.wideSet, plan.readingOrder),
    onMove: (key, target, cell) => {
      const now = measured();
      const next = { ...now.positions };
      const old = next[key];
      let to = cell;
      const there = target !== null ? next[target] : undefined;
      // Dropped on another pane: the two trade places.
      if (target !== null && old && there) {
        to = there;
        next[target] = old;
      }
      if (!old || old.column !== to.column || old.row !== to.row) movePaneTo(key, to, next, now.tall, now.wide, plan.readingOrder, now.widths);
    },
  });

  return {
    onCommit: (widths, ratio) => {
      const now = measured();
      applyMeasuredLayout(now.positions, now.tall, now.wide, plan.readingOrder, widths, ratio);
    },
    revision: [kind, plan.shown.join(','), order.join(','), plan.tallSet.join(','), plan.wideSet.join(','), JSON.stringify(positions), columns.join(','), row].join('|'),
  };
}
