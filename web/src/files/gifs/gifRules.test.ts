import { describe, expect, it } from 'vitest';
import { gifCommand } from './gifCommand';
import { gridKeyNavigation, masonryLayout, type Tile } from './gifRules';

describe('gifCommand', () => {
  it.each([
    ['/gif', ''],
    ['  /GIF  ', ''],
    ['/GIFS   hola    mundo ', 'hola mundo'],
    ['/gifs\thola\nmundo', 'hola mundo'],
    ['/gif ' + 'a'.repeat(150), 'a'.repeat(100)],
    ['/gif ' + 'a'.repeat(99) + '😀', 'a'.repeat(99)],
    ['/gifx', null],
    ['/gifs-hola', null],
    ['hola /gif', null],
    ['gif hola', null],
  ])('%j gives %j', (text, query) => {
    expect(gifCommand(text)).toBe(query);
  });
});

describe('masonryLayout', () => {
  it.each([
    [340, 2, 167],
    [359, 2, 176.5],
    [360, 3, 116],
  ])('a %d px grid has %d columns of %d px', (width, columns, columnWidth) => {
    const layout = masonryLayout([], width);
    expect([layout.columns, layout.columnWidth]).toEqual([columns, columnWidth]);
    expect(layout.height).toBe(0);
  });

  it.each([
    ['a 10:1 GIF', { width: 1000, height: 100 }, 40],
    ['a square one', { width: 200, height: 200 }, 167],
    ['a 1:10 one', { width: 100, height: 1000 }, 2.2 * 167],
    ['one of unknown size', {}, 167],
  ])('in a 340 px grid %s gets its tile height', (_, item, height) => {
    expect(masonryLayout([item], 340).tiles[0].height).toBeCloseTo(height, 6);
  });

  it('puts each tile into the lowest column, the leftmost unless another is lower by more than half a pixel', () => {
    // Columns of 167 px: heights 167 and 84, then 100.4 rounds to 100.
    const layout = masonryLayout([{ width: 1, height: 1 }, { width: 2, height: 1 }, { width: 167, height: 100.4 }, { width: 1, height: 1 }], 340);
    expect(layout.tiles.map((t) => [t.column, t.top])).toEqual([[0, 0], [1, 0], [1, 90], [0, 173]]);
    expect(layout.tiles[1].left).toBe(173);
    expect(layout.height).toBe(173 + 167);
    // 173 and 173.4: within half a pixel, the left column takes the next tile.
    const near = masonryLayout([{ width: 1000, height: 1000 }, { width: 1000, height: 1002.4 }, { width: 1, height: 1 }], 340);
    expect(near.tiles[2].column).toBe(0);
  });
});

describe('gridKeyNavigation', () => {
  // Two columns: 0 (0-100), 2 (106-156) on the left; 1 (0-40), 3 (46-146), 4 (152-192) on the right.
  const at = (column: number, top: number, height: number): Tile => ({ column, top, height, left: column * 100, width: 94 });
  const tiles = [at(0, 0, 100), at(1, 0, 40), at(0, 106, 50), at(1, 46, 100), at(1, 152, 40)];

  it.each([
    [0, 'ArrowDown', 2],
    [2, 'ArrowDown', 2],
    [3, 'ArrowUp', 1],
    [1, 'ArrowUp', 'search'],
    [0, 'ArrowUp', 'search'],
    [0, 'ArrowRight', 1],
    [2, 'ArrowRight', 3],
    [4, 'ArrowLeft', 2],
    [1, 'ArrowLeft', 0],
    [0, 'ArrowLeft', 0],
    [3, 'ArrowRight', 3],
    [3, 'Home', 0],
    [0, 'End', 4],
    [0, 'a', null],
  ] as const)('from %d, %s goes to %j', (from, key, to) => {
    expect(gridKeyNavigation(tiles, from, key)).toBe(to);
  });

  it('takes the first of two tiles equally near', () => {
    // Left column centre 50; right tiles centred at 30 and 70.
    const even = [at(0, 0, 100), at(1, 10, 40), at(1, 50, 40)];
    expect(gridKeyNavigation(even, 0, 'ArrowRight')).toBe(1);
  });
});
