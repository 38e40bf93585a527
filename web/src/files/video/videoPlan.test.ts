import { describe, expect, it } from 'vitest';
import { chooseAudio, moovFirst, mp4FileName, planOf, posterJpeg, targetBitrate, targetSize, type VideoProbe } from './videoPlan';

const hd: VideoProbe = {
  container: 'mp4',
  videoCodec: 'avc',
  audioCodec: 'aac',
  width: 1280,
  height: 720,
  sizeBytes: 4_000_000,
  durationSec: 16,
  fps: 30,
  moovFirst: true,
};

describe('video plan', () => {
  it.each<[string, Partial<VideoProbe>, string]>([
    ['an H.264/AAC 720p MP4 with its index first', {}, 'keep'],
    ['the same with mdat first', { moovFirst: false }, 'remux'],
    ['the same when the box walk cannot tell', { moovFirst: null }, 'remux'],
    ['a MOV of the right codecs', { container: 'mov' }, 'remux'],
    ['1920×1080', { width: 1920, height: 1080 }, 'transcode'],
    ['a 720×1280 portrait', { width: 720, height: 1280 }, 'keep'],
    ['60 fps', { fps: 60 }, 'transcode'],
    ['31 fps', { fps: 31 }, 'keep'],
    ['VP9 in WebM', { container: 'webm', videoCodec: 'vp9', audioCodec: 'opus' }, 'transcode'],
    ['Opus audio in MP4', { audioCodec: 'opus' }, 'transcode'],
    ['no decodable video codec', { videoCodec: null }, 'transcode'],
    ['heavy: 40 MB over 16 s', { sizeBytes: 40_000_000 }, 'transcode'],
    ['heavy but under 5 MiB whatever its rate', { sizeBytes: 5_242_880, durationSec: 1 }, 'keep'],
  ])('%s → %s', (_name, change, plan) => {
    expect(planOf({ ...hd, ...change })).toBe(plan);
  });

  it.each([
    [1920, 1080, 1280, 720],
    [720, 1280, 720, 1280],
    [3840, 2160, 1280, 720],
    [1081, 1921, 720, 1280],
    [640, 360, 640, 360],
    [1, 1, 2, 2],
  ])('sizes %i×%i down to %i×%i with even sides', (w, h, tw, th) => {
    expect(targetSize(w, h)).toEqual({ width: tw, height: th });
  });

  it('spends 2 Mbit/s on 720p, at least 700 kbit/s on small sizes, and the budget on long files', () => {
    expect(targetBitrate(1280, 720, 10)).toBe(2_000_000);
    expect(targetBitrate(320, 180, 10)).toBe(700_000);
    expect(targetBitrate(1280, 720, 600)).toBe(Math.round((146_800_640 * 8) / 600 - 96_000));
    expect(targetBitrate(1280, 720, 100_000)).toBe(450_000);
    expect(targetBitrate(1280, 720, 0)).toBe(2_000_000);
  });

  it.each<[string, { codec: string | null; averageBitrate: number | null }, string[], unknown]>([
    ['light AAC is carried over', { codec: 'aac', averageBitrate: 128_000 }, ['aac', 'opus'], { codec: 'aac' }],
    ['Opus becomes AAC when AAC encodes', { codec: 'opus', averageBitrate: 96_000 }, ['aac', 'opus'], { codec: 'aac', bitrate: 96_000 }],
    ['heavy AAC is encoded again', { codec: 'aac', averageBitrate: 320_000 }, ['aac'], { codec: 'aac', bitrate: 96_000 }],
    ['Opus when AAC does not encode', { codec: 'opus', averageBitrate: 96_000 }, ['opus'], { codec: 'opus', bitrate: 96_000 }],
    ['nothing when neither encodes', { codec: 'opus', averageBitrate: 96_000 }, [], null],
  ])('audio: %s', async (_name, source, encodable, choice) => {
    expect(await chooseAudio(source, async (codec) => encodable.includes(codec))).toEqual(choice);
  });

  it.each([
    ['clip.mov', 'clip.mp4'],
    ['clip.final.webm', 'clip.final.mp4'],
    ['clip', 'clip.mp4'],
    ['.webm', 'video.mp4'],
    ['', 'video.mp4'],
    ['a.verylong', 'a.verylong.mp4'],
  ])('names %j %j', (name, mp4) => {
    expect(mp4FileName(name)).toBe(mp4);
  });

  it('takes the first poster quality within 512 KiB and none when all are heavier', async () => {
    const tried: number[] = [];
    const sized = (sizes: Record<number, number>) => async (quality: number) => {
      tried.push(quality);
      return new Blob([new Uint8Array(sizes[quality]!)]);
    };
    expect((await posterJpeg(sized({ 0.8: 600_000, 0.6: 524_288, 0.4: 10 })))?.size).toBe(524_288);
    expect(tried).toEqual([0.8, 0.6]);
    expect(await posterJpeg(sized({ 0.8: 600_000, 0.6: 600_000, 0.4: 600_000 }))).toBeNull();
  });
});

function boxes(...list: Array<[string, number] | Uint8Array>): Uint8Array {
  const parts = list.map((item) => {
    if (item instanceof Uint8Array) return item;
    const [type, size] = item;
    const box = new Uint8Array(Math.max(size, 16));
    new DataView(box.buffer).setUint32(0, size);
    box.set([...type].map((c) => c.charCodeAt(0)), 4);
    return box.subarray(0, Math.max(size, 8));
  });
  const all = new Uint8Array(parts.reduce((n, p) => n + p.length, 0));
  let at = 0;
  for (const part of parts) {
    all.set(part, at);
    at += part.length;
  }
  return all;
}

function largeBox(type: string, size: number): Uint8Array {
  const box = new Uint8Array(size);
  const view = new DataView(box.buffer);
  view.setUint32(0, 1);
  box.set([...type].map((c) => c.charCodeAt(0)), 4);
  view.setBigUint64(8, BigInt(size));
  return box;
}

describe('moov-first test', () => {
  it.each<[string, Uint8Array, boolean | null]>([
    ['ftyp then moov', boxes(['ftyp', 24], ['moov', 40], ['mdat', 16]), true],
    ['ftyp then mdat', boxes(['ftyp', 24], ['mdat', 16], ['moov', 40]), false],
    ['a 64-bit box size before moov', boxes(['ftyp', 24], largeBox('free', 32), ['moov', 16]), true],
    ['a size of 0', boxes(['ftyp', 0]), null],
    ['a size below 8', boxes(['ftyp', 4], ['moov', 16]), null],
    ['an unprintable type', boxes(['ft\u0001p', 24], ['moov', 16]), null],
    ['no moov or mdat before the end', boxes(['ftyp', 24], ['free', 16]), null],
  ])('%s', async (_name, file, expected) => {
    expect(await moovFirst(file.length, async (offset, length) => file.slice(offset, offset + length))).toBe(expected);
  });
});
