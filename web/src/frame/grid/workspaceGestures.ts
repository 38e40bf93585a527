// What the grid workspace does with pane gestures, handle drags and full-height placements: each is
// measured off the screen and stored through the model, which turns the layout into custom panels.
import type { RefObject } from 'react';
import { placeFullHeight, type FullHeightSide } from './fullHeightPlacement';
import { measurePanePositions } from './gridMeasure';
import type { GridPlan } from './gridPlan';
import { useLayoutColumns, useLayoutKind, useLayoutOrder, usePanePositions, useSplitSize } from './hooks';
import { usePaneGestures } from './paneGestures';
import { applyMeasuredLayout, movePaneTo, setPaneSpan } from './paneGridStore';

export interface WorkspaceGestures {
  onCommit: (widths: number[], row: number) => void;
  place: (key: string, side: FullHeightSide) => void;
  /** Changes whenever the layout on screen may have changed. */
  revision: string;
}

export function useWorkspaceGestures(
  root: RefObject<HTMLElement | null>,
  grid: RefObject<HTMLElement | null>,
  plan: GridPlan,
  enabled: boolean,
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
    enabled,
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
    place: (key, side) => placeFullHeight(grid.current, key, side, inEffect, plan.readingOrder),
    revision: [kind, plan.shown.join(','), order.join(','), plan.tallSet.join(','), plan.wideSet.join(','), JSON.stringify(positions), columns.join(','), row].join('|'),
  };
}
