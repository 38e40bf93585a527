// The mail and WhatsApp panes live both in grid cells and in the provider sidebar; these read the two
// frames alike.
import type { PaneFrame } from '../frame/grid/paneFrame';
import type { SidebarPaneFrame } from '../frame/layout/paneFrame';

export type HostFrame = PaneFrame | SidebarPaneFrame;

export const inSidebar = (frame: HostFrame): boolean => frame.presentation === 'sidebar';

/** A pane may load while it shows: a grid cell that is not hidden, a sidebar side while it is the chosen one. */
export function isPaneLive(frame: HostFrame): boolean {
  return 'visible' in frame ? frame.visible !== false && (!inSidebar(frame) || frame.active) : frame.active;
}

/** The frame a pane head draws: the sidebar's own shows while its side is chosen. */
export function headFrame(frame: HostFrame): PaneFrame {
  return 'visible' in frame ? frame : { ...frame, visible: frame.active };
}
