import type { ReactNode } from 'react';
import { PaperPortal } from './paper';
import { tinyStore, useTinyStore } from './tinyStore';

/** Builds the dialog to show; it hands `close` on as the dialog's `onClose`. */
export type OverlayRender = (close: () => void) => ReactNode;

const overlay = tinyStore<OverlayRender | null>(null);
const waiting = new Map<OverlayRender, () => void>();

/** Shows one dialog, replacing the current one without telling it. */
export function openOverlay(render: OverlayRender): void {
  // A replaced dialog's waiter is dropped unresolved: it never completes.
  for (const old of [...waiting.keys()]) if (old !== render) waiting.delete(old);
  overlay.set(render);
}

export function closeOverlay(): void {
  const render = overlay.get();
  overlay.set(null);
  if (render) {
    const done = waiting.get(render);
    waiting.delete(render);
    done?.();
  }
}

export function currentOverlay(): OverlayRender | null {
  return overlay.get();
}

/**
 * Like `openOverlay`, completing once the dialog is closed through its close function. A dialog replaced
 * by another never completes.
 */
export function openOverlayAsync(render: OverlayRender): Promise<void> {
  return new Promise((resolve) => {
    // A wrapper per call, so the same render function opened twice waits twice apart.
    const own: OverlayRender = (close) => render(close);
    waiting.set(own, resolve);
    openOverlay(own);
  });
}

export function OverlayHost() {
  const render = useTinyStore(overlay);
  if (!render) return null;
  return <PaperPortal>{render(closeOverlay)}</PaperPortal>;
}
