import type { MouseEvent as ReactMouseEvent, TouchEvent as ReactTouchEvent } from 'react';
import { errorText } from '../i18n';
import { tinyStore } from './tinyStore';
import { showToast } from './toasts';

export interface MenuItem {
  label?: string;
  icon?: string;
  hint?: string;
  danger?: boolean;
  disabled?: boolean;
  divider?: boolean;
  items?: MenuItem[];
  onSelect?: () => void;
}

export interface ContextMenuState {
  x: number;
  y: number;
  items: MenuItem[];
}

export const contextMenuStore = tinyStore<ContextMenuState | null>(null);

/** Opens one menu at a point in window coordinates, replacing any open menu. */
export function openContextMenu(x: number, y: number, items: readonly MenuItem[]): void {
  contextMenuStore.set({ x, y, items: items.filter((item) => item.divider || item.label) });
}

export function closeContextMenu(): void {
  if (contextMenuStore.get()) contextMenuStore.set(null);
}

export function currentContextMenu(): ContextMenuState | null {
  return contextMenuStore.get();
}

type ItemsSource = () => MenuItem[];

/**
 * The right-click handler of an element with a menu; a keyboard-made event (at 0) opens beside the element.
 * Items still to be fetched open once they are there; a failure to fetch them shows as a toast.
 */
export function contextMenuOpener(getItems: () => MenuItem[] | Promise<MenuItem[]>) {
  return (event: ReactMouseEvent<Element>) => {
    event.preventDefault();
    event.stopPropagation();
    const rect = (event.currentTarget as Element).getBoundingClientRect();
    const x = event.clientX === 0 ? rect.left + 16 : event.clientX;
    const y = event.clientY === 0 ? rect.top + rect.height / 2 : event.clientY;
    openContextMenuOf(x, y, getItems());
  };
}

/** Opens a menu whose items may still be on their way: once they are there, or as a toast when they fail. */
export function openContextMenuOf(x: number, y: number, items: readonly MenuItem[] | Promise<readonly MenuItem[]>): void {
  if (items instanceof Promise) items.then((list) => openContextMenu(x, y, list), (err: unknown) => showToast(errorText(err)));
  else openContextMenu(x, y, items);
}

const MOVE_TOLERANCE = 10;

/** Touch handlers that open the menu after a press held still for `ms`. */
export function longPressProps(getItems: ItemsSource, ms = 480) {
  let timer: ReturnType<typeof setTimeout> | null = null;
  let start = { x: 0, y: 0 };
  const cancel = () => {
    if (timer !== null) clearTimeout(timer);
    timer = null;
  };
  return {
    onTouchStart(event: ReactTouchEvent<Element>) {
      const touch = event.touches[0];
      if (!touch) return;
      start = { x: touch.clientX, y: touch.clientY };
      cancel();
      timer = setTimeout(() => {
        timer = null;
        try {
          navigator.vibrate?.(10);
        } catch {
          // Vibration is a courtesy.
        }
        openContextMenu(start.x, start.y, getItems());
      }, ms);
    },
    onTouchMove(event: ReactTouchEvent<Element>) {
      const touch = event.touches[0];
      if (!touch) return;
      if (Math.abs(touch.clientX - start.x) > MOVE_TOLERANCE || Math.abs(touch.clientY - start.y) > MOVE_TOLERANCE) cancel();
    },
    onTouchEnd() {
      cancel();
    },
  };
}

/** Right click and long press together; spread on every element that has a menu. */
export function contextMenuProps(getItems: ItemsSource) {
  return { onContextMenu: contextMenuOpener(getItems), ...longPressProps(getItems, 480) };
}
