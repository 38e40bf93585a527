// A list that draws only the rows near the view, wherever it stands in what scrolls it (the page, a
// pane, a board's column among others): the rows around the visible part plus an overscan, and a space
// for each run of rows left out, sized from measured heights (an estimate until a row was drawn). A
// focused or dragged row stays drawn in its place while it is away from the view.
import { useCallback, useLayoutEffect, useMemo, useRef, useState, type DragEvent, type FocusEvent, type ReactNode } from 'react';
import { flushSync } from 'react-dom';
import { rangeFor, rowOffsets, type RowRange } from './windowedRows';

/** How far beyond the view rows are drawn, on each side. */
const OVERSCAN_PX = 800;

/** A run of drawn rows, or the space of the rows left out between them. */
export type WindowPart = { kind: 'rows'; start: number; end: number } | { kind: 'space'; key: string; height: number };

export interface WindowedListOptions {
  /** The rows' keys, in order; the drawn elements carry theirs in `keyAttribute`. */
  keys: readonly string[];
  /** A row's height until it is drawn and measured. */
  estimate: number;
  /** The space between rows (the list's flex gap): the spaces take it into account. */
  gap?: number;
  /** The attribute of a drawn row that holds its key. */
  keyAttribute?: string;
  overscan?: number;
}

export interface WindowedList {
  /** What to draw, in order. */
  parts: WindowPart[];
  /** How many rows are drawn. */
  drawn: number;
  /** The list's element, whose children are the drawn rows and the spaces. */
  ref: (element: HTMLElement | null) => void;
  /** For the list's element: a row with the focus, or being dragged, stays drawn. */
  listProps: {
    onFocus: (event: FocusEvent<HTMLElement>) => void;
    onBlur: (event: FocusEvent<HTMLElement>) => void;
    onDragStart: (event: DragEvent<HTMLElement>) => void;
    onDragEnd: () => void;
  };
}

/** The visible part of the list, from its own top. */
export interface View {
  top: number;
  height: number;
}

/** The ancestors that clip the list: what scrolls it, and what scrolls that. */
function clippingAncestors(element: HTMLElement): HTMLElement[] {
  const out: HTMLElement[] = [];
  for (let at = element.parentElement; at && at !== document.body && at !== document.documentElement; at = at.parentElement) {
    if (getComputedStyle(at).overflowY !== 'visible') out.push(at);
  }
  return out;
}

/** The part of the list in sight; null while it is not laid out (a hidden pane). */
function viewOf(element: HTMLElement, clips: readonly HTMLElement[]): View | null {
  const box = element.getBoundingClientRect();
  if (box.width === 0 && box.height === 0 && element.getClientRects().length === 0) return null;
  let top = 0;
  let bottom = window.innerHeight;
  for (const clip of clips) {
    const r = clip.getBoundingClientRect();
    top = Math.max(top, r.top + clip.clientTop);
    bottom = Math.min(bottom, r.top + clip.clientTop + clip.clientHeight);
  }
  return { top: top - box.top, height: Math.max(0, bottom - top) };
}

/** The rows of the view and its overscan; none when the list is far from it. */
export function rangeIn(offsets: Float64Array, view: View, overscan: number): RowRange {
  const total = offsets[offsets.length - 1] ?? 0;
  if (view.top + view.height + overscan <= 0 || view.top - overscan >= total) return { start: 0, end: 0 };
  return rangeFor(offsets, view.top, view.height, overscan);
}

/** The key of the row that holds the node: the list's child it stands in. */
function rowKeyOf(list: HTMLElement, node: EventTarget | null, attribute: string): string | null {
  let at = node instanceof Element ? node : null;
  while (at && at.parentElement !== list) at = at.parentElement;
  return at?.getAttribute(attribute) ?? null;
}

/** The drawn parts: the range, and each kept row outside it, with spaces for the rows between. */
export function windowParts(count: number, offsets: Float64Array, range: RowRange, kept: readonly number[], gap: number): WindowPart[] {
  const runs: RowRange[] = range.end > range.start ? [range] : [];
  for (const index of kept) if (index >= 0 && index < count && (index < range.start || index >= range.end)) runs.push({ start: index, end: index + 1 });
  runs.sort((a, b) => a.start - b.start);
  const parts: WindowPart[] = [];
  let next = 0;
  const space = (to: number) => {
    if (to <= next) return;
    // The first and the last space keep their keys (and elements) as the range moves.
    const key = next === 0 ? 'space-before' : to === count ? 'space-after' : `space-${next}`;
    // A space stands between two rows in the list's flow, so one gap of the rows it replaces is the list's own.
    parts.push({ kind: 'space', key, height: Math.max(0, offsets[to] - offsets[next] - gap) });
  };
  for (const run of runs) {
    space(run.start);
    parts.push({ kind: 'rows', start: run.start, end: run.end });
    next = run.end;
  }
  space(count);
  return parts;
}

/**
 * The parts as one flat list of elements: each row keyed by its caller, so that a row keeps its element
 * (and its focus) when the parts around it change, and each space by its own key.
 */
