import { describe, expect, it } from 'vitest';
import { mailCopy } from './mailSlices';

function source(html: string): DocumentFragment {
  const doc = document.implementation.createHTMLDocument('');
  doc.body.innerHTML = html;
  const fragment = doc.createDocumentFragment();
  fragment.append(...Array.from(doc.body.childNodes));
  return fragment;
}

const serialised = (fragment: DocumentFragment) => Array.from(fragment.childNodes, (n) => (n as Element).outerHTML ?? n.textContent).join('');

const row = (i: number) => `<tr><td height="200"><img src="cid:p${i}"></td></tr><tr><td><p>${'texto largo '.repeat(40)}${i}</p></td></tr>`;
const newsletter = Array.from({ length: 12 }, (_, i) => `<table><tbody>${row(i)}</tbody></table>`).join('');
const wrapped = `<table id="w"><tbody>${Array.from({ length: 12 }, (_, i) => row(i)).join('')}</tbody></table><p>fin</p>`;

/** Copies a slice at a time, answering how many slices it took and the images handed out after each. */
function copyAll(html: string, budget: number) {
  const from = source(html);
  const before = serialised(from);
  const into = document.implementation.createHTMLDocument('').body;
  const copy = mailCopy(from, into);
  const handed: number[] = [];
  let slices = 0;
  for (let done = false; !done; slices++) {
    done = copy.next(budget);
    handed.push(copy.readyImages().length);
    if (slices > 10_000) throw new Error('no end');
  }
  return { from, before, into, slices, handed };
}

describe('copying a mail in slices', () => {
  it.each([
    ['side by side tables', newsletter, 1500],
    ['one wrapper table', wrapped, 1500],
    ['a budget below any node', newsletter, 1],
    ['a budget above the mail', wrapped, 1_000_000],
  ])('%s end as the whole mail, the cleaned one untouched', (_, html, budget) => {
    const { from, before, into, slices } = copyAll(html, budget);
    expect(into.innerHTML).toBe(before);
    expect(serialised(from)).toBe(before);
    if (budget === 1_000_000) expect(slices).toBe(1);
    else expect(slices).toBeGreaterThan(3);
  });

  it('keeps a table that fits a slice whole, for the next slice if this one is partly used', () => {
    const from = source(newsletter);
    const into = document.implementation.createHTMLDocument('').body;
    const copy = mailCopy(from, into);
    // About two tables and a half of budget: two go in, whole, and the third waits.
    copy.next(1500);
    expect(Array.from(into.children, (table) => table.outerHTML)).toEqual(Array.from(from.children, (table) => table.outerHTML).slice(0, 2));
  });

  it.each([
    // Each table is complete in its slice: its pictures go with it.
    ['side by side tables', newsletter, true],
    // Four wrappers up, a picture reaches the open wrapper's body: it waits for the wrapper's end.
    ['one wrapper table', wrapped, false],
  ])('hands out each picture of %s once, when the wrappers its placeholder may collapse are complete', (_, html, early) => {
    const { handed } = copyAll(html, 1500);
    expect(handed.reduce((a, b) => a + b, 0)).toBe(12);
    expect(handed[0] > 0).toBe(early);
  });
});
