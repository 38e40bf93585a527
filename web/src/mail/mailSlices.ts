// A long mail enters the reader's document a slice at a time, so that the first screen waits for the
// layout of its first slice and not of the whole mail. Each slice is a copy: the cleaned mail stays
// whole, and the same mail opened again is copied again without being cleaned again.
import { WRAPPER_DEPTH } from './mailFrameDocument';

/** What one node costs to copy and lay out, counted in characters of text. */
const NODE_WEIGHT = 16;

export interface MailCopy {
  /** Copies about `budget` more of the mail; true once all of it is in. */
  next(budget: number): boolean;
  /** The images copied so far whose wrappers are complete, each handed out once. */
  readyImages(): HTMLImageElement[];
}

// The copies belong to the frame's document, whose element classes are not the page's: nodes are told apart by type.
const isElement = (node: Node): node is Element => node.nodeType === Node.ELEMENT_NODE;
const HTML = 'http://www.w3.org/1999/xhtml';

function weightOf(node: Node): number {
  if (isElement(node)) return (node.textContent?.length ?? 0) + (node.getElementsByTagName('*').length + 1) * NODE_WEIGHT;
  return (node.textContent?.length ?? 0) + NODE_WEIGHT;
}

interface Level {
  next: ChildNode | null;
  into: Node;
}

/**
 * Copies `source`'s nodes into `into` in document order. A node that fits what is left of a slice is
 * copied whole; one heavier than a whole slice is opened and its children copied one by one; any other
 * waits for the next slice.
 */
export function mailCopy(source: DocumentFragment, into: HTMLElement): MailCopy {
  const doc = into.ownerDocument;
  const levels: Level[] = [{ next: source.firstChild, into }];
  /** The elements whose children are still being copied. */
  const open = new Set<Node>();
  let images: HTMLImageElement[] = [];

  const take = (copied: Node) => {
    if (!isElement(copied)) return;
    if (copied.localName === 'img' && copied.namespaceURI === HTML) images.push(copied as HTMLImageElement);
    else images.push(...Array.from(copied.getElementsByTagName('img')));
  };

  return {
    next(budget) {
      let left = budget;
      while (levels.length > 0) {
        const level = levels[levels.length - 1];
        const node = level.next;
        if (!node) {
          levels.pop();
          open.delete(level.into);
          continue;
        }
        const weight = weightOf(node);
        if (weight > budget && isElement(node) && node.firstChild) {
          level.next = node.nextSibling;
          const shell = doc.importNode(node, false);
          level.into.appendChild(shell);
          open.add(shell);
          levels.push({ next: node.firstChild, into: shell });
          left -= NODE_WEIGHT;
          continue;
        }
        // A node too heavy for a whole slice but without children goes in alone.
        if (weight > left && left < budget) return false;
        level.next = node.nextSibling;
        const copied = doc.importNode(node, true);
        level.into.appendChild(copied);
        take(copied);
        left -= weight;
      }
      return true;
    },
    readyImages() {
      // A picture's placeholder collapses the wrappers that hold nothing else, which only complete wrappers can tell.
      const complete = (image: HTMLImageElement) => {
        let ancestor = image.parentElement;
        for (let depth = 0; ancestor && ancestor !== into && depth < WRAPPER_DEPTH; depth++) {
          if (open.has(ancestor)) return false;
          ancestor = ancestor.parentElement;
        }
        return true;
      };
      const ready = images.filter(complete);
      images = images.filter((image) => !complete(image));
      return ready;
    },
  };
}
