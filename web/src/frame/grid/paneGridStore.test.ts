import { beforeEach, describe, expect, it, vi } from 'vitest';
import {
  closePane,
  closePanes,
  focusPane,
  followConversation,
  applyMeasuredLayout,
  isPaneVisible,
  knownPaneKeys,
  loadPaneGrid,
  movePaneTo,
  openPane,
  paneGridState,
  placePaneInSlot,
  setLayoutKind,
  setPaneMeta,
  setPaneSpan,
  setSplitSize,
  splitSize,
  subscribePaneGrid,
  swapPaneOrder,
  togglePaneExpand,
  togglePanePin,
} from './paneGridStore';

const eight = ['a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'];

function start(stored: Record<string, unknown> = {}, path = '/'): void {
  localStorage.clear();
  for (const [key, value] of Object.entries(stored)) localStorage.setItem(key, typeof value === 'string' ? value : JSON.stringify(value));
  history.replaceState(null, '', path);
  loadPaneGrid();
}

const open = () => paneGridState().open;
const stored = (key: string) => JSON.parse(localStorage.getItem(key) ?? 'null') as unknown;

beforeEach(() => start());

describe('reading storage', () => {
  it.each([
    ['twelve strings keep the first nine', Array.from({ length: 12 }, (_, i) => `k${i}`), 9],
    ['a non-list reads as empty', { a: 1 }, 0],
    ['unparsable text reads as empty', '{not json', 0],
    ['non-strings are dropped', ['a', 3, null, 'b'], 2],
  ])('%s', (_, value, length) => {
    start({ 'tolmur:split': value });
    expect(open()).toHaveLength(length);
  });

  it('reads the layout only when its version is 1 and gives tall its default', () => {
    start({ 'tolmur:grid-layout-v1': { version: 2, kind: 'tall-left' } });
    expect(paneGridState().layout).toMatchObject({ kind: 'classic', tall: ['tasks:'], order: [], wide: [] });
    start({
      'tolmur:split': ['a', 'b'],
      'tolmur:grid-layout-v1': { version: 1, kind: 'custom', positions: { a: { column: 2, row: 1 }, b: { column: 1.5, row: 1 }, z: { column: 1, row: 1 } }, columns: [0.5, 2, 'x', 0.5] },
    });
    expect(paneGridState().layout).toMatchObject({ kind: 'custom', positions: { a: { column: 2, row: 1 } }, columns: [0.5, 0.5] });
  });

  it('reads split ratios only when both are positive numbers', () => {
    start({ 'tolmur:split-size': { col: 0.3, row: 0.7 } });
    expect(splitSize()).toEqual({ col: 0.3, row: 0.7 });
    start({ 'tolmur:split-size': { col: 0.3 } });
    expect(splitSize()).toEqual({ col: 0.5, row: 0.5 });
  });

  it('takes the expanded pane from the address', () => {
    start({}, '/cuadricula?pane=b');
    expect(paneGridState().expanded).toBe('b');
  });
});

describe('openPane', () => {
  it('opens the current conversation and the key together when the grid is empty', () => {
    history.replaceState(null, '', '/c/a');
    expect(openPane('b', 'a')).toBe('opened');
    expect(open()).toEqual(['a', 'b']);
    expect(location.pathname).toBe('/c/a');
    expect(stored('tolmur:split')).toEqual(['a', 'b']);
  });

  it('opens a conversation alone and goes to its page without a current conversation', () => {
    expect(openPane('x', null)).toBe('opened');
    expect(open()).toEqual(['x']);
    expect(location.pathname).toBe('/c/x');
  });

  it('focuses a pane that is already open', () => {
    start({ 'tolmur:split': ['a', 'b'] });
    expect(openPane('a', null)).toBe('focused');
    expect(paneGridState().active).toBe('a');
    expect(open()).toEqual(['a', 'b']);
  });

  it.each([
    ['every pane pinned', eight, null, 'blocked', eight],
    ['preferred pane pinned while others are free', ['d'], 'd', 'blocked', eight],
    ['no preferred key replaces the last unpinned', ['h'], null, 'opened', ['a', 'b', 'c', 'd', 'e', 'f', 'x', 'h']],
    ['a free preferred key is replaced', [], 'c', 'opened', ['a', 'b', 'x', 'd', 'e', 'f', 'g', 'h']],
  ])('with eight main panes, %s', (_, pinned, preferred, result, after) => {
    start({ 'tolmur:split': eight, 'tolmur:split-pinned': pinned });
    expect(openPane('x', 'a', preferred as string | null)).toBe(result);
    expect(open()).toEqual(after);
  });

  it('adds the tasks pane beyond eight main panes and keeps it last', () => {
    start({ 'tolmur:split': eight });
    expect(openPane('tasks:', 'a')).toBe('opened');
    expect(open()).toEqual([...eight, 'tasks:']);
    openPane('wachats:', 'a');
    expect(open().at(-1)).toBe('tasks:');
  });

  it('switches a classic layout to custom at the fifth main pane, every pane full height', () => {
    start({ 'tolmur:split': ['a', 'b', 'c', 'd'] });
    openPane('e', 'a');
    expect(paneGridState().layout.kind).toBe('custom');
    expect(paneGridState().layout.tall).toEqual(['a', 'b', 'c', 'd', 'e', 'tasks:']);
    expect(stored('tolmur:grid-layout-v1')).toMatchObject({ version: 1, kind: 'custom' });
    expect(Object.keys(stored('tolmur:grid-layout-v1') as object)).toEqual(['version', 'kind', 'order', 'tall', 'wide', 'positions', 'columns']);
  });
});

