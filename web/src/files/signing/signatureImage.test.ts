import { describe, expect, it } from 'vitest';
import { inkBox, inkFromPhoto, initialsOf, otsuThreshold, signatureInks, trimPlan, type Pixels } from './signatureImage';

/** A photo of grey paper with a red stroke across rows 4 and 5 (of 10). */
function photo(): Pixels {
  const width = 10;
  const height = 10;
  const data = new Uint8ClampedArray(width * height * 4);
  for (let i = 0; i < width * height; i += 1) {
    const stroke = Math.floor(i / width) === 4 || Math.floor(i / width) === 5;
    data.set(stroke ? [200, 20, 20, 255] : [178, 178, 178, 255], i * 4);
  }
  return { data, width, height };
}

const pixel = (p: Pixels, x: number, y: number) => Array.from(p.data.slice((y * p.width + x) * 4, (y * p.width + x) * 4 + 4));

describe('photographed signatures', () => {
  it('splits ink from paper midway between their luminances', () => {
    // Luminance of the paper: 178; of the red stroke: 0.299·200 + 0.587·20 + 0.114·20 ≈ 73.8.
    expect(otsuThreshold(photo())).toBe(Math.round((74 + 178) / 2));
    expect(otsuThreshold({ data: new Uint8ClampedArray([9, 9, 9, 255]), width: 1, height: 1 })).toBe(128);
  });

  it('removes the grey paper at the automatic threshold plus 10 and turns the stroke into the ink', () => {
    const p = photo();
    inkFromPhoto(p, Math.min(235, otsuThreshold(p) + 10), signatureInks.blue);
    expect(pixel(p, 0, 0)[3]).toBe(0);
    expect(pixel(p, 3, 4)).toEqual([23, 42, 138, 255]);
  });

  it('keeps the stroke red with no ink, and a lower threshold removes more', () => {
    const kept = photo();
    inkFromPhoto(kept, 136, null);
    expect(pixel(kept, 3, 5)).toEqual([200, 20, 20, 255]);
    const lower = photo();
    inkFromPhoto(lower, 80, null);
    expect(pixel(lower, 3, 5)[3]).toBeLessThan(255);
    expect(pixel(lower, 3, 5)[3]).toBe(Math.round(((80 - (0.299 * 200 + 0.587 * 20 + 0.114 * 20)) / 20) * 255));
  });
});

describe('trimming', () => {
  function canvasWith(dot: number): Pixels {
    const data = new Uint8ClampedArray(20 * 20 * 4);
    for (let y = 5; y < 5 + dot; y += 1) for (let x = 6; x < 6 + dot; x += 1) data[(y * 20 + x) * 4 + 3] = 255;
    return { data, width: 20, height: 20 };
  }

  it.each([
    [0, null],
    [3, null],
    [4, { x: 6, y: 5, width: 4, height: 4 }],
  ])('finds the ink of a %i px dot', (dot, box) => {
    expect(inkBox(canvasWith(dot))).toEqual(box);
  });

  it('ignores pixels of opacity 12 or less', () => {
    const p = canvasWith(6);
    for (let i = 3; i < p.data.length; i += 4) if (p.data[i]) p.data[i] = 12;
    expect(inkBox(p)).toBeNull();
  });

  it('grows the box by 8 within the canvas and scales it to the limits', () => {
    const plan = trimPlan({ x: 4, y: 100, width: 1992, height: 52 }, { width: 2000, height: 252 }, { width: 1200, height: 600 });
    expect(plan.source).toEqual({ x: 0, y: 92, width: 2000, height: 68 });
    expect([plan.width, plan.height]).toEqual([1200, 41]);
    expect(trimPlan({ x: 10, y: 10, width: 4, height: 4 }, { width: 100, height: 100 }, { width: 600, height: 600 })).toMatchObject({ width: 20, height: 20 });
  });
});

describe('initials', () => {
  it.each([
    ['María José Pérez Gómez', 'MJP'],
    ['  ana   restrepo ', 'AR'],
    ['Ñandú', 'Ñ'],
    ['', ''],
  ])('of %j are %j', (name, initials) => {
    expect(initialsOf(name)).toBe(initials);
  });
});
