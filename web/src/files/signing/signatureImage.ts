// Turning a capture into a saved signature: the threshold that separates ink from paper in a photo,
// the paper made transparent and the strokes recoloured, and the image trimmed to its ink.

export type SignatureKind = 'signature' | 'initials';
export type SignatureSource = 'drawn' | 'typed' | 'uploaded';

export interface Ink {
  r: number;
  g: number;
  b: number;
}

export const signatureInks = {
  blue: { r: 23, g: 42, b: 138 },
  black: { r: 20, g: 20, b: 24 },
} as const satisfies Record<string, Ink>;

export type InkName = keyof typeof signatureInks;

export const inkCss = (ink: Ink): string => `rgb(${ink.r}, ${ink.g}, ${ink.b})`;

/** Pixels as a canvas holds them: RGBA, four bytes each. */
export interface Pixels {
  data: Uint8ClampedArray;
  width: number;
  height: number;
}

export const MAX_TYPED = 60;
export const TYPED_FONTS = ['Dancing Script', 'Great Vibes', 'Caveat'] as const;

export function maxTrimSize(kind: SignatureKind): { width: number; height: number } {
  return kind === 'initials' ? { width: 600, height: 600 } : { width: 1200, height: 600 };
}

const luminance = (data: Uint8ClampedArray, i: number) => 0.299 * data[i] + 0.587 * data[i + 1] + 0.114 * data[i + 2];

/** The split of the luminance histogram that best separates two classes (Otsu), as a threshold. */
export function otsuThreshold(pixels: Pixels): number {
  const bins = new Array<number>(256).fill(0);
  const { data } = pixels;
  for (let i = 0; i < data.length; i += 4) bins[Math.min(255, Math.max(0, Math.round(luminance(data, i))))] += 1;
  let total = 0;
  let sum = 0;
  for (let v = 0; v < 256; v += 1) {
    total += bins[v];
    sum += v * bins[v];
  }
  let lowCount = 0;
  let lowSum = 0;
  let best = -1;
  let threshold = 128;
  for (let t = 0; t < 256; t += 1) {
    lowCount += bins[t];
    lowSum += t * bins[t];
    if (lowCount === 0) continue;
    const highCount = total - lowCount;
    if (highCount === 0) break;
    const lowMean = lowSum / lowCount;
    const highMean = (sum - lowSum) / highCount;
    const between = lowCount * highCount * (lowMean - highMean) ** 2;
    if (between > best) {
      best = between;
      threshold = Math.round((lowMean + highMean) / 2);
    }
  }
  return threshold;
}

/** Paper (at or above the threshold) becomes transparent; darker pixels keep an opacity by how dark they are. */
export function inkFromPhoto(pixels: Pixels, threshold: number, ink: Ink | null): void {
  const { data } = pixels;
  const softness = Math.max(8, threshold * 0.25);
  for (let i = 0; i < data.length; i += 4) {
    const l = luminance(data, i);
    if (l >= threshold) {
      data[i + 3] = 0;
      continue;
    }
    data[i + 3] = Math.round(Math.min(1, (threshold - l) / softness) * data[i + 3]);
    if (ink) {
      data[i] = ink.r;
      data[i + 1] = ink.g;
      data[i + 2] = ink.b;
    }
  }
}

export interface Box {
  x: number;
  y: number;
  width: number;
  height: number;
}

/** The smallest box holding every visible pixel, or null when it is under 4 × 4 (a stray dot is no signature). */
export function inkBox(pixels: Pixels): Box | null {
  const { data, width, height } = pixels;
  let left = width;
  let top = height;
  let right = -1;
  let bottom = -1;
  for (let y = 0; y < height; y += 1) {
    for (let x = 0; x < width; x += 1) {
      if (data[(y * width + x) * 4 + 3] <= 12) continue;
      if (x < left) left = x;
      if (x > right) right = x;
      if (y < top) top = y;
      if (y > bottom) bottom = y;
    }
  }
  if (right < 0) return null;
  const box = { x: left, y: top, width: right - left + 1, height: bottom - top + 1 };
  return box.width < 4 || box.height < 4 ? null : box;
}

