import { beforeEach, describe, expect, it } from 'vitest';
import { loadPaneGrid } from './paneGridStore';
import { loadPaneTints, paneTintsNow, prunePaneTints, setAutoTints, setPaneTint } from './paneTints';

/** A page load with these raw storage values (strings are stored as they stand). */
function load(stored: Record<string, unknown> = {}): void {
  localStorage.clear();
  for (const [key, value] of Object.entries(stored)) localStorage.setItem(key, typeof value === 'string' ? value : JSON.stringify(value));
  loadPaneGrid();
  loadPaneTints();
}

const stored = (key: string) => JSON.parse(localStorage.getItem(key) ?? 'null') as unknown;

beforeEach(() => load());

describe('automatic colours', () => {
  it.each([
    { case: 'a pass hands out the palette from the front, counting its own assignments', open: [], assigned: {}, choices: {}, shown: ['a', 'b', 'c'], want: { a: 'sage', b: 'sky', c: 'lilac' } },
    { case: 'the least used colour wins, the earliest on a tie', open: ['a', 'c'], assigned: { a: 'sage', c: 'lilac' }, choices: {}, shown: ['a', 'c', 'd'], want: { a: 'sage', c: 'lilac', d: 'sky' } },
    { case: 'a chosen colour counts as used', open: ['a'], assigned: {}, choices: { a: 'sage' }, shown: ['a', 'b'], want: { a: 'sage', b: 'sky' } },
    { case: 'every colour used once starts again at the front', open: ['1', '2', '3', '4', '5', '6'], assigned: { 1: 'sage', 2: 'sky', 3: 'lilac', 4: 'peach', 5: 'sand', 6: 'rose' }, choices: {}, shown: ['7'], want: { 1: 'sage', 2: 'sky', 3: 'lilac', 4: 'peach', 5: 'sand', 6: 'rose', 7: 'sage' } },
    { case: 'an open pane that is not shown keeps its colour and counts', open: ['a', 'b'], assigned: { b: 'sage' }, choices: {}, shown: ['a'], want: { a: 'sky', b: 'sage' } },
  ])('$case', ({ open, assigned, choices, shown, want }) => {
    load({ 'tolmur:split': open, 'tolmur:pane-tints-assigned': assigned, 'tolmur:pane-tints': choices });
    prunePaneTints(shown);
    expect(paneTintsNow()).toEqual(want);
  });

  it('forgets the colours of panes that are gone, so a reopened pane gets a fresh one', () => {
    prunePaneTints(['a', 'b', 'c']);
    setPaneTint('c', 'rose');
    prunePaneTints(['a', 'c']);
    expect(stored('tolmur:pane-tints-assigned')).toEqual({ a: 'sage', c: 'lilac' });
    prunePaneTints(['a']);
    expect(stored('tolmur:pane-tints')).toEqual({});
    prunePaneTints(['a', 'c', 'b']);
    expect(paneTintsNow()).toEqual({ a: 'sage', c: 'sky', b: 'lilac' });
  });

  it('writes nothing when a pass changes nothing', () => {
    prunePaneTints([]);
    expect(localStorage.getItem('tolmur:pane-tints-assigned')).toBeNull();
    prunePaneTints(['a']);
    localStorage.removeItem('tolmur:pane-tints-assigned');
    prunePaneTints(['a']);
    expect(localStorage.getItem('tolmur:pane-tints-assigned')).toBeNull();
  });

  it('keeps assigning while automatic colours are off, and shows the assignments when they come back', () => {
    setAutoTints(false);
    prunePaneTints(['a', 'b']);
    expect(paneTintsNow()).toEqual({});
    expect(stored('tolmur:pane-tints-assigned')).toEqual({ a: 'sage', b: 'sky' });
    setAutoTints(true);
    expect(stored('tolmur:pane-tints-auto')).toBe(true);
    expect(paneTintsNow()).toEqual({ a: 'sage', b: 'sky' });
  });
});

describe('the tints panes show', () => {
  it.each([
    { case: 'a choice beats the assignment', stored: { 'tolmur:pane-tints': { a: 'rose' }, 'tolmur:pane-tints-assigned': { a: 'sage' } }, want: { a: 'rose' } },
    { case: '"none" beats the assignment with automatic colours on', stored: { 'tolmur:pane-tints': { a: 'none' }, 'tolmur:pane-tints-assigned': { a: 'sage' } }, want: {} },
    { case: '"none" shows nothing with automatic colours off', stored: { 'tolmur:pane-tints': { a: 'none' }, 'tolmur:pane-tints-auto': false }, want: {} },
    { case: 'automatic colours off hide assignments but not choices', stored: { 'tolmur:pane-tints': { b: 'sky' }, 'tolmur:pane-tints-assigned': { a: 'sage' }, 'tolmur:pane-tints-auto': false }, want: { b: 'sky' } },
    { case: 'anything but false keeps automatic colours on', stored: { 'tolmur:pane-tints-assigned': { a: 'sage' }, 'tolmur:pane-tints-auto': 0 }, want: { a: 'sage' } },
    { case: 'an unknown stored colour shows nothing', stored: { 'tolmur:pane-tints': { a: 'teal' }, 'tolmur:pane-tints-assigned': { a: 'sage', b: 'teal' } }, want: {} },
    { case: 'unparsable storage reads as the defaults', stored: { 'tolmur:pane-tints': '{oops', 'tolmur:pane-tints-assigned': { a: 'sage' }, 'tolmur:pane-tints-auto': 'no' }, want: { a: 'sage' } },
    { case: 'a list where an object belongs reads as empty', stored: { 'tolmur:pane-tints': ['rose'], 'tolmur:pane-tints-assigned': ['sage'] }, want: {} },
    { case: 'values that are not text are dropped', stored: { 'tolmur:pane-tints-assigned': { a: 3, b: 'sky' } }, want: { b: 'sky' } },
    { case: 'any pane key is a plain entry', stored: { 'tolmur:pane-tints': '{"__proto__":"rose"}' }, want: { ['__proto__']: 'rose' } },
  ])('$case', ({ stored: values, want }) => {
    load(values);
    expect({ ...paneTintsNow() }).toEqual(want);
  });

  it('a removed choice gives the pane back its automatic colour, and choices are stored at once', () => {
    prunePaneTints(['a']);
    setPaneTint('a', 'none');
    expect(stored('tolmur:pane-tints')).toEqual({ a: 'none' });
    expect(paneTintsNow()).toEqual({});
    setPaneTint('a', null);
    expect(stored('tolmur:pane-tints')).toEqual({});
    expect(paneTintsNow()).toEqual({ a: 'sage' });
  });
});
