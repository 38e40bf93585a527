// Subscriptions to the pane grid: each re-renders its user after any change of the model.
import { useSyncExternalStore } from 'react';
import { paneGridState, splitSize, subscribePaneGrid, subscribeSplitSize, type PaneGridState } from './paneGridStore';

function useGridField<T>(pick: (state: PaneGridState) => T): T {
  const read = () => pick(paneGridState());
  return useSyncExternalStore(subscribePaneGrid, read, read);
}

export const useOpenPanes = () => useGridField((s) => s.open);
export const usePinnedPanes = () => useGridField((s) => s.pinned);
export const usePaneMeta = () => useGridField((s) => s.meta);
export const useActivePane = () => useGridField((s) => s.active);
export const useGridRevision = () => useGridField((s) => s.revision);
export const useFlashedPane = () => useGridField((s) => s.flashed);
export const useExpandedPane = () => useGridField((s) => s.expanded);
export const useLayoutKind = () => useGridField((s) => s.layout.kind);
export const useLayoutOrder = () => useGridField((s) => s.layout.order);
export const useTallPanes = () => useGridField((s) => s.layout.tall);
export const useWidePanes = () => useGridField((s) => s.layout.wide);
export const usePanePositions = () => useGridField((s) => s.layout.positions);
export const useLayoutColumns = () => useGridField((s) => s.layout.columns);
export const useGridSideOpen = () => useGridField((s) => s.sideOpen);
export const useGridDropTarget = () => useGridField((s) => s.dropTarget);
export const useGridReturnPath = () => useGridField((s) => s.returnPath);

export function useSplitSize(): { col: number; row: number } {
  return useSyncExternalStore(subscribeSplitSize, splitSize, splitSize);
}

/** The grid is offered only from this width on. */
const gridMedia = '(min-width: 860px)';

export function isWideScreen(): boolean {
  return typeof matchMedia === 'function' && gridQuery().matches;
}

// One query, asked again only when the page's matchMedia is another: screens read it at every render,
// and making a query costs the browser more than reading one.
let gridQueryOf: { from: typeof matchMedia; query: MediaQueryList } | null = null;

function gridQuery(): MediaQueryList {
  if (gridQueryOf?.from !== matchMedia) gridQueryOf = { from: matchMedia, query: matchMedia(gridMedia) };
  return gridQueryOf.query;
}

function wideNow(): boolean {
  return typeof matchMedia === 'function' ? gridQuery().matches : true;
}

function subscribeWide(listener: () => void): () => void {
  if (typeof matchMedia !== 'function') return () => {};
  const query = matchMedia(gridMedia);
  query.addEventListener('change', listener);
  return () => query.removeEventListener('change', listener);
}

export function useWideScreen(): boolean {
  return useSyncExternalStore(subscribeWide, wideNow, wideNow);
}