describe('followConversation', () => {
  it('puts the shown conversation in the follow pane\'s place', () => {
    start({ 'tolmur:split': ['a', 'b', 'c'] });
    followConversation('b');
    followConversation('x');
    expect(open()).toEqual(['a', 'x', 'c']);
    expect(paneGridState().active).toBe('x');
  });

  it('inserts at the front when the follow pane is pinned and room remains', () => {
    start({ 'tolmur:split': ['a', 'b'], 'tolmur:split-pinned': ['b'] });
    followConversation('b');
    followConversation('x');
    expect(open()).toEqual(['x', 'a', 'b']);
  });

  it('leaves eight pinned panes as they are and only makes the conversation active', () => {
    start({ 'tolmur:split': eight, 'tolmur:split-pinned': eight });
    followConversation('x');
    expect(open()).toEqual(eight);
    expect(stored('tolmur:split')).toEqual(eight);
    expect(paneGridState().active).toBe('x');
  });

  it('leaves an empty grid empty', () => {
    followConversation('x');
    expect(open()).toEqual([]);
  });
});

describe('closing', () => {
  it.each([
    ['an unpinned conversation empties the grid', [], ['a', 'b'], []],
    ['a pinned conversation stays as a one-pane grid', ['a'], ['a', 'b'], ['a']],
    ['a mail pane stays as a one-pane grid', [], ['mail:google:m', 'b'], ['mail:google:m']],
    ['three panes leave two', [], ['a', 'b', 'c'], ['a', 'c']],
  ])('closing one of two: %s', (_, pinned, before, after) => {
    start({ 'tolmur:split': before, 'tolmur:split-pinned': pinned });
    closePane('b', null);
    expect(open()).toEqual(after);
  });

  it('activates the pane before the closed active one, moving the conversation page', () => {
    start({ 'tolmur:split': ['a', 'b', 'c'] }, '/c/b');
    closePane('b', 'b');
    expect(paneGridState().active).toBe('a');
    expect(location.pathname).toBe('/c/a');
  });

  it('closePanes drops keys everywhere, even down to a single conversation', () => {
    start(
      {
        'tolmur:split': ['a', 'wa:x:1', 'b'],
        'tolmur:split-pinned': ['wa:x:1', 'b'],
        'tolmur:split-meta': { 'wa:x:1': { title: 'Ana' } },
        'tolmur:grid-layout-v1': { version: 1, kind: 'classic', order: ['wa:x:1', 'a'], tall: ['wa:x:1'] },
      },
      '/cuadricula?pane=wa:x:1',
    );
    closePanes(['wa:x:1', 'b']);
    expect(open()).toEqual(['a']);
    expect(paneGridState().expanded).toBeNull();
    expect(location.search).toBe('');
    expect(stored('tolmur:split-pinned')).toEqual([]);
    expect(stored('tolmur:split-meta')).toEqual({});
    expect(paneGridState().layout).toMatchObject({ order: ['a'], tall: [] });
  });

  it('closePanes of nothing does not notify', () => {
    const listener = vi.fn();
    const stop = subscribePaneGrid(listener);
    closePanes([]);
    stop();
    expect(listener).not.toHaveBeenCalled();
  });
});

