// Where the picture sits in the square crop stage: pure arithmetic shared by the stage, the preview
// and the final image.

export const STAGE_SIZE = 280;
export const PREVIEW_SIZE = 72;
export const OUTPUT_SIZE = 512;
export const MIN_ZOOM = 1;
export const MAX_ZOOM = 4;
/** Above this many bytes an image counts as heavy: the chosen file is said to be compressed, the result re-encoded. */
export const COMPRESS_THRESHOLD = 3_145_728;

export interface Offset {
  x: number;
  y: number;
}

export interface Rect {
  x: number;
  y: number;
  width: number;
  height: number;
}

const clamp = (value: number, min: number, max: number) => Math.min(max, Math.max(min, value));

/** The scale at which the shorter side fills the stage. */
export function baseScale(width: number, height: number): number {
  return STAGE_SIZE / Math.min(width, height);
}

export function clampZoom(zoom: number): number {
  return clamp(zoom, MIN_ZOOM, MAX_ZOOM);
}

/** The picture's size on the stage at a zoom. */
export function pictureSize(width: number, height: number, zoom: number): { width: number; height: number } {
  const scale = baseScale(width, height) * zoom;
  return { width: width * scale, height: height * scale };
}

/** The offset from the centred position, held so that the picture always covers the stage. */
export function clampOffset(offset: Offset, width: number, height: number, zoom: number): Offset {
  const picture = pictureSize(width, height, zoom);
  const maxX = Math.max(0, (picture.width - STAGE_SIZE) / 2);
  const maxY = Math.max(0, (picture.height - STAGE_SIZE) / 2);
  // `+ 0` turns a clamped -0 into 0.
  return { x: clamp(offset.x, -maxX, maxX) + 0, y: clamp(offset.y, -maxY, maxY) + 0 };
}

/** Where the picture is drawn on a square canvas of side `side`, the stage scaled to fit it. */
export function drawRect(side: number, width: number, height: number, zoom: number, offset: Offset): Rect {
  const k = side / STAGE_SIZE;
  const picture = pictureSize(width, height, zoom);
  const drawnWidth = picture.width * k;
  const drawnHeight = picture.height * k;
  return {
    x: (side - drawnWidth) / 2 + offset.x * k,
    y: (side - drawnHeight) / 2 + offset.y * k,
    width: drawnWidth,
    height: drawnHeight,
  };
}