export function windowItems(parts: readonly WindowPart[], row: (index: number) => ReactNode, space: (key: string, height: number) => ReactNode): ReactNode[] {
  const items: ReactNode[] = [];
  for (const part of parts) {
    if (part.kind === 'space') items.push(space(part.key, part.height));
    else for (let index = part.start; index < part.end; index += 1) items.push(row(index));
  }
  return items;
}

export function useWindowedList({ keys, estimate, gap = 0, keyAttribute = 'data-key', overscan = OVERSCAN_PX }: WindowedListOptions): WindowedList {
  const [element, setElement] = useState<HTMLElement | null>(null);
  // Measured heights (with the gap after each row), by key; `measured` moves when one changes.
  const heights = useRef(new Map<string, number>());
  const [measured, setMeasured] = useState(0);
  // Until the list is laid out: as if it began at the top of a window-high view.
  const [view, setView] = useState<View>(() => ({ top: 0, height: window.innerHeight }));
  const [focused, setFocused] = useState<string | null>(null);
  const [dragged, setDragged] = useState<string | null>(null);

  const offsets = useMemo(() => rowOffsets(keys, heights.current, () => estimate + gap), [keys, measured, estimate, gap]);
  const range = rangeIn(offsets, view, overscan);
  const latest = useRef({ offsets, range, overscan });
  latest.current = { offsets, range, overscan };

  // Position and size in the page: on scroll anywhere above it, on resize, and when a space comes near the view.
  useLayoutEffect(() => {
    if (!element) return;
    const clips = clippingAncestors(element);
    // Takes the list's place in the view anew; `now` draws the change before the event's frame is painted.
    const place = (now: boolean) => {
      const next = viewOf(element, clips);
      if (!next) return;
      const L = latest.current;
      const wanted = rangeIn(L.offsets, next, L.overscan);
      if (wanted.start === L.range.start && wanted.end === L.range.end) return;
      if (now) flushSync(() => setView(next));
      else setView(next);
    };
    const update = () => place(true);
    // Once laid out: the range for where the list stands, before the first paint. A change of the rows
    // keeps the view, which only scrolling and what stands above the list move.
    place(false);
    // A space that comes within half the overscan of the view: the list moved (scrolled, or pushed by what stands above it).
    const spaces = new IntersectionObserver((entries) => {
      if (entries.some((entry) => entry.isIntersecting)) update();
    }, { rootMargin: `${overscan / 2}px 0px` });
    const sizes = new ResizeObserver((entries) => {
      let changed = false;
      let resized = false;
      for (const entry of entries) {
        if (entry.target === element) {
          resized = true;
          continue;
        }
        const key = entry.target.getAttribute(keyAttribute);
        if (key === null) continue;
        const height = (entry.borderBoxSize?.[0]?.blockSize ?? entry.target.getBoundingClientRect().height) + gap;
        if (heights.current.get(key) !== height) {
          heights.current.set(key, height);
          changed = true;
        }
      }
      // New heights move the spaces, and so the list's own size: the observer tells of it again, laid out.
      if (changed) flushSync(() => setMeasured((n) => n + 1));
      else if (resized) update();
    });
    const watch = (node: Node) => {
      if (!(node instanceof Element)) return;
      if (node.hasAttribute(keyAttribute)) sizes.observe(node);
      else spaces.observe(node);
    };
    const children = new MutationObserver((records) => {
      for (const record of records) {
        record.addedNodes.forEach(watch);
        record.removedNodes.forEach((node) => {
          if (!(node instanceof Element)) return;
          sizes.unobserve(node);
          spaces.unobserve(node);
        });
      }
    });
    sizes.observe(element);
    for (const child of element.children) watch(child);
    children.observe(element, { childList: true });
    document.addEventListener('scroll', update, { capture: true, passive: true });
    window.addEventListener('resize', update);
    return () => {
      document.removeEventListener('scroll', update, { capture: true });
      window.removeEventListener('resize', update);
      children.disconnect();
      sizes.disconnect();
      spaces.disconnect();
    };
  }, [element, keyAttribute, gap, overscan]);

  const keptKeys = [focused, dragged].filter((k): k is string => k !== null);
  const kept = keptKeys.length === 0 ? [] : keptKeys.map((k) => keys.indexOf(k));
  const parts = windowParts(keys.length, offsets, range, kept, gap);
  let drawn = 0;
  for (const part of parts) if (part.kind === 'rows') drawn += part.end - part.start;

  const onFocus = useCallback((event: FocusEvent<HTMLElement>) => setFocused(rowKeyOf(event.currentTarget, event.target, keyAttribute)), [keyAttribute]);
  const onBlur = useCallback((event: FocusEvent<HTMLElement>) => {
    if (!event.currentTarget.contains(event.relatedTarget as Node | null)) setFocused(null);
  }, []);
  const onDragStart = useCallback((event: DragEvent<HTMLElement>) => setDragged(rowKeyOf(event.currentTarget, event.target, keyAttribute)), [keyAttribute]);
  const onDragEnd = useCallback(() => setDragged(null), []);
  const listProps = useMemo(() => ({ onFocus, onBlur, onDragStart, onDragEnd }), [onFocus, onBlur, onDragStart, onDragEnd]);

  return { parts, drawn, ref: setElement, listProps };
}
