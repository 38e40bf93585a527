// Moving panes by their heads and resizing them by their grips, with a preview frame while the
// pointer is down. Nothing reaches the model before the release, so a cancelled gesture leaves no trace.
import { useEffect, useLayoutEffect, useRef, type RefObject } from 'react';
import type { CellPosition } from './customCells';
import { moveCellAt, moveDropBox, moveHereText, moveOntoGridText, resizePreviewBox, resizePreviewText, type Box } from './gesturePreview';
import { measureGrid, resizeStep, type GridMeasure, type ResizeMode, type Span } from './gridMeasure';
import { followPointer, type PointerSession } from './pointerSession';

export interface PaneGestureOptions {
  /** The shown panes; a gesture whose pane left them ends without a result. */
  order: readonly string[];
  tall: readonly string[];
  wide: readonly string[];
  en: boolean;
  onResize: (key: string, rows: Span, columns: Span) => void;
  onMove: (key: string, target: string | null, cell: CellPosition) => void;
}

const holdMs = 320;
const startDistance = 7;
const interactive =
  'button, a, input, textarea, select, label, [contenteditable]:not([contenteditable="false"]), [role="button"], [role="menuitem"], [draggable="true"]';
/** A cell's own head and the heads of the views a cell may hold. */
const headSelectors = [':scope > .pane-head', ':scope > .conv > .conv-main > .conv-head', ':scope > .pane-typed > .pane-head', ':scope > .section-pane > .pane-head'];
const resizeModes: readonly string[] = ['rows', 'columns', 'both'];

function cellOf(root: HTMLElement, target: Element): HTMLElement | null {
  const cell = target.closest<HTMLElement>('[data-pane]');
  return cell?.parentElement?.closest('.split-root') === root ? cell : null;
}

function headOf(cell: HTMLElement, target: Element): HTMLElement | null {
  for (const selector of headSelectors) {
    const head = cell.querySelector<HTMLElement>(selector);
    if (head?.contains(target)) return head;
  }
  return null;
}

function inControl(target: Element, head: HTMLElement): boolean {
  const control = target.closest(interactive);
  return (control !== null && head.contains(control)) || (target instanceof HTMLElement && target.isContentEditable);
}

/** A press that may become a move (on a head) or a resize (on a grip). */
function pressTarget(root: HTMLElement, target: Element): { cell: HTMLElement; handle: HTMLElement; mode: ResizeMode | null } | null {
  const cell = cellOf(root, target);
  if (!cell) return null;
  const grip = target.closest<HTMLElement>('[data-pane-resize]');
  const mode = grip?.getAttribute('data-pane-resize') ?? '';
  if (grip && grip.closest('[data-pane]') === cell && resizeModes.includes(mode)) return { cell, handle: grip, mode: mode as ResizeMode };
  const head = headOf(cell, target);
  if (!head || inControl(target, head)) return null;
  return { cell, handle: head, mode: null };
}

interface Gesture {
  key: string;
  cell: HTMLElement;
  grid: HTMLElement;
  handle: HTMLElement;
  mode: ResizeMode | null;
  session: PointerSession | null;
  touch: boolean;
  rect: Box;
  rows: Span;
  columns: Span;
  start: { x: number; y: number };
  at: { x: number; y: number };
  timer: ReturnType<typeof setTimeout> | null;
  frame: number;
  begun: boolean;
  preview: HTMLElement | null;
  gridBox: Box;
  scrollLeft: number;
  measure: GridMeasure | null;
  proposal: { rows: Span; columns: Span };
  target: string | null;
  drop: CellPosition | null;
}

const boxOf = (el: Element): Box => {
  const r = el.getBoundingClientRect();
  return { left: r.left, top: r.top, width: r.width, height: r.height };
};

/** Swallows the click a finished gesture's release would make. */
function swallowNextClick(): void {
  const stop = (event: MouseEvent) => {
    event.stopPropagation();
    event.preventDefault();
    window.removeEventListener('click', stop, true);
  };
  window.addEventListener('click', stop, true);
  setTimeout(() => window.removeEventListener('click', stop, true), 0);
}

function showPreview(preview: HTMLElement, box: Box, text: string): void {
  Object.assign(preview.style, { left: `${box.left}px`, top: `${box.top}px`, width: `${box.width}px`, height: `${box.height}px` });
  preview.textContent = text;
}

