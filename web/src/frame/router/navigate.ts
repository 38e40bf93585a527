import { useSyncExternalStore } from 'react';

/** The prefix under which the client lives; the client lives at the site root. */
export const basePath = '';

/** A site path (logos, icons) under the base path. */
export function withBase(path: string): string {
  return basePath + path;
}

const subscribers = new Set<() => void>();
/** Counts moves, so that a move to the same path with another query still re-renders the subscribers. */
let moves = 0;

function notify(): void {
  moves += 1;
  for (const callback of [...subscribers]) callback();
}

if (typeof window !== 'undefined') window.addEventListener('popstate', notify);

/**
 * Moves to a path (with its query string) without reloading. Moving to where the page already is does
 * nothing, so listeners of `tolmur:navigate` see only real moves.
 */
export function navigate(path: string, replace = false): void {
  const target = withBase(path);
  if (target === location.pathname + location.search) return;
  if (replace) history.replaceState(null, '', target);
  else history.pushState(null, '', target);
  const focused = document.activeElement;
  if (focused instanceof HTMLElement) focused.blur();
  window.dispatchEvent(new Event('tolmur:navigate'));
  notify();
}

function subscribePath(callback: () => void): () => void {
  subscribers.add(callback);
  return () => {
    subscribers.delete(callback);
  };
}

/** The current path without the base path; "/" at the site root. */
export function currentPathname(): string {
  const path = location.pathname.startsWith(basePath) ? location.pathname.slice(basePath.length) : location.pathname;
  return path || '/';
}

/** Re-renders its caller after every `navigate` and every back or forward move. */
export function usePathname(): string {
  useSyncExternalStore(subscribePath, movesSoFar, movesSoFar);
  return currentPathname();
}

function movesSoFar(): number {
  return moves;
}

/** A parameter of the current query string, or null. */
export function getQueryParam(name: string): string | null {
  return new URLSearchParams(location.search).get(name);
}
