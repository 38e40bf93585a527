import { describe, expect, it } from 'vitest';
import { MAX_CANVAS_PIXELS, renderScale } from './pdfDocument';

const A4 = { w: 595, h: 842 };

describe('page render scale', () => {
  it.each([
    ['the CSS width at a pixel ratio of 1', 595, 1, 1],
    ['twice for a ratio of 2', 595, 2, 2],
    ['a ratio above 3 counted as 3', 300, 4, (300 / 595) * 3],
  ])('is %s', (_name, width, ratio, scale) => {
    expect(renderScale(width, A4, ratio)).toBeCloseTo(scale, 6);
  });

  it('keeps the canvas within 12 million pixels', () => {
    const scale = renderScale(3000, A4, 3);
    expect(A4.w * scale * A4.h * scale).toBeCloseTo(MAX_CANVAS_PIXELS, -2);
    expect(scale).toBeLessThan((3000 / 595) * 3);
  });
});
