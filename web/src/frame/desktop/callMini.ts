// The call mini window: while a call runs with the main window closed, the same window comes back
// small, in the bottom right corner and above the others; switching back puts it where it was.
import type { ShellWindow } from './shellWindow';

export interface SavedWindowGeometry {
  width: number;
  height: number;
  x: number;
  y: number;
  minWidth: number;
  minHeight: number;
}

export const MINI_CLASS = 'call-mini';
const RESTORE_MIN = { width: 380, height: 560 };
const MINI_MIN = { width: 300, height: 220 };
const MINI_SIZE = { width: 400, height: 340 };
/** The mini window's distance from the right and bottom edges of the available screen, frame included. */
const MINI_OFFSET = { right: 420, bottom: 380 };

export interface CallMiniSwitch {
  set(on: boolean): Promise<void>;
  saved(): SavedWindowGeometry | null;
}

/**
 * A failing window operation ends the switch at that step, without roll-back, and the failure goes to
 * the caller; the geometry saved by "on" is kept (or already forgotten by "off") all the same.
 */
export function callMiniSwitch(win: ShellWindow, root: HTMLElement, screen: Pick<Screen, 'availWidth' | 'availHeight'>): CallMiniSwitch {
  let saved: SavedWindowGeometry | null = null;

  async function on(): Promise<void> {
    const scale = await win.scaleFactor();
    const size = await win.innerSize();
    const position = await win.outerPosition();
    // Another switch may have run while these answers were awaited.
    if (saved) return;
    saved = {
      width: size.width / scale,
      height: size.height / scale,
      x: position.x / scale,
      y: position.y / scale,
      minWidth: RESTORE_MIN.width,
      minHeight: RESTORE_MIN.height,
    };
    root.classList.add(MINI_CLASS);
    await win.setMinSize(MINI_MIN.width, MINI_MIN.height);
    await win.setSize(MINI_SIZE.width, MINI_SIZE.height);
    await win.setPosition(
      Math.max(0, screen.availWidth - MINI_OFFSET.right),
      Math.max(0, screen.availHeight - MINI_OFFSET.bottom),
    );
    await win.setAlwaysOnTop(true);
    await win.show();
    await win.unminimize();
  }

  async function off(geometry: SavedWindowGeometry): Promise<void> {
    root.classList.remove(MINI_CLASS);
    await win.setAlwaysOnTop(false);
    await win.setMinSize(geometry.minWidth, geometry.minHeight);
    await win.setSize(geometry.width, geometry.height);
    await win.setPosition(geometry.x, geometry.y);
    await win.setFocus();
  }

  return {
    async set(wanted) {
      if (wanted && !saved) return on();
      if (!wanted && saved) {
        const geometry = saved;
        saved = null;
        return off(geometry);
      }
    },
    saved: () => saved,
  };
}
