// What happens to a picked video before upload, decided from its probe: kept as it is, rewritten with
// its index in front (remux), or re-encoded to H.264 within the size, frame-rate and bit-rate limits.

export const maxLong = 1280;
export const maxShort = 720;
export const videoBps = 2_000_000;
export const minVideoBps = 450_000;
export const floorVideoBps = 700_000;
export const audioBps = 96_000;
export const maxFps = 30;
export const keepUnderBytes = 5_242_880;
export const keepUnderBps = 2_600_000;
export const budgetBytes = 146_800_640;
export const uploadLimitBytes = 157_286_400;
export const keptAacBps = 160_000;
export const posterSide = 480;
export const posterMaxBytes = 524_288;
export const posterQualities = [0.8, 0.6, 0.4] as const;

export type Plan = 'keep' | 'remux' | 'transcode';

export interface VideoProbe {
  container: string;
  videoCodec: string | null;
  audioCodec: string | null;
  width: number;
  height: number;
  sizeBytes: number;
  durationSec: number;
  fps: number | null;
  moovFirst: boolean | null;
}

/** The container's short name for the plan, or the input format's own name. */
export function containerName(formatName: string): string {
  const known: Record<string, string> = { MP4: 'mp4', 'QuickTime File Format': 'mov', WebM: 'webm', Matroska: 'mkv' };
  return known[formatName] ?? formatName;
}

/** Whether the source already plays everywhere: H.264 with AAC or no audio, in MP4 or MOV, within the limits. */
export function meetsLimits(p: VideoProbe): boolean {
  if (p.videoCodec !== 'avc' || (p.audioCodec !== null && p.audioCodec !== 'aac')) return false;
  if (p.container !== 'mp4' && p.container !== 'mov') return false;
  if (Math.max(p.width, p.height) > maxLong || Math.min(p.width, p.height) > maxShort) return false;
  return p.fps === null || p.fps <= maxFps + 1;
}

export function planOf(p: VideoProbe): Plan {
  if (p.videoCodec === null || !meetsLimits(p)) return 'transcode';
  const bps = p.durationSec > 0 ? (p.sizeBytes * 8) / p.durationSec : Infinity;
  if (p.sizeBytes > keepUnderBytes && bps > keepUnderBps) return 'transcode';
  return p.container === 'mp4' && p.moovFirst === true ? 'keep' : 'remux';
}

function even(value: number): number {
  return Math.max(2, Math.round(value / 2) * 2);
}

export function targetSize(width: number, height: number): { width: number; height: number } {
  const scale = Math.min(1, maxLong / Math.max(width, height), maxShort / Math.min(width, height));
  return { width: even(width * scale), height: even(height * scale) };
}

export function targetBitrate(width: number, height: number, durationSec: number): number {
  const r = videoBps * Math.min(1, (width * height) / 921_600);
  const budget = durationSec > 0 ? (budgetBytes * 8) / durationSec - audioBps : Infinity;
  return Math.round(Math.max(minVideoBps, Math.min(videoBps, Math.max(r, floorVideoBps), budget)));
}

export type AudioChoice = { codec: 'aac'; bitrate?: number } | { codec: 'opus'; bitrate: number } | null;

/** The audio of a transcode: a light AAC source is carried over, else AAC, else Opus; null when neither encodes. */
export async function chooseAudio(
  source: { codec: string | null; averageBitrate: number | null },
  canEncode: (codec: 'aac' | 'opus') => Promise<boolean>,
): Promise<AudioChoice> {
  if (source.codec === 'aac' && source.averageBitrate !== null && source.averageBitrate <= keptAacBps) return { codec: 'aac' };
  if (await canEncode('aac')) return { codec: 'aac', bitrate: audioBps };
  if (await canEncode('opus')) return { codec: 'opus', bitrate: audioBps };
  return null;
}

/** The name with its extension replaced by ".mp4"; a name with nothing left gives "video.mp4". */
export function mp4FileName(name: string): string {
  const base = name.replace(/\.[^./\\]{1,5}$/, '');
  return base ? `${base}.mp4` : 'video.mp4';
}

const printable = (bytes: Uint8Array) => bytes.every((b) => b >= 0x20 && b <= 0x7e);

/**
 * Whether an MP4's moov box comes before its mdat box, walking the top-level boxes; null when the
 * walk cannot tell. `read` gives up to `length` bytes at an offset.
 */
export async function moovFirst(size: number, read: (offset: number, length: number) => Promise<Uint8Array>): Promise<boolean | null> {
  let offset = 0;
  for (let box = 0; box < 64 && offset + 8 <= size; box += 1) {
    const head = await read(offset, 16);
    if (head.length < 8) return null;
    const view = new DataView(head.buffer, head.byteOffset, head.byteLength);
    const type = head.subarray(4, 8);
    if (!printable(type)) return null;
    const name = String.fromCharCode(...type);
    if (name === 'moov') return true;
    if (name === 'mdat') return false;
    let boxSize = view.getUint32(0);
    if (boxSize === 1) {
      if (head.length < 16) return null;
      boxSize = Number(view.getBigUint64(8));
    }
    if (boxSize === 0 || boxSize < 8) return null;
    offset += boxSize;
  }
  return null;
}

/** The poster's canvas size for a display size. */
export function posterSize(width: number, height: number): { width: number; height: number } {
  const scale = Math.min(1, posterSide / Math.max(width, height));
  return { width: Math.max(2, Math.round(width * scale)), height: Math.max(2, Math.round(height * scale)) };
}

/** The first JPEG within the poster's weight, trying the qualities in order. */
export async function posterJpeg(encode: (quality: number) => Promise<Blob | null>): Promise<Blob | null> {
  for (const quality of posterQualities) {
    const jpeg = await encode(quality);
    if (jpeg && jpeg.size <= posterMaxBytes) return jpeg;
  }
  return null;
}
