// The final photo's encoding: WebP when the browser makes it, else JPEG, and a stronger JPEG when the
// result is still heavy.
import { COMPRESS_THRESHOLD } from './photoGeometry';

/** The part of a canvas the encoder uses. */
export interface EncodableCanvas {
  toBlob(callback: (blob: Blob | null) => void, type?: string, quality?: number): void;
}

const encode = (canvas: EncodableCanvas, type: string, quality: number) =>
  new Promise<Blob | null>((resolve) => {
    try {
      canvas.toBlob(resolve, type, quality);
    } catch {
      resolve(null);
    }
  });

/** The encoded image, or null when the canvas yields nothing at all. */
export async function encodePhoto(canvas: EncodableCanvas): Promise<Blob | null> {
  let image = await encode(canvas, 'image/webp', 0.86);
  // A browser without a WebP encoder answers PNG (or nothing) instead.
  if (!image || image.type !== 'image/webp') image = await encode(canvas, 'image/jpeg', 0.88);
  if (!image) return null;
  if (image.size > COMPRESS_THRESHOLD) image = (await encode(canvas, 'image/jpeg', 0.7)) ?? image;
  return image;
}
