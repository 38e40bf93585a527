import { afterEach, beforeAll, describe, expect, it } from 'vitest';
import { installSelectionWatcher } from './selectionWatcher';

function pointer(type: string, target: Element, button = 0) {
  target.dispatchEvent(new PointerEvent(type, { bubbles: true, button }));
}

beforeAll(() => installSelectionWatcher());
afterEach(() => document.body.replaceChildren());

function lists() {
  document.body.innerHTML = `
    <div class="msgs" id="a"><div class="msg"><p class="text">uno</p><div class="msg-actions"><span class="act">☺</span></div><button class="b">b</button></div></div>
    <div class="msgs" id="b"><p class="text">dos</p></div>`;
  const $ = (s: string) => document.querySelector(s)!;
  return { a: $('#a'), b: $('#b'), $ };
}

describe('installSelectionWatcher', () => {
  it('marks the list a primary press starts in, only that one, until the press ends', () => {
    const { a, b, $ } = lists();
    b.classList.add('is-selecting');
    pointer('pointerdown', $('#a .text'));
    expect([a.classList.contains('is-selecting'), b.classList.contains('is-selecting')]).toEqual([true, false]);
    pointer('pointerup', $('#a .text'));
    expect(a.classList.contains('is-selecting')).toBe(false);
  });

  it.each([
    ['a button', '.b', 0],
    ['an action box', '.act', 0],
    ['a secondary press', '.text', 2],
  ])('ignores a press on %s', (_name, selector, button) => {
    const { a, $ } = lists();
    pointer('pointerdown', $(`#a ${selector}`), button);
    expect(a.classList.contains('is-selecting')).toBe(false);
  });

  it('keeps the list of a text selection marked after the press', () => {
    const { a, b, $ } = lists();
    pointer('pointerdown', $('#b .text'));
    const range = document.createRange();
    range.selectNodeContents($('#a .text'));
    getSelection()!.removeAllRanges();
    getSelection()!.addRange(range);
    pointer('pointerup', $('#b .text'));
    expect([a.classList.contains('is-selecting'), b.classList.contains('is-selecting')]).toEqual([true, false]);
    getSelection()!.removeAllRanges();
    document.dispatchEvent(new Event('selectionchange'));
    expect(a.classList.contains('is-selecting')).toBe(false);
  });
});
