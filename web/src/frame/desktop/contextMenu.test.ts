import { beforeAll, describe, expect, it } from 'vitest';
import { blockWebViewMenu } from './contextMenu';

function rightClick(target: Element, handledBefore = false): boolean {
  const event = new MouseEvent('contextmenu', { bubbles: true, cancelable: true });
  if (handledBefore) event.preventDefault();
  target.dispatchEvent(event);
  return event.defaultPrevented;
}

describe('the web view\'s own context menu', () => {
  beforeAll(() => blockWebViewMenu(document));

  function fixture(html: string): HTMLElement {
    document.getSelection()?.removeAllRanges();
    document.body.innerHTML = html;
    return document.body.firstElementChild as HTMLElement;
  }

  it('does not open on plain page areas', () => {
    const area = fixture('<div><p>Hola</p></div>');
    expect(rightClick(area.querySelector('p')!)).toBe(true);
  });

  it.each([
    ['an input', '<label><input id="t" /></label>'],
    ['a text area', '<div><textarea id="t"></textarea></div>'],
    ['editable content', '<div contenteditable="true"><b id="t">texto</b></div>'],
  ])('opens in %s', (_name, html) => {
    fixture(html);
    expect(rightClick(document.getElementById('t')!)).toBe(false);
  });

  it('opens over selected text', () => {
    const area = fixture('<p>Texto para copiar</p>');
    const range = document.createRange();
    range.selectNodeContents(area);
    document.getSelection()!.addRange(range);
    expect(rightClick(area)).toBe(false);
  });

  it('leaves an event the app already handled alone', () => {
    const area = fixture('<div>menú propio</div>');
    expect(rightClick(area, true)).toBe(true);
  });
});
