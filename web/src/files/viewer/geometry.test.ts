import { describe, expect, it } from 'vitest';
import { FITTED, clampPan, fitScale, scaleOf, wheelFactor, wheelPixels, zoomAt } from './geometry';

const stage = { width: 1000, height: 800 };

describe('viewer geometry', () => {
  it.each([
    [{ width: 400, height: 300 }, 1],
    [{ width: 6000, height: 4000 }, 1 / 6],
    [{ width: 1000, height: 1600 }, 0.5],
    [{ width: 0, height: 0 }, 1],
  ])('fits %j at %d, never enlarging', (natural, fit) => {
    expect(fitScale(natural, stage)).toBeCloseTo(fit);
  });

  it('keeps the picture point under the pointer while zooming', () => {
    const natural = { width: 6000, height: 4000 };
    const at = { x: 200, y: -100 };
    const first = zoomAt(FITTED, 1, at, natural, stage);
    const second = zoomAt(first, 2, at, natural, stage);
    // The picture point under `at`, in natural pixels from its centre, is the same at both scales.
    const under = (v: typeof first) => ({ x: (at.x - v.pan.x) / scaleOf(v, 1 / 6), y: (at.y - v.pan.y) / scaleOf(v, 1 / 6) });
    expect(under(second).x).toBeCloseTo(under(first).x);
    expect(under(second).y).toBeCloseTo(under(first).y);
  });

  it.each([
    ['above 8', 20, 8],
    ['below 10 % when the fit is higher', 0.01, 0.1],
  ])('clamps a zoom %s', (_name, value, scale) => {
    expect(zoomAt(FITTED, value, { x: 0, y: 0 }, { width: 2000, height: 1000 }, stage).zoom).toBe(scale);
  });

  it('lets the lowest zoom be the fit when that is below 10 %', () => {
    const natural = { width: 20_000, height: 10_000 };
    expect(zoomAt(FITTED, 0.001, { x: 0, y: 0 }, natural, stage).zoom).toBeCloseTo(0.05);
  });

  it('stops the pan at the edges and holds a smaller picture in the middle', () => {
    expect(clampPan({ x: 5000, y: -5000 }, { width: 2000, height: 1000 }, 1, stage)).toEqual({ x: 500, y: -100 });
    expect(clampPan({ x: 30, y: 30 }, { width: 400, height: 300 }, 1, stage)).toEqual({ x: 0, y: 0 });
  });

  it.each([
    [0, 3, 3],
    [1, 3, 48],
    [2, 1, 800],
  ])('reads a wheel delta of mode %i as pixels', (mode, delta, pixels) => {
    expect(wheelPixels(delta, mode, 800)).toBe(pixels);
  });

  it('limits one wheel step to a factor of e^±0.5', () => {
    expect(wheelFactor(800)).toBeCloseTo(Math.exp(-0.5));
    expect(wheelFactor(-100)).toBeCloseTo(Math.exp(0.5));
    expect(wheelFactor(0)).toBe(1);
  });
});
