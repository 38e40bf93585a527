import type { ReactNode } from 'react';
import { createPortal } from 'react-dom';
import { tinyStore, useTinyStore } from './tinyStore';

const paperHost = tinyStore<HTMLElement | null>(null);

/** Pulls dialogs, menus and toasts inside a full-screen view (the call window) while it is set. */
export function setPaperHost(element: HTMLElement | null): void {
  if (paperHost.get() !== element) paperHost.set(element);
}

export function usePaperHost(): HTMLElement | null {
  return useTinyStore(paperHost);
}

export function PaperPortal({ children }: { children: ReactNode }) {
  const host = usePaperHost();
  if (!host) return <>{children}</>;
  return createPortal(<div className="on-paper overlay-in-host">{children}</div>, host);
}
