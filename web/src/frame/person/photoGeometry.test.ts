import { describe, expect, it } from 'vitest';
import { baseScale, clampOffset, clampZoom, drawRect, pictureSize } from './photoGeometry';

describe('photo geometry', () => {
  it('fills the stage with the shorter side of a wide picture, which pans only sideways', () => {
    expect(baseScale(1000, 500)).toBeCloseTo(0.56);
    expect(pictureSize(1000, 500, 1)).toEqual({ width: 560, height: 280 });
    expect(clampOffset({ x: 500, y: 90 }, 1000, 500, 1)).toEqual({ x: 140, y: 0 });
    expect(clampOffset({ x: -500, y: -90 }, 1000, 500, 1)).toEqual({ x: -140, y: 0 });
    expect(clampOffset({ x: 60, y: 0 }, 1000, 500, 1)).toEqual({ x: 60, y: 0 });
  });

  it.each([
    // width, height, zoom, asked offset, held offset
    [500, 1000, 1, { x: 30, y: -400 }, { x: 0, y: -140 }],
    [300, 300, 1, { x: 10, y: 10 }, { x: 0, y: 0 }],
    [300, 300, 2, { x: 500, y: -500 }, { x: 140, y: -140 }],
    [1000, 500, 4, { x: -2000, y: 2000 }, { x: -980, y: 420 }],
  ])('%ix%i at zoom %f keeps the stage covered', (width, height, zoom, asked, held) => {
    expect(clampOffset(asked, width, height, zoom)).toEqual(held);
  });

  it('keeps the zoom between 1 and 4', () => {
    expect([clampZoom(0.2), clampZoom(2.5), clampZoom(9)]).toEqual([1, 2.5, 4]);
  });

  it('draws the stage scaled to a canvas of any side, offset included', () => {
    expect(drawRect(280, 1000, 500, 1, { x: 0, y: 0 })).toEqual({ x: -140, y: 0, width: 560, height: 280 });
    expect(drawRect(280, 1000, 500, 1, { x: 140, y: 0 })).toEqual({ x: 0, y: 0, width: 560, height: 280 });
    const output = drawRect(512, 1000, 500, 1, { x: -140, y: 0 });
    expect(output.x).toBeCloseTo(-512);
    expect(output.y).toBeCloseTo(0);
    expect(output.width).toBeCloseTo(1024);
    expect(output.height).toBeCloseTo(512);
    const preview = drawRect(72, 400, 400, 2, { x: 70, y: -70 });
    expect([preview.x, preview.y, preview.width, preview.height].map((v) => Number(v.toFixed(6)))).toEqual([-18, -54, 144, 144]);
  });
});
