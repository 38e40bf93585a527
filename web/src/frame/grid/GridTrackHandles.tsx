// Handles on the boundaries between columns and between the two rows: dragged or moved with the keyboard,
// they change only the grid's inline template until the result is committed to the model.
import { useEffect, useLayoutEffect, useRef, useState, type KeyboardEvent, type PointerEvent as ReactPointerEvent, type RefObject } from 'react';
import { followPointer } from './pointerSession';
import { clampRowHeight, columnDragLimits, measureGrid, moveColumnBoundary, rowRatio, trackEdges, type GridMeasure } from './gridMeasure';

interface Props {
  /** The cell grid the handles stand in. */
  root: RefObject<HTMLElement | null>;
  /** Changes whenever the layout may have moved a boundary. */
  revision: string;
  onCommit: (widths: number[], row: number) => void;
  en: boolean;
}

type Handle = { axis: 'col'; index: number } | { axis: 'row' };

interface Tracks {
  widths: number[];
  rows: number[];
}

const keyStep = 20;
const commitDistance = 2;

/** The tracks after moving a boundary by `change` pixels, within its limits. */
function changed(measure: GridMeasure, handle: Handle, change: number): Tracks {
  if (handle.axis === 'col') {
    const limits = columnDragLimits(measure.columns, measure.cells, handle.index);
    return { widths: moveColumnBoundary(measure.columns, handle.index, change, limits), rows: measure.rows };
  }
  const [first = 0, second = 0] = measure.rows;
  const top = clampRowHeight(first, second, change);
  return { widths: measure.columns, rows: [top, first + second - top] };
}

const px = (sizes: readonly number[]) => sizes.map((size) => `${size}px`).join(' ');

function paint(grid: HTMLElement, handle: Handle, tracks: Tracks): void {
  if (handle.axis === 'col') grid.style.gridTemplateColumns = px(tracks.widths);
  else grid.style.gridTemplateRows = px(tracks.rows);
}

function keyChange(measure: GridMeasure, handle: Handle, key: string): number | null {
  const tracks = handle.axis === 'col' ? measure.columns : measure.rows;
  const index = handle.axis === 'col' ? handle.index : 0;
  const [less, more] = handle.axis === 'col' ? ['ArrowLeft', 'ArrowRight'] : ['ArrowUp', 'ArrowDown'];
  if (key === less) return -keyStep;
  if (key === more) return keyStep;
  if (key === 'Home') return ((tracks[index + 1] ?? 0) - (tracks[index] ?? 0)) / 2;
  return null;
}

export function GridTrackHandles({ root, revision, onCommit, en }: Props) {
  const [measure, setMeasure] = useState<GridMeasure | null>(null);
  const dragging = useRef(false);
  const commit = useRef(onCommit);
  useLayoutEffect(() => {
    commit.current = onCommit;
  });

  useEffect(() => {
    const grid = root.current;
    if (!grid) return;
    const remeasure = () => {
      if (!dragging.current) setMeasure(measureGrid(grid));
    };
    remeasure();
    if (typeof ResizeObserver !== 'function') return;
    const observer = new ResizeObserver(remeasure);
    observer.observe(grid);
    return () => observer.disconnect();
  }, [root, revision]);

  const finish = (tracks: Tracks) => commit.current(tracks.widths, rowRatio(tracks.rows));

  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>, handle: Handle) => {
    const grid = root.current;
    if (!grid) return;
    const now = measureGrid(grid);
    const change = keyChange(now, handle, event.key);
    if (change === null) return;
    event.preventDefault();
    finish(changed(now, handle, change));
  };

  const onPointerDown = (event: ReactPointerEvent<HTMLDivElement>, handle: Handle) => {
    const grid = root.current;
    if (dragging.current || !grid || event.button !== 0 || !event.isPrimary) return;
    event.preventDefault();
    const element = event.currentTarget;
    const start = handle.axis === 'col' ? event.clientX : event.clientY;
    const pressed = measureGrid(grid);
    const saved = { columns: grid.style.gridTemplateColumns, rows: grid.style.gridTemplateRows };
    let change = 0;
    let frame = 0;
    dragging.current = true;
    document.body.classList.add('is-pane-resizing');

    const end = (commitIt: boolean) => {
      if (frame) cancelAnimationFrame(frame);
      session.stop();
      document.body.classList.remove('is-pane-resizing');
      // The committed layout comes back through the model; the drag's own template never stays.
      grid.style.gridTemplateColumns = saved.columns;
      grid.style.gridTemplateRows = saved.rows;
      dragging.current = false;
      if (commitIt && Math.abs(change) >= commitDistance && grid.isConnected) finish(changed(pressed, handle, change));
    };
    const follow = (event: PointerEvent) => {
      change = (handle.axis === 'col' ? event.clientX : event.clientY) - start;
    };
    const onMove = (event: PointerEvent) => {
      follow(event);
      event.preventDefault();
      if (frame) return;
      frame = requestAnimationFrame(() => {
        frame = 0;
        paint(grid, handle, changed(pressed, handle, change));
      });
    };
    const onUp = (event: PointerEvent) => {
      follow(event);
      paint(grid, handle, changed(pressed, handle, change));
      end(true);
    };
    const session = followPointer(event.pointerId, element, { move: onMove, up: onUp, cancel: () => end(false) });
    session.capture();
  };

  if (!measure) return null;
  const { ends } = trackEdges(measure.columns, measure.gap);
  const seen = new Map<number, number>();
  const rowTotal = (measure.rows[0] ?? 0) + (measure.rows[1] ?? 0);
  return (
    <>
      {measure.columnSegments.map((segment) => {
        const handle: Handle = { axis: 'col', index: segment.index };
        const nth = seen.get(segment.index) ?? 0;
        seen.set(segment.index, nth + 1);
        const width = measure.columns[segment.index] ?? 0;
        const limits = columnDragLimits(measure.columns, measure.cells, segment.index);
        return (
          <div
            key={`col-${segment.index}-${nth}`}
            className="grid-track-handle is-col"
            role="separator"
            tabIndex={0}
            aria-orientation="vertical"
            aria-valuenow={Math.round(width)}
            aria-valuemin={Math.round(width + limits.min)}
            aria-valuemax={Math.round(width + limits.max)}
            aria-label={`${en ? 'Column width' : 'Ancho de columna'} ${segment.index + 1}`}
            title={en ? 'Drag to set width · Arrow keys to adjust' : 'Arrastra para ajustar ancho · Flechas para ajustar'}
            style={{ left: ends[segment.index], top: segment.top, height: segment.bottom - segment.top }}
            onPointerDown={(event) => onPointerDown(event, handle)}
            onKeyDown={(event) => onKeyDown(event, handle)}
          />
        );
      })}
      {measure.rowSegments.map((segment) => (
        <div
          key={`row-${segment.key}`}
          className="grid-track-handle is-row"
          role="separator"
          tabIndex={0}
          aria-orientation="horizontal"
          aria-valuenow={Math.round(((measure.rows[0] ?? 0) / (rowTotal || 1)) * 100)}
          aria-valuemin={20}
          aria-valuemax={80}
          aria-label={en ? 'Row height' : 'Alto de filas'}
          title={en ? 'Drag to set height · Arrow keys to adjust' : 'Arrastra para ajustar alto · Flechas para ajustar'}
          style={{ top: measure.rows[0], left: segment.left, width: segment.width }}
          onPointerDown={(event) => onPointerDown(event, { axis: 'row' })}
          onKeyDown={(event) => onKeyDown(event, { axis: 'row' })}
        />
      ))}
    </>
  );
}
