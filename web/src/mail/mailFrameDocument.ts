// Work the reader does inside a mail's document once it loaded: images that cannot show become labelled
// placeholders (their empty cells collapse around them), and the body is measured for the frame's height.

export const START_HEIGHT = 160;
const MIN_HEIGHT = 80;
/** How many ancestors of a missing picture may collapse around its placeholder. */
export const WRAPPER_DEPTH = 4;

/** The frame height that shows the whole body. */
export function measureBody(doc: Document): number {
  const body = doc.body;
  if (!body) return MIN_HEIGHT;
  const height = Math.max(body.offsetHeight, body.scrollHeight, body.getBoundingClientRect().height);
  return Math.max(MIN_HEIGHT, Math.ceil(height) + 2);
}

/** An image that will never show: no source, an inline part of the mail, or one that already failed. */
export function isBrokenImage(image: HTMLImageElement): boolean {
  const source = (image.getAttribute('src') ?? '').trim();
  if (!source || /^cid:/i.test(source)) return true;
  return image.complete && image.naturalWidth === 0;
}

/**
 * Puts a placeholder where the image was; each ancestor that holds nothing but it (up to four, below
 * the body) loses its fixed height so that the empty slot shrinks to the placeholder.
 */
export function replaceWithPlaceholder(image: HTMLImageElement, unavailable: string): HTMLElement {
  const doc = image.ownerDocument;
  const placeholder = doc.createElement('span');
  placeholder.className = 'mail-image-placeholder';
  placeholder.setAttribute('role', 'img');
  placeholder.setAttribute('aria-label', unavailable);
  placeholder.textContent = (image.getAttribute('alt') ?? '').trim() || unavailable;
  image.replaceWith(placeholder);
  const text = (placeholder.textContent ?? '').trim();
  let ancestor = placeholder.parentElement;
  for (let depth = 0; ancestor && ancestor !== doc.body && depth < WRAPPER_DEPTH; depth++) {
    if (ancestor.children.length !== 1 || (ancestor.textContent ?? '').trim() !== text) break;
    ancestor.classList.add('mail-empty-image-wrapper');
    ancestor.removeAttribute('height');
    ancestor = ancestor.parentElement;
  }
  return placeholder;
}