/** The ink's box grown by the margin inside the canvas, and its size once scaled within the limits. */
export function trimPlan(box: Box, canvas: { width: number; height: number }, max: { width: number; height: number }, margin = 8) {
  const x = Math.max(0, box.x - margin);
  const y = Math.max(0, box.y - margin);
  const source = { x, y, width: Math.min(canvas.width, box.x + box.width + margin) - x, height: Math.min(canvas.height, box.y + box.height + margin) - y };
  const scale = Math.min(1, max.width / source.width, max.height / source.height);
  return { source, width: Math.max(8, Math.round(source.width * scale)), height: Math.max(8, Math.round(source.height * scale)) };
}

export interface TrimmedSignature {
  png: Blob;
  width: number;
  height: number;
}

function readContext(canvas: HTMLCanvasElement): CanvasRenderingContext2D | null {
  return canvas.getContext('2d', { willReadFrequently: true });
}

/** The canvas cut to its ink and scaled within the limits, as a PNG; null when there is no ink. */
export async function trimSignature(canvas: HTMLCanvasElement, maxWidth: number, maxHeight: number): Promise<TrimmedSignature | null> {
  const context = readContext(canvas);
  if (!context || canvas.width === 0 || canvas.height === 0) return null;
  const box = inkBox(context.getImageData(0, 0, canvas.width, canvas.height));
  if (!box) return null;
  const plan = trimPlan(box, canvas, { width: maxWidth, height: maxHeight });
  const out = document.createElement('canvas');
  out.width = plan.width;
  out.height = plan.height;
  const target = out.getContext('2d');
  if (!target) return null;
  target.imageSmoothingEnabled = true;
  target.imageSmoothingQuality = 'high';
  target.drawImage(canvas, plan.source.x, plan.source.y, plan.source.width, plan.source.height, 0, 0, plan.width, plan.height);
  const png = await new Promise<Blob | null>((done) => out.toBlob(done, 'image/png'));
  return png ? { png, width: plan.width, height: plan.height } : null;
}

/** The first letters of the first three words, upper-cased: "María José Pérez Gómez" gives "MJP". */
export function initialsOf(name: string): string {
  return name
    .trim()
    .split(/\s+/)
    .filter(Boolean)
    .slice(0, 3)
    .map((word) => [...word][0]?.toLocaleUpperCase() ?? '')
    .join('');
}

/** A typed signature drawn large in its handwriting font; null while the text is blank. */
export function renderTypedSignature(text: string, font: string, ink: Ink): HTMLCanvasElement | null {
  const shown = text.trim();
  if (!shown) return null;
  const canvas = document.createElement('canvas');
  const face = `600 140px "${font}", cursive`;
  const measure = canvas.getContext('2d');
  if (!measure) return null;
  measure.font = face;
  canvas.width = Math.min(2000, Math.ceil(measure.measureText(shown).width + 80));
  canvas.height = 252;
  const context = canvas.getContext('2d')!;
  context.font = face;
  context.fillStyle = inkCss(ink);
  context.textBaseline = 'middle';
  context.fillText(shown, 40, canvas.height / 2);
  return canvas;
}

export interface CleanedPhoto {
  canvas: HTMLCanvasElement;
  threshold: number;
  automatic: number;
}

/** A photo of a signature on paper, reduced to 1600 px, with the paper removed and the ink recoloured. */
export async function cleanSignaturePhoto(image: Blob, ink: Ink | null, threshold: number | null): Promise<CleanedPhoto> {
  const bitmap = await createImageBitmap(image, { imageOrientation: 'from-image' });
  const scale = Math.min(1, 1600 / Math.max(bitmap.width, bitmap.height));
  const canvas = document.createElement('canvas');
  canvas.width = Math.max(1, Math.round(bitmap.width * scale));
  canvas.height = Math.max(1, Math.round(bitmap.height * scale));
  const context = readContext(canvas);
  if (!context) throw new Error('No 2D canvas');
  context.drawImage(bitmap, 0, 0, canvas.width, canvas.height);
  bitmap.close();
  const pixels = context.getImageData(0, 0, canvas.width, canvas.height);
  const automatic = otsuThreshold(pixels);
  const used = threshold ?? Math.min(235, automatic + 10);
  inkFromPhoto(pixels, used, ink);
  context.putImageData(pixels, 0, 0);
  return { canvas, threshold: used, automatic };
}
