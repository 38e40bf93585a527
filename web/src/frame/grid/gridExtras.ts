// What only a grid of more than one pane shows, fetched when one first opens: the gestures and their
// grips, the layout tools, the dock of tucked-away panes and the full-height placement.
// A lone conversation's page carries the grid's plan and its drop target alone.
export { GridDock } from './GridDock';
export { GridGestures } from './GridGestures';
export { GridLayoutTools } from './GridLayoutTools';
export { PaneGrips } from './PaneGrips';
export { placeFullHeight } from './fullHeightPlacement';