describe('pins and meta', () => {
  it('pins only open panes and keeps pins across a reload', () => {
    start({ 'tolmur:split': ['a', 'b'] });
    expect(togglePanePin('z')).toBe(false);
    expect(togglePanePin('a')).toBe(true);
    loadPaneGrid();
    expect([...paneGridState().pinned]).toEqual(['a']);
    expect(togglePanePin('a')).toBe(false);
  });

  it('stores meta only when it changes', () => {
    start({ 'tolmur:split': ['mail:google:m'] });
    const listener = vi.fn();
    const stop = subscribePaneGrid(listener);
    setPaneMeta('mail:google:m', { title: 'Hola', sub: 'Ana' });
    setPaneMeta('mail:google:m', { title: 'Hola', sub: 'Ana' });
    stop();
    expect(listener).toHaveBeenCalledTimes(1);
    expect(stored('tolmur:split-meta')).toEqual({ 'mail:google:m': { title: 'Hola', sub: 'Ana' } });
  });
});

describe('placePaneInSlot', () => {
  it('swaps an open key into an occupied unpinned slot and pins it', () => {
    start({ 'tolmur:split': ['a', 'b', 'c'] });
    expect(placePaneInSlot('c', 0)).toBe(0);
    expect(open()).toEqual(['c', 'b', 'a']);
    expect(paneGridState().pinned.has('c')).toBe(true);
  });

  it('into its own slot changes nothing but pins it and raises the revision', () => {
    start({ 'tolmur:split': ['a', 'b'] });
    expect(placePaneInSlot('b', 1)).toBe(1);
    expect(open()).toEqual(['a', 'b']);
    expect(paneGridState().pinned.has('b')).toBe(true);
    expect(paneGridState().revision).toBe(1);
  });

  it.each([
    ['a pinned slot', ['a', 'b'], ['a'], 'x', 0],
    ['a full grid past its end', eight, [], 'x', 8],
    ['a slot out of range', ['a'], [], 'x', 9],
  ])('refuses %s', (_, before, pinned, key, slot) => {
    start({ 'tolmur:split': before, 'tolmur:split-pinned': pinned });
    expect(placePaneInSlot(key, slot)).toBe(-1);
    expect(open()).toEqual(before);
    expect(paneGridState().revision).toBe(0);
  });

  it('replacing a pane drops its pin and stores the meta given', () => {
    start({ 'tolmur:split': ['a', 'b'] });
    placePaneInSlot('mail:google:m', 1, { title: 'Factura' });
    expect(open()).toEqual(['a', 'mail:google:m']);
    expect(paneGridState().meta['mail:google:m']).toEqual({ title: 'Factura' });
  });
});

describe('expanded pane', () => {
  it('lives in the address and follows back and forward', () => {
    start({ 'tolmur:split': ['a', 'b'] }, '/cuadricula');
    togglePaneExpand('b');
    expect(location.search).toBe('?pane=b');
    expect(isPaneVisible('a')).toBe(false);
    expect(isPaneVisible('b')).toBe(true);
    history.replaceState(null, '', '/cuadricula');
    window.dispatchEvent(new PopStateEvent('popstate'));
    expect(paneGridState().expanded).toBeNull();
    expect(isPaneVisible('a')).toBe(true);
  });

  it('toggling the expanded pane removes the parameter in place', () => {
    start({ 'tolmur:split': ['a', 'b'] }, '/cuadricula?pane=b&x=1');
    togglePaneExpand('b');
    expect(location.search).toBe('?x=1');
  });
});

describe('tall layouts', () => {
  const six = ['a', 'b', 'c', 'd', 'e', 'f'];
  it('hides panes beyond the fourth and swaps one into the fourth place', () => {
    start({ 'tolmur:split': six, 'tolmur:grid-layout-v1': { version: 1, kind: 'tall-left' } });
    expect(six.map(isPaneVisible)).toEqual([true, true, true, true, false, false]);
    swapPaneOrder('f', 3);
    expect(isPaneVisible('f')).toBe(true);
    expect(isPaneVisible('d')).toBe(false);
  });

  it('brings an activated saved panel into view', () => {
    start({ 'tolmur:split': six, 'tolmur:grid-layout-v1': { version: 1, kind: 'tall-center' } });
    openPane('e', null);
    expect(isPaneVisible('e')).toBe(true);
    expect(paneGridState().layout.order.slice(0, 4)).toEqual(['a', 'b', 'c', 'e']);
  });

  it('setLayoutKind keeps custom positions only for custom', () => {
    start({ 'tolmur:split': ['a', 'b'], 'tolmur:grid-layout-v1': { version: 1, kind: 'custom', positions: { a: { column: 1, row: 1 } } } });
    setLayoutKind('tall-right');
    expect(paneGridState().layout.positions).toEqual({});
  });
});

