import { afterEach, describe, expect, it } from 'vitest';
import { installPaneGestures, type PaneGestureOptions } from './paneGestures';

const options: PaneGestureOptions = { order: ['a'], tall: [], wide: [], en: true, onResize: () => {}, onMove: () => {} };

function grid(): HTMLElement {
  const root = document.createElement('div');
  root.className = 'split-root';
  root.innerHTML = `<div class="split"><section data-pane="a">
    <div class="pane-head"><b class="title">A</b><span draggable="true" class="carry">⠿</span><button type="button">×</button></div>
    <div class="body"><p class="text" draggable="true">drag me</p></div>
  </section></div>`;
  document.body.append(root);
  return root;
}

afterEach(() => {
  document.body.innerHTML = '';
});

describe('native drags inside the grid', () => {
  it('a head never starts a browser drag, but its draggable controls and the pane body still do', () => {
    const root = grid();
    const remove = installPaneGestures(root, () => options);
    const drag = (selector: string) => {
      const event = new Event('dragstart', { bubbles: true, cancelable: true });
      root.querySelector(selector)!.dispatchEvent(event);
      return event.defaultPrevented;
    };
    expect(drag('.title')).toBe(true);
    expect(drag('.carry')).toBe(false);
    expect(drag('.text')).toBe(false);
    remove();
    expect(drag('.title')).toBe(false);
  });
});
