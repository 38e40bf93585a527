import { describe, expect, it } from 'vitest';
import { computeCustomCells, columnTracks } from './customCells';
import { mailPaneKey, paneSlots, parsePaneKey, splitTasksPane, waPaneKey } from './paneKeys';

describe('parsePaneKey', () => {
  it.each([
    ['tasks:', { kind: 'tasks' }],
    ['calls:', { kind: 'calls' }],
    ['mail:google:m1', { kind: 'mail', provider: 'google', id: 'm1' }],
    ['mail:microsoft:a:b', { kind: 'mail', provider: 'microsoft', id: 'a:b' }],
    ['mail:yahoo:m1', { kind: 'chat', id: 'mail:yahoo:m1' }],
    ['mail:google:', { kind: 'chat', id: 'mail:google:' }],
    ['wa:acc:123@s.whatsapp.net', { kind: 'wa', accountId: 'acc', jid: '123@s.whatsapp.net' }],
    ['wa::123', { kind: 'chat', id: 'wa::123' }],
    ['wa:acc:', { kind: 'chat', id: 'wa:acc:' }],
    ['tasks', { kind: 'chat', id: 'tasks' }],
    ['c-42', { kind: 'chat', id: 'c-42' }],
  ])('%s', (key, parsed) => {
    expect(parsePaneKey(key)).toEqual(parsed);
  });

  it('builders give keys that parse back', () => {
    expect(parsePaneKey(mailPaneKey('google', 'x:y'))).toEqual({ kind: 'mail', provider: 'google', id: 'x:y' });
    expect(parsePaneKey(waPaneKey('a', 'j'))).toEqual({ kind: 'wa', accountId: 'a', jid: 'j' });
  });

  it('splits off the tasks pane and pads slots', () => {
    expect(splitTasksPane(['a', 'tasks:'])).toEqual({ main: ['a'], tasks: true });
    expect(paneSlots(['a', 'b', 'tasks:'], 4)).toEqual(['a', 'b', null, null]);
  });
});

describe('custom cells', () => {
  it('compacts stored columns 1 and 5 to 1 and 2', () => {
    const { cells, columns } = computeCustomCells(['a', 'b'], new Set(), new Set(), { a: { column: 1, row: 1 }, b: { column: 5, row: 1 } });
    expect(columns).toBe(2);
    expect([cells.a!.column, cells.b!.column]).toEqual([1, 2]);
  });

  it('gives a wide tall pane a 2 by 2 block and places the rest after it', () => {
    const { cells, columns } = computeCustomCells(['a', 'b', 'c'], new Set(['a']), new Set(['a']), {});
    expect(cells.a).toEqual({ column: 1, row: 1, colSpan: 2, rowSpan: 2 });
    expect(cells.b).toEqual({ column: 3, row: 1, colSpan: 1, rowSpan: 1 });
    expect(cells.c).toEqual({ column: 3, row: 2, colSpan: 1, rowSpan: 1 });
    expect(columns).toBe(3);
  });

  it('drops a stored position that collides and places the pane in the first free spot', () => {
    const { cells } = computeCustomCells(['a', 'b'], new Set(['a']), new Set(), { a: { column: 1, row: 2 }, b: { column: 1, row: 1 } });
    expect(cells.a).toMatchObject({ column: 1, row: 1, rowSpan: 2 });
    expect(cells.b).toMatchObject({ column: 2, row: 1 });
  });

  it('keeps every pane at least 240 px wide, so many columns scroll', () => {
    const { cells, columns } = computeCustomCells(['a', 'b', 'c', 'd', 'e', 'f'], new Set(['a', 'b', 'c', 'd', 'e', 'f']), new Set(), {});
    const tracks = columnTracks(columns, [], Object.values(cells));
    expect(tracks).toHaveLength(6);
    for (const track of tracks) expect(track.min).toBeCloseTo(240);
    const wide = columnTracks(2, [0.8, 0.2], [{ column: 1, row: 1, colSpan: 2, rowSpan: 2 }]);
    expect(wide[0]!.min + wide[1]!.min + 6).toBeGreaterThanOrEqual(240);
  });
});