describe('setSplitSize', () => {
  it.each([
    [{ row: 0.95 }, { col: 0.5, row: 0.8 }],
    [{ col: 0.1 }, { col: 0.2, row: 0.5 }],
  ])('clamps %o', (change, after) => {
    setSplitSize(change, true);
    expect(splitSize()).toEqual(after);
    expect(stored('tolmur:split-size')).toEqual(after);
  });

  it('writes nothing unless asked', () => {
    setSplitSize({ col: 0.3 });
    expect(localStorage.getItem('tolmur:split-size')).toBeNull();
  });
});

describe('custom placement', () => {
  it('setPaneSpan makes a pane tall and wide and turns the layout custom', () => {
    start({ 'tolmur:split': ['a', 'b', 'c'] });
    setPaneSpan('a', 2, 2, ['tasks:'], [], ['a', 'b', 'c', 'gone']);
    expect(paneGridState().layout).toMatchObject({ kind: 'custom', tall: ['a'], wide: ['a'], order: ['a', 'b', 'c'] });
  });

  it('movePaneTo stores the cell, widths as fractions, and puts the key first', () => {
    start({ 'tolmur:split': ['a', 'b'] });
    movePaneTo('b', { column: 2, row: 1 }, { a: { column: 1, row: 1 } }, [], [], ['a', 'b'], [1, 3]);
    expect(paneGridState().layout).toMatchObject({ kind: 'custom', order: ['b', 'a'], positions: { a: { column: 1, row: 1 }, b: { column: 2, row: 1 } }, columns: [0.25, 0.75] });
    movePaneTo('zz', { column: 1, row: 1 }, {}, [], [], [], []);
    expect(paneGridState().layout.order).toEqual(['b', 'a']);
  });

  it('applyMeasuredLayout also stores the clamped row ratio', () => {
    start({ 'tolmur:split': ['a', 'b'] });
    applyMeasuredLayout({ a: { column: 1, row: 1 }, b: { column: 1, row: 2 } }, [], [], ['a', 'b'], [Number.NaN], 0.9);
    expect(splitSize().row).toBe(0.8);
    expect(stored('tolmur:split-size')).toEqual({ col: 0.5, row: 0.8 });
    expect(paneGridState().layout.columns).toEqual([]);
  });

  it('knownPaneKeys gathers every key the model names once', () => {
    start({ 'tolmur:split': ['a'], 'tolmur:split-meta': { m: { title: 'x' } }, 'tolmur:grid-layout-v1': { version: 1, order: ['a', 'o'] } }, '/?pane=p');
    expect(knownPaneKeys()).toEqual(['a', 'm', 'o', 'tasks:', 'p']);
  });
});

describe('focusing a pane', () => {
  const frames = async () => {
    for (let i = 0; i < 3; i++) await new Promise((resolve) => requestAnimationFrame(resolve));
  };

  it.each([
    { what: 'nothing else focused', inside: null, composer: true },
    { what: 'a dialog opened meanwhile', inside: '<div role="dialog"><button>ok</button></div>', composer: false },
    { what: 'a menu opened meanwhile', inside: '<div class="ctx-menu"><button>ok</button></div>', composer: false },
  ])('puts the cursor into its composer with $what: $composer', async ({ inside, composer }) => {
    document.body.innerHTML = `<div data-pane="a"><div class="composer"><textarea></textarea></div></div>${inside ?? ''}`;
    focusPane('a');
    document.querySelector<HTMLElement>('[role="dialog"] button, .ctx-menu button')?.focus();
    await frames();
    expect(document.activeElement === document.querySelector('textarea')).toBe(composer);
    document.body.innerHTML = '';
  });

  it.each([
    { what: 'gets the cursor', userMoves: false },
    { what: 'leaves the cursor where the user put it meanwhile', userMoves: true },
  ])('a composer that shows seconds after the pane opened $what', async ({ userMoves }) => {
    vi.useFakeTimers({ toFake: ['requestAnimationFrame', 'performance', 'setTimeout', 'clearTimeout'] });
    try {
      document.body.innerHTML = '<input id="elsewhere"><div data-pane="a"></div>';
      focusPane('a');
      vi.advanceTimersByTime(4000);
      if (userMoves) document.querySelector<HTMLElement>('#elsewhere')!.focus();
      document.querySelector('[data-pane="a"]')!.innerHTML = '<div class="composer"><textarea></textarea></div>';
      vi.advanceTimersByTime(100);
      expect(document.activeElement?.id === 'elsewhere').toBe(userMoves);
      expect(document.activeElement === document.querySelector('textarea')).toBe(!userMoves);
    } finally {
      vi.useRealTimers();
      document.body.innerHTML = '';
    }
  });
});
