// The image viewer's arithmetic: fitting, zooming at a point and keeping the picture over the stage.
// Points and pans are in pixels from the stage's centre.

export const MAX_SCALE = 8;
export const MIN_SCALE = 0.1;

export interface Size {
  width: number;
  height: number;
}

export interface Point {
  x: number;
  y: number;
}

/** `zoom` null is fit mode; otherwise an absolute scale. */
export interface View {
  zoom: number | null;
  pan: Point;
}

export const FITTED: View = { zoom: null, pan: { x: 0, y: 0 } };

/** The scale that shows the whole picture, never enlarging it. */
export function fitScale(natural: Size, viewport: Size): number {
  if (natural.width <= 0 || natural.height <= 0 || viewport.width <= 0 || viewport.height <= 0) return 1;
  return Math.min(1, viewport.width / natural.width, viewport.height / natural.height);
}

/** The lowest scale: the fit when that is below 10 %, else 10 %. */
export function lowestScale(fit: number): number {
  return Math.min(MIN_SCALE, fit);
}

export function clampScale(value: number, fit: number): number {
  return Math.min(MAX_SCALE, Math.max(lowestScale(fit), value));
}

export function scaleOf(view: View, fit: number): number {
  return view.zoom === null ? fit : clampScale(view.zoom, fit);
}

function limit(naturalSide: number, scale: number, viewportSide: number): number {
  return Math.max(0, (naturalSide * scale - viewportSide) / 2);
}

/** A pan that keeps the picture's edges at or beyond the stage's edges. */
export function clampPan(pan: Point, natural: Size, scale: number, viewport: Size): Point {
  const lx = limit(natural.width, scale, viewport.width);
  const ly = limit(natural.height, scale, viewport.height);
  return {
    x: lx === 0 ? 0 : Math.min(lx, Math.max(-lx, pan.x)),
    y: ly === 0 ? 0 : Math.min(ly, Math.max(-ly, pan.y)),
  };
}

/** Zooms to `value` keeping the picture's point under `at` where it is. */
export function zoomAt(view: View, value: number, at: Point, natural: Size, viewport: Size): View {
  const fit = fitScale(natural, viewport);
  const before = scaleOf(view, fit);
  const after = clampScale(value, fit);
  const ratio = after / before;
  const pan = { x: at.x - (at.x - view.pan.x) * ratio, y: at.y - (at.y - view.pan.y) * ratio };
  return { zoom: after, pan: clampPan(pan, natural, after, viewport) };
}

/** A wheel's vertical delta in pixels, whatever unit the device reports it in. */
export function wheelPixels(deltaY: number, deltaMode: number, stageHeight: number): number {
  if (deltaMode === 1) return deltaY * 16;
  if (deltaMode === 2) return deltaY * stageHeight;
  return deltaY;
}

/** The scale factor of one wheel step. */
export function wheelFactor(pixels: number): number {
  return Math.exp(-Math.min(100, Math.max(-100, pixels)) * 0.005);
}

/** Whether the picture at this scale is larger than the stage by more than a pixel. */
export function canPan(natural: Size, scale: number, viewport: Size): boolean {
  return natural.width * scale - viewport.width > 1 || natural.height * scale - viewport.height > 1;
}
