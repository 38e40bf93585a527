import { describe, expect, it } from 'vitest';
import { isBrokenImage, replaceWithPlaceholder } from './mailFrameDocument';

function mailDocument(body: string): Document {
  const doc = document.implementation.createHTMLDocument('');
  doc.body.innerHTML = body;
  return doc;
}

describe('image placeholders', () => {
  it.each([
    ['no source', '<img alt="x">', true],
    ['an empty source', '<img src=" ">', true],
    ['an inline part', '<img src="CID:logo@mail">', true],
  ])('an image with %s is broken: %s', (_, html, broken) => {
    expect(isBrokenImage(mailDocument(html).querySelector('img')!)).toBe(broken);
  });

  it('labels the placeholder with the alternative text, else the fixed text', () => {
    const doc = mailDocument('<p><img src="cid:a" alt="  Logo  "> y <img src="cid:b"></p>');
    const [first, second] = Array.from(doc.querySelectorAll('img')).map((image) => replaceWithPlaceholder(image, 'Imagen no disponible'));
    expect([first.textContent, first.getAttribute('aria-label'), first.getAttribute('role')]).toEqual(['Logo', 'Imagen no disponible', 'img']);
    expect(second.textContent).toBe('Imagen no disponible');
    expect(doc.querySelectorAll('.mail-image-placeholder')).toHaveLength(2);
  });

  it('collapses the cells that hold only the image, and stops at the first that holds more', () => {
    const doc = mailDocument(
      '<table id="t"><tbody id="b"><tr id="r"><td id="c" height="120"><a id="a" href="https://x.test"><img src="cid:logo"></a></td></tr></tbody></table>',
    );
    replaceWithPlaceholder(doc.querySelector('img')!, 'Imagen no disponible');
    const wrapped = Array.from(doc.querySelectorAll('.mail-empty-image-wrapper')).map((el) => el.id);
    // Four ancestors at most: the link, the cell, the row and the table body.
    expect(wrapped).toEqual(['b', 'r', 'c', 'a']);
    expect(doc.getElementById('c')!.hasAttribute('height')).toBe(false);

    const mixed = mailDocument('<div id="d" height="90"><img src="cid:x"><span>texto</span></div>');
    replaceWithPlaceholder(mixed.querySelector('img')!, 'Imagen no disponible');
    expect(mixed.querySelector('.mail-empty-image-wrapper')).toBeNull();
    expect(mixed.getElementById('d')!.getAttribute('height')).toBe('90');
  });
});
