import { useEffect, useLayoutEffect, useRef, useState, type KeyboardEvent } from 'react';
import { absoluteUrl } from '../../core/helpers';
import { gridKeyNavigation, masonryLayout, type Shaped } from './gifRules';

export interface GridItem extends Shaped {
  id: string;
  title: string;
  previewUrl: string;
  attribution?: string | null;
}

interface Props<T extends GridItem> {
  items: readonly T[];
  label: string;
  disabled: boolean;
  onPick: (item: T) => void;
  /** ArrowUp from the top of a column: the field above takes the focus back. */
  onLeave: () => void;
  /** The keys moved to another tile (its index among the shown tiles, and how many are shown). */
  onMove?: (index: number, shown: number) => void;
}

/** The tiles of a GIF or template list in masonry columns, one focusable tile at a time. */
export function GifTileGrid<T extends GridItem>({ items, label, disabled, onPick, onLeave, onMove }: Props<T>) {
  const box = useRef<HTMLDivElement>(null);
  const [width, setWidth] = useState(0);
  const [failed, setFailed] = useState<ReadonlySet<string>>(() => new Set());
  const [active, setActive] = useState(0);
  const focusAfter = useRef(false);

  useLayoutEffect(() => {
    const el = box.current;
    if (!el) return;
    setWidth(el.clientWidth);
    const observer = new ResizeObserver(() => setWidth(el.clientWidth));
    observer.observe(el);
    return () => observer.disconnect();
  }, []);

  const shown = items.filter((item) => !failed.has(item.id));
  const layout = masonryLayout(shown, width);
  const current = active < shown.length ? active : 0;

  useEffect(() => {
    if (active >= shown.length && active !== 0) setActive(0);
  }, [active, shown.length]);

  useEffect(() => {
    if (!focusAfter.current) return;
    focusAfter.current = false;
    const tile = box.current?.querySelector<HTMLElement>(`[data-index="${current}"]`);
    tile?.focus();
    tile?.scrollIntoView({ block: 'nearest' });
  }, [current]);

  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if (event.key === 'Enter' || event.key === ' ') {
      event.preventDefault();
      if (!disabled && shown[current]) onPick(shown[current]);
      return;
    }
    const next = gridKeyNavigation(layout.tiles, current, event.key);
    if (next === null) return;
    event.preventDefault();
    if (next === 'search') {
      onLeave();
      return;
    }
    focusAfter.current = true;
    setActive(next);
    if (next === current) box.current?.querySelector<HTMLElement>(`[data-index="${next}"]`)?.focus();
    onMove?.(next, shown.length);
  };

  return (
    <div ref={box} className="gif-grid" role="listbox" aria-label={label} aria-disabled={disabled || undefined} style={{ height: layout.height }} onKeyDown={onKeyDown}>
      {shown.map((item, index) => {
        const tile = layout.tiles[index];
        return (
          <div
            key={item.id}
            role="option"
            className="gif-tile"
            data-index={index}
            aria-selected={index === current}
            aria-label={item.title}
            aria-disabled={disabled || undefined}
            title={item.attribution || item.title}
            tabIndex={index === current ? 0 : -1}
            style={{ left: tile.left, top: tile.top, width: tile.width, height: tile.height }}
            onFocus={() => setActive(index)}
            onClick={() => {
              if (!disabled) onPick(item);
            }}
          >
            <img
              src={absoluteUrl(item.previewUrl)}
              alt=""
              loading="lazy"
              decoding="async"
              draggable={false}
              onError={() => setFailed((old) => new Set(old).add(item.id))}
            />
          </div>
        );
      })}
    </div>
  );
}

/** Focuses the grid's active tile; false when the grid shows none. */
export function focusGrid(scope: HTMLElement | null): boolean {
  const tile = scope?.querySelector<HTMLElement>('.gif-tile[tabindex="0"]');
  tile?.focus();
  return Boolean(tile);
}
