import { describe, expect, it } from 'vitest';
import { counterText, highlightQuery, highlightRanges, snippetPieces } from './chatSearchRules';

describe('snippetPieces', () => {
  it.each([
    ['precio final', [[0, 6]], [['precio', true], [' final', false]]],
    ['a precio b precio', [[11, 6], [2, 6]], [['a ', false], ['precio', true], [' b ', false], ['precio', true]]],
    ['abcdef', [[0, 4], [2, 3]], [['abcd', true], ['ef', false]]],
    ['abc', [[1, 5]], [['abc', false]]],
    ['', [], []],
  ] as [string, [number, number][], [string, boolean][]][])('%j with %j', (snippet, matches, expected) => {
    expect(snippetPieces(snippet, matches).map((p) => [p.text, p.hit])).toEqual(expected);
  });
});

describe('counterText', () => {
  const base = { query: 'precio', loading: false, count: 0, hasMore: false, index: 0, error: null };
  it.each([
    [{ query: 'a' }, { key: 'csearch.min' }],
    [{ query: '' }, { text: '' }],
    [{ loading: true }, { key: 'csearch.loading' }],
    [{ count: 30, hasMore: true, index: 2 }, { key: 'csearch.of', vars: { i: 3, n: '30+' } }],
    [{ count: 30, loading: true, index: 0 }, { key: 'csearch.of', vars: { i: 1, n: '30' } }],
    [{ error: 'Estamos actualizando' }, { text: 'Estamos actualizando' }],
    [{}, { key: 'csearch.none' }],
  ])('%j', (change, expected) => {
    expect(counterText({ ...base, ...change })).toEqual(expected);
  });
});

describe('highlightQuery', () => {
  it.each([
    ['from:Ana precio', 'precio'],
    ['FROM:"Ana Restrepo" la canción', 'la canción'],
    ['from:Ana', ''],
    ['p', ''],
  ])('%j → %j', (query, expected) => expect(highlightQuery(query)).toBe(expected));
});

describe('highlightRanges', () => {
  it('finds folded matches in every text node of the rows’ bodies, the current message apart', () => {
    document.body.innerHTML = `
      <div class="list">
        <div data-mid="m1"><div class="msg-meta">canción</div><div class="msg-body">La <b>CANCIÓN</b> y la cancion</div></div>
        <div data-mid="m2"><div class="msg-body">otra canción</div></div>
      </div>`;
    const { all, current } = highlightRanges(document.body, 'cancion', 'm2');
    expect(all.map((r) => [r.startContainer.textContent, r.startOffset, r.endOffset])).toEqual([['CANCIÓN', 0, 7], [' y la cancion', 6, 13]]);
    expect(current.map((r) => r.toString())).toEqual(['canción']);
    expect(highlightRanges(document.body, '', null)).toEqual({ all: [], current: [] });
  });
});
