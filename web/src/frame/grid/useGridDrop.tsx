// The grid workspace as a drop target: what a drag over it may do, the label it shows, and what the drop runs.
import { useCallback, useEffect, useState, type DragEvent } from 'react';
import { translate } from '../i18n';
import { gridDragKind, isShareKind, readGridDragData, type GridDragKind } from './dragData';
import { openItemInPane, shareIntoConversation } from './gridItems';
import type { GridPlan } from './gridPlan';
import { useGridDropTarget } from './hooks';
import { isChatPaneKey, maxGridPanes, splitTasksPane } from './paneKeys';
import './gridDrop.css';

export interface DropHover {
  over: string | null;
  kind: GridDragKind;
}

interface DropInput {
  plan: GridPlan;
  wide: boolean;
  name: (key: string) => string;
}

export interface GridDrop {
  /** The drag handlers of the grid root. */
  handlers: {
    onDragOver: (event: DragEvent<HTMLElement>) => void;
    onDragLeave: (event: DragEvent<HTMLElement>) => void;
    onDrop: (event: DragEvent<HTMLElement>) => void;
  };
  /** The drop overlay's label while a drop hovers the grid, else null. */
  label: string | null;
  /** The classes and attributes a cell takes while something is dragged. */
  cell: (key: string) => { classes: string[]; dropLabel: string | undefined };
}

/** The cell under the pointer: the nearest grid cell around the event's target. */
function paneUnder(event: DragEvent<HTMLElement>): string | null {
  const target = event.target instanceof Element ? event.target : null;
  const cell = target?.closest<HTMLElement>('.split-cell[data-pane]');
  return cell && event.currentTarget.contains(cell) ? (cell.dataset.pane ?? null) : null;
}

/** A message or a task only travels to a conversation; anything else may land anywhere on the grid. */
function allowedOver(kind: GridDragKind, over: string | null): boolean {
  return (kind !== 'wamsg' && kind !== 'task') || (over !== null && isChatPaneKey(over));
}

const sharesInto = (kind: GridDragKind, over: string | null): over is string => over !== null && isChatPaneKey(over) && isShareKind(kind);

/** Clears the hover when the drag ends anywhere, the window loses focus or Escape is pressed. */
function useHoverEnd(hovering: boolean, clear: () => void): void {
  useEffect(() => {
    if (!hovering) return;
    let tick = 0;
    const later = () => {
      tick = window.setTimeout(clear, 0);
    };
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape') clear();
    };
    window.addEventListener('dragend', clear);
    window.addEventListener('drop', later);
    window.addEventListener('blur', clear);
    window.addEventListener('keydown', onKey);
    return () => {
      window.clearTimeout(tick);
      window.removeEventListener('dragend', clear);
      window.removeEventListener('drop', later);
      window.removeEventListener('blur', clear);
      window.removeEventListener('keydown', onKey);
    };
  }, [hovering, clear]);
}

export function useGridDrop({ plan, wide, name }: DropInput): GridDrop {
  const [hover, setHover] = useState<DropHover | null>(null);
  const candidateKind = useGridDropTarget();
  const clear = useCallback(() => setHover(null), []);
  useHoverEnd(hover !== null, clear);

  const mainShown = splitTasksPane(plan.shown).main.length;
  const full = mainShown >= maxGridPanes;

  const onDragOver = (event: DragEvent<HTMLElement>) => {
    const kind = gridDragKind(event.dataTransfer.types);
    if (kind === null || !wide) return;
    const over = paneUnder(event);
    if (!allowedOver(kind, over)) {
      setHover(null);
      return;
    }
    event.preventDefault();
    event.dataTransfer.dropEffect = 'copy';
    setHover((now) => (now && now.over === over && now.kind === kind ? now : { over, kind }));
  };

  const onDragLeave = (event: DragEvent<HTMLElement>) => {
    const next = event.relatedTarget instanceof Node ? event.relatedTarget : null;
    if (!next || !event.currentTarget.contains(next)) setHover(null);
  };

  const onDrop = (event: DragEvent<HTMLElement>) => {
    setHover(null);
    const kind = wide ? gridDragKind(event.dataTransfer.types) : null;
    const item = kind === null ? null : readGridDragData(event.dataTransfer, kind);
    if (!item) return;
    event.preventDefault();
    event.stopPropagation();
    const over = paneUnder(event);
    if (sharesInto(item.kind, over)) void shareIntoConversation(item, over, name(over));
    else if (item.kind !== 'wamsg' && item.kind !== 'task') openItemInPane(item, plan.active, full ? over : null);
  };

  let label: string | null = null;
  if (hover) {
    if (sharesInto(hover.kind, hover.over)) label = translate('grid.dropShare', { name: name(hover.over) });
    else if (full) label = translate('split.dropReplace');
    else label = translate('split.dropAdd', { n: mainShown + 1, max: maxGridPanes });
  }

  const candidates = wide && candidateKind !== null && isShareKind(candidateKind);
  const cell = (key: string) => {
    const classes: string[] = [];
    const chat = isChatPaneKey(key);
    if (candidates && chat) classes.push('is-drop-candidate');
    if (hover && hover.over === key && (full || sharesInto(hover.kind, key))) classes.push('is-target');
    const dropLabel = candidates && chat ? `⤵ ${translate('grid.dropShare', { name: name(key) })}` : undefined;
    return { classes, dropLabel };
  };

  return { handlers: { onDragOver, onDragLeave, onDrop }, label, cell };
}

/** The overlay over the whole grid while a drop hovers it. */
export function GridDropOverlay({ label }: { label: string | null }) {
  if (label === null) return null;
  return (
    <div className="split-drop" aria-live="polite">
      <span className="split-drop-label">{`⊞ ${label}`}</span>
    </div>
  );
}