/** Installs the gesture listeners on a grid root; returns the function that removes them. */
export function installPaneGestures(root: HTMLElement, options: () => PaneGestureOptions): () => void {
  let g: Gesture | null = null;

  const update = (gesture: Gesture) => {
    const { en } = options();
    if (!gesture.preview) return;
    if (gesture.mode) {
      const { x, y } = gesture.at;
      gesture.proposal = resizeStep(gesture.rows, gesture.columns, x - gesture.start.x, y - gesture.start.y, gesture.rect.width, gesture.rect.height, gesture.mode);
      const box = resizePreviewBox(gesture.rect, gesture.gridBox, gesture, gesture.proposal, window.innerWidth);
      showPreview(gesture.preview, box, resizePreviewText(gesture.proposal.columns, gesture.proposal.rows, en));
      return;
    }
    const { x, y } = gesture.at;
    const grid = gesture.gridBox;
    const over = document.elementFromPoint(x, y)?.closest<HTMLElement>('[data-pane]');
    const target = over && over !== gesture.cell && over.parentElement === gesture.grid ? over : null;
    gesture.target = target?.getAttribute('data-pane') ?? null;
    const inside = x >= grid.left && x <= grid.left + grid.width && y >= grid.top && y <= grid.top + grid.height;
    if (!inside || !gesture.measure) {
      gesture.drop = null;
      showPreview(gesture.preview, gesture.rect, moveOntoGridText(en));
      return;
    }
    const tall = gesture.rows === 2;
    const corner = target ? boxOf(target) : null;
    const point = corner ? { x: corner.left + 1, y: corner.top + 1 } : { x, y };
    gesture.drop = moveCellAt(gesture.measure, grid, gesture.scrollLeft, point.x, point.y, tall);
    showPreview(gesture.preview, moveDropBox(gesture.measure, grid, gesture.scrollLeft, gesture.drop, gesture.columns, tall), moveHereText(en));
  };

  const schedule = (gesture: Gesture) => {
    if (gesture.frame) return;
    gesture.frame = requestAnimationFrame(() => {
      gesture.frame = 0;
      update(gesture);
    });
  };

  const begin = (gesture: Gesture) => {
    gesture.begun = true;
    gesture.cell.classList.add('is-gesturing');
    document.body.classList.add(gesture.mode ? 'is-pane-resizing' : 'is-pane-moving');
    const preview = document.createElement('div');
    preview.className = 'pane-gesture-preview';
    preview.setAttribute('role', 'status');
    document.body.append(preview);
    gesture.preview = preview;
    gesture.gridBox = boxOf(gesture.grid);
    gesture.scrollLeft = gesture.grid.scrollLeft;
    if (!gesture.mode) gesture.measure = measureGrid(gesture.grid);
    gesture.session?.capture();
    update(gesture);
  };

  const cleanUp = () => {
    const gesture = g;
    if (!gesture) return;
    g = null;
    if (gesture.timer !== null) clearTimeout(gesture.timer);
    if (gesture.frame) cancelAnimationFrame(gesture.frame);
    gesture.session?.stop();
    gesture.cell.classList.remove('is-gesturing');
    document.body.classList.remove('is-pane-resizing', 'is-pane-moving');
    gesture.preview?.remove();
    if (gesture.begun) swallowNextClick();
  };

  const onMove = (event: PointerEvent) => {
    const gesture = g;
    if (!gesture) return;
    gesture.at = { x: event.clientX, y: event.clientY };
    if (!gesture.begun) {
      if (Math.hypot(gesture.at.x - gesture.start.x, gesture.at.y - gesture.start.y) < startDistance) return;
      // A finger that slides before the hold is a swipe, not a move.
      if (!gesture.mode && gesture.touch) {
        cleanUp();
        return;
      }
      begin(gesture);
    }
    event.preventDefault();
    schedule(gesture);
  };

  const onUp = (event: PointerEvent) => {
    const gesture = g;
    if (!gesture) return;
    if (gesture.begun) {
      gesture.at = { x: event.clientX, y: event.clientY };
      update(gesture);
    }
    cleanUp();
    const { order, onResize, onMove: onMoveTo } = options();
    if (!gesture.begun || !gesture.cell.isConnected || !order.includes(gesture.key)) return;
    event.preventDefault();
    event.stopPropagation();
    if (gesture.mode) {
      const { rows, columns } = gesture.proposal;
      if (rows !== gesture.rows || columns !== gesture.columns) onResize(gesture.key, rows, columns);
    } else if (gesture.drop && (gesture.target === null || order.includes(gesture.target))) {
      onMoveTo(gesture.key, gesture.target, gesture.drop);
    }
  };

  const onDown = (event: PointerEvent) => {
    if (g || event.button !== 0 || !event.isPrimary || !(event.target instanceof Element)) return;
    const press = pressTarget(root, event.target);
    if (!press) return;
    const { tall, wide } = options();
    const key = press.cell.getAttribute('data-pane') ?? '';
    const point = { x: event.clientX, y: event.clientY };
    const rows: Span = tall.includes(key) ? 2 : 1;
    const columns: Span = wide.includes(key) ? 2 : 1;
    const gesture: Gesture = {
      key,
      cell: press.cell,
      grid: press.cell.parentElement!,
      handle: press.handle,
      mode: press.mode,
      session: null,
      touch: event.pointerType === 'touch',
      rect: boxOf(press.cell),
      rows,
      columns,
      start: point,
      at: point,
      timer: null,
      frame: 0,
      begun: false,
      preview: null,
      gridBox: { left: 0, top: 0, width: 0, height: 0 },
      scrollLeft: 0,
      measure: null,
      proposal: { rows, columns },
      target: null,
      drop: null,
    };
    g = gesture;
    if (press.mode) event.preventDefault();
    else if (gesture.touch) {
      gesture.timer = setTimeout(() => {
        gesture.timer = null;
        if (g === gesture) begin(gesture);
      }, holdMs);
    }
    gesture.session = followPointer(event.pointerId, press.handle, { move: onMove, up: onUp, cancel: cleanUp });
  };

  // A head is grabbed by the gesture, never dragged by the browser.
  const onDragStart = (event: DragEvent) => {
    if (!(event.target instanceof Element)) return;
    const cell = cellOf(root, event.target);
    const head = cell ? headOf(cell, event.target) : null;
    if (head && !inControl(event.target, head)) event.preventDefault();
  };

  root.addEventListener('pointerdown', onDown);
  root.addEventListener('dragstart', onDragStart);
  return () => {
    root.removeEventListener('pointerdown', onDown);
    root.removeEventListener('dragstart', onDragStart);
    cleanUp();
  };
}

/** Pane moves and resizes on the grid root; re-installed when the shown order changes. */
export function usePaneGestures(root: RefObject<HTMLElement | null>, options: PaneGestureOptions): void {
  const latest = useRef(options);
  useLayoutEffect(() => {
    latest.current = options;
  });
  const orderKey = options.order.join('\n');
  useEffect(() => {
    const element = root.current;
    if (!element) return;
    return installPaneGestures(element, () => latest.current);
  }, [root, orderKey]);
}
