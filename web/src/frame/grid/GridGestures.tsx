// The moves, resizes and track drags of a grid that shows more than one pane.
import type { RefObject } from 'react';
import type { GridPlan } from './gridPlan';
import { GridTrackHandles } from './GridTrackHandles';
import { useWorkspaceGestures } from './workspaceGestures';

interface Props {
  root: RefObject<HTMLElement | null>;
  grid: RefObject<HTMLDivElement | null>;
  plan: GridPlan;
  en: boolean;
}

export function GridGestures({ root, grid, plan, en }: Props) {
  const moves = useWorkspaceGestures(root, grid, plan, en);
  return <GridTrackHandles root={grid} revision={moves.revision} onCommit={moves.onCommit} en={en} />;
}
