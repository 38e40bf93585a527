import { describe, expect, it } from 'vitest';
import {
  copyToAllPages,
  currentPage,
  duplicateMark,
  imageMarkSize,
  keepInside,
  moveMark,
  moveToPage,
  placeMark,
  placementsOf,
  resizeMark,
  resizedWidth,
  retext,
  textMarkSize,
  type SignMark,
} from './marks';

const PORTRAIT = { w: 595, h: 842 };
const LANDSCAPE = { w: 842, h: 595 };
const PAGES = [PORTRAIT, LANDSCAPE];
const mark = (fields: Partial<SignMark> = {}): SignMark => ({ id: 'm1', kind: 'signature', signatureId: 's1', page: 1, x: 0.2, y: 0.3, w: 0.2, h: 0.05, ...fields });
/** A measure where every character is half the font size wide. */
const halfEm = (text: string, size: number) => text.length * size * 0.5;

describe('mark sizes', () => {
  it.each([
    ['a wide signature', 'signature', 1200, 400, 170, 56.67],
    ['a square signature, capped at 70 high', 'signature', 400, 400, 70, 70],
    ['wide initials', 'initials', 600, 300, 60, 30],
    ['tall initials, capped at 50 high', 'initials', 200, 400, 25, 50],
  ] as const)('places %s at its size in points', (_name, kind, width, height, w, h) => {
    const size = imageMarkSize(kind, { width, height }, PORTRAIT);
    expect(size.w * PORTRAIT.w).toBeCloseTo(w, 1);
    expect(size.h * PORTRAIT.h).toBeCloseTo(h, 1);
  });

  it('keeps a signature within 0.9 of a small page', () => {
    const size = imageMarkSize('signature', { width: 1200, height: 400 }, { w: 100, h: 100 });
    expect(size.w).toBeCloseTo(0.9, 5);
    expect(size.h / size.w).toBeCloseTo(1 / 3, 5);
  });

  it('makes a text mark 18 pt high and as wide as its text, 30 pt at least', () => {
    expect(textMarkSize('Hola mundo', PORTRAIT, halfEm)).toEqual({ w: (10 * 18 * 0.78 * 0.5 * 1.06) / 595, h: 18 / 842 });
    expect(textMarkSize('a', PORTRAIT, halfEm).w * 595).toBe(30);
  });

  it('rescales only the width when a text mark gets a new text', () => {
    const m = mark({ kind: 'text', text: 'ab', h: 36 / 842, w: 0.1 });
    const changed = retext(m, 'abcdefghij', PORTRAIT, halfEm);
    const base = textMarkSize('abcdefghij', PORTRAIT, halfEm);
    expect(changed.h).toBe(m.h);
    expect(changed.w).toBeCloseTo(base.w * 2, 6);
  });
});

describe('placing and moving marks', () => {
  it('centres a new mark on the stage point, kept 0.1 to 0.9, then inside the page', () => {
    expect(placeMark({ id: 'a', kind: 'date', page: 1, w: 0.2, h: 0.1 }, { x: 0.5, y: 0.5 })).toMatchObject({ x: 0.4, y: 0.45 });
    expect(placeMark({ id: 'a', kind: 'date', page: 1, w: 0.4, h: 0.1 }, { x: 0.99, y: 0 })).toMatchObject({ x: 0.6, y: 0.05 });
    expect(placeMark({ id: 'a', kind: 'date', page: 1, w: 0.2, h: 0.2 }, null)).toMatchObject({ x: 0.4, y: 0.4 });
  });

  it('keeps a mark inside its page', () => {
    expect(keepInside(mark({ x: 0.95, y: -0.2, w: 0.2, h: 1.3 }))).toMatchObject({ x: 0.8, y: 0, w: 0.2, h: 1 });
  });

  it('duplicates below when there is room, above otherwise, outside any group', () => {
    const copy = duplicateMark(mark({ group: 'g' }));
    expect(copy.y).toBeCloseTo(0.37, 6);
    expect(copy.group).toBeUndefined();
    expect(copy.id).not.toBe('m1');
    expect(duplicateMark(mark({ y: 0.9 })).y).toBeCloseTo(0.83, 6);
    expect(duplicateMark(mark({ y: 0.02, h: 0.97 })).y).toBe(0);
  });

  it('copies to every other page at the same size in points, once per group, and the copies move and resize together', () => {
    const { marks, copies } = copyToAllPages([mark()], 'm1', PAGES);
    expect(copies).toBe(1);
    const [source, copy] = marks;
    expect(copy).toMatchObject({ page: 2, x: 0.2, y: 0.3, group: source.group });
    expect(copy.w * LANDSCAPE.w).toBeCloseTo(source.w * PORTRAIT.w, 6);
    expect(copy.h * LANDSCAPE.h).toBeCloseTo(source.h * PORTRAIT.h, 6);
    expect(copyToAllPages(marks, 'm1', PAGES).copies).toBe(0);

    const moved = moveMark(marks, 'm1', 0.3, 0.4);
    expect(moved[1].x).toBeCloseTo(0.3, 6);
    expect(moved[1].y).toBeCloseTo(0.4, 6);
    const resized = resizeMark(moved, copy.id, copy.w * 2, copy.h * 2);
    expect(resized[0].w).toBeCloseTo(source.w * 2, 6);
  });

  it('takes a mark dragged to another page out of its group, at its size in points', () => {
    const moved = moveToPage(mark({ group: 'g' }), 2, { x: 0.5, y: 0.95 }, PAGES);
    expect(moved.group).toBeUndefined();
    expect(moved.page).toBe(2);
    expect(moved.w * LANDSCAPE.w).toBeCloseTo(0.2 * PORTRAIT.w, 6);
    expect(moved.y + moved.h).toBeCloseTo(1, 6);
  });

  it('resizes to 18 px at least and within the room to the right and bottom edges', () => {
    expect(resizedWidth(100, -500, 0.5, 300, 300)).toBe(18);
    expect(resizedWidth(100, 500, 0.5, 300, 1000)).toBe(300);
    expect(resizedWidth(100, 500, 0.5, 1000, 100)).toBe(200);
  });

  it('clamps placements to the page with sizes of 0.004 at least', () => {
    const placements = placementsOf([mark({ x: -0.1, y: 1.2, w: 0.001, h: 0 }), mark({ id: 't', kind: 'date', text: undefined })]);
    expect(placements[0]).toEqual({ page: 1, x: 0, y: 1, w: 0.004, h: 0, type: 'signature', signatureId: 's1' });
    expect(placements[1]).toMatchObject({ type: 'text', text: '' });
    expect(placementsOf([mark({ x: 0.5, w: 0.001, h: 0.001 })])[0]).toMatchObject({ w: 0.004, h: 0.004 });
  });

  it('finds the current page nearest the centre line', () => {
    const boxes = [{ top: 0, bottom: 100 }, { top: 112, bottom: 212 }, { top: 224, bottom: 324 }];
    expect([currentPage(boxes, 50), currentPage(boxes, 107), currentPage(boxes, 105), currentPage(boxes, 900)]).toEqual([1, 2, 1, 3]);
  });
});
