import { describe, expect, it } from 'vitest';
import { fitMemeText, memeCanvasSize, memeFileName, wrapMemeLines, type Measure } from './memeRules';

// Every character half the font size wide.
const measure: Measure = (text, size) => text.length * size * 0.5;

describe('memeFileName', () => {
  it.each([
    ['¡Hola!', 'meme-hola.jpg'],
    ['¿¡…!?', 'meme-tolmur.jpg'],
    ['Gato   serio 2', 'meme-gato-serio-2.jpg'],
    ['Árbol de Navidad', 'meme-rbol-de-navidad.jpg'],
    // The cut comes after the edges are trimmed, so it may end on "-".
    ['x'.repeat(39) + ' yz', `meme-${'x'.repeat(39)}-.jpg`],
    ['a'.repeat(50), `meme-${'a'.repeat(40)}.jpg`],
  ])('%j is saved as %s', (title, name) => {
    expect(memeFileName(title)).toBe(name);
  });
});

describe('memeCanvasSize', () => {
  it.each([
    [1000, 600, { width: 800, height: 480 }],
    [400, 500, { width: 400, height: 500 }],
    [1601, 999, { width: 800, height: 499 }],
    [undefined, undefined, { width: 800, height: 800 }],
    [0, 300, { width: 800, height: 800 }],
  ])('%s x %s draws on %j', (width, height, size) => {
    expect(memeCanvasSize(width, height)).toEqual(size);
  });
});

describe('wrapMemeLines', () => {
  it('upper-cases, packs words greedily, starts a line at each break and drops empty parts', () => {
    // At 10 px a line holds 20 characters of 5 px within 100 px.
    expect(wrapMemeLines('uno dos tres cuatro cinco\n\nseis', 10, 100, measure)).toEqual(['UNO DOS TRES CUATRO', 'CINCO', 'SEIS']);
  });

  it('keeps a word longer than the line on a line of its own', () => {
    expect(wrapMemeLines('a supercalifragilisticoespialidoso b', 10, 100, measure)).toEqual(['A', 'SUPERCALIFRAGILISTICOESPIALIDOSO', 'B']);
  });
});

describe('fitMemeText', () => {
  it.each([
    // 800 x 480: start round(max(14, min(88.9, 80))) = 80; "HOLA" fits at once.
    ['a short text keeps the start size', 'hola', 1, 80, 1],
    ['the scale multiplies the start size', 'hola', 1.6, 128, 1],
    ['the scale is held within 0.6 and 1.6', 'hola', 3, 128, 1],
    // Three words of 14 a line each: 3 lines x size x 1.1 must stay within 216 px, first met at 64.
    ['a longer text steps down by 2', 'x'.repeat(14) + ' ' + 'y'.repeat(14) + ' ' + 'z'.repeat(14), 1, 64, 3],
  ])('%s', (_, text, scale, size, lines) => {
    const fitted = fitMemeText(text, 800, 480, scale, measure);
    expect([fitted.size, fitted.lines.length]).toEqual([size, lines]);
  });

  it('shrinks a long text to 12 px, where it may take more than three lines', () => {
    const long = Array.from({ length: 40 }, () => 'palabras').join(' ');
    const fitted = fitMemeText(long, 400, 300, 1, measure);
    expect(fitted.size).toBe(12);
    expect(fitted.lines.length).toBeGreaterThan(3);
    expect(fitted.lines).toEqual(wrapMemeLines(long, 12, 368, measure));
  });
});
