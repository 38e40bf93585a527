import { describe, expect, it } from 'vitest';
import { encodePhoto, type EncodableCanvas } from './encodePhoto';

type Answer = { type: string; size: number } | null;

/** A canvas that answers each (type, quality) as told and records what was asked. */
function fakeCanvas(answers: Record<string, Answer>) {
  const asked: string[] = [];
  const canvas: EncodableCanvas = {
    toBlob(callback, type, quality) {
      const key = `${type} ${quality}`;
      asked.push(key);
      const answer = answers[key] ?? null;
      queueMicrotask(() => callback(answer ? new Blob([new Uint8Array(answer.size)], { type: answer.type }) : null));
    },
  };
  return { canvas, asked };
}

const LIMIT = 3_145_728;

describe('photo encoding', () => {
  it.each<[string, Record<string, Answer>, string[], { type: string; size: number } | null]>([
    ['WebP when the browser makes it', { 'image/webp 0.86': { type: 'image/webp', size: 90_000 } }, ['image/webp 0.86'], { type: 'image/webp', size: 90_000 }],
    [
      'JPEG 0.88 when WebP comes back as PNG',
      { 'image/webp 0.86': { type: 'image/png', size: 400_000 }, 'image/jpeg 0.88': { type: 'image/jpeg', size: 120_000 } },
      ['image/webp 0.86', 'image/jpeg 0.88'],
      { type: 'image/jpeg', size: 120_000 },
    ],
    [
      'JPEG 0.88 when WebP yields nothing',
      { 'image/jpeg 0.88': { type: 'image/jpeg', size: 120_000 } },
      ['image/webp 0.86', 'image/jpeg 0.88'],
      { type: 'image/jpeg', size: 120_000 },
    ],
    [
      'JPEG 0.7 over the limit',
      { 'image/webp 0.86': { type: 'image/webp', size: LIMIT + 1 }, 'image/jpeg 0.7': { type: 'image/jpeg', size: 800_000 } },
      ['image/webp 0.86', 'image/jpeg 0.7'],
      { type: 'image/jpeg', size: 800_000 },
    ],
    [
      'the heavy result kept when JPEG 0.7 yields nothing',
      { 'image/jpeg 0.88': { type: 'image/jpeg', size: LIMIT + 5 } },
      ['image/webp 0.86', 'image/jpeg 0.88', 'image/jpeg 0.7'],
      { type: 'image/jpeg', size: LIMIT + 5 },
    ],
    ['exactly the limit is not re-encoded', { 'image/webp 0.86': { type: 'image/webp', size: LIMIT } }, ['image/webp 0.86'], { type: 'image/webp', size: LIMIT }],
    ['nothing when the canvas yields nothing', {}, ['image/webp 0.86', 'image/jpeg 0.88'], null],
  ])('%s', async (_name, answers, expectedAsks, expected) => {
    const { canvas, asked } = fakeCanvas(answers);
    const image = await encodePhoto(canvas);
    expect(asked).toEqual(expectedAsks);
    expect(image ? { type: image.type, size: image.size } : null).toEqual(expected);
  });

  it('treats a canvas that throws (a tainted one) as yielding nothing', async () => {
    const canvas: EncodableCanvas = {
      toBlob() {
        throw new Error('tainted');
      },
    };
    expect(await encodePhoto(canvas)).toBeNull();
  });
});
