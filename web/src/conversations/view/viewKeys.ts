// The keys the open conversation answers on the window: End and Alt+↓ to the latest, the frame's
// search key, and Escape for what the view holds open. Dialogs and menus take their keys first.
import { useEffect, useRef } from 'react';

const SCROLL_KEYS = new Set(['PageUp', 'PageDown', 'Home', 'End', 'ArrowUp', 'ArrowDown', ' ']);

const isTextField = (target: EventTarget | null) =>
  target instanceof HTMLElement && (target.isContentEditable || target.closest('input, textarea, select, [contenteditable="true"], [contenteditable=""]') !== null);

const overlayOpen = () => document.querySelector('.modal, .ctx-menu') !== null;

interface ListKeysOptions {
  /** The view is in the active pane, or in no pane. */
  active: boolean;
  embedded: boolean;
  jumpLatest: () => void;
  /** A scroll key outside text fields: the user's own scrolling. */
  onScrollKey: () => void;
  openSearch: () => void;
}

/** End and Alt+↓ go to the latest; scroll keys count as the user's own scrolling; the frame's search key opens the search. */
export function useListKeys({ active, embedded, jumpLatest, onScrollKey, openSearch }: ListKeysOptions): void {
  const scrollKey = useRef(onScrollKey);
  scrollKey.current = onScrollKey;
  useEffect(() => {
    if (!active) return;
    const onKey = (event: KeyboardEvent) => {
      const inField = isTextField(event.target);
      if (SCROLL_KEYS.has(event.key) && !inField) scrollKey.current();
      if (embedded || inField || overlayOpen()) return;
      if ((event.key === 'End' && !event.altKey && !event.ctrlKey && !event.metaKey) || (event.key === 'ArrowDown' && event.altKey)) {
        event.preventDefault();
        jumpLatest();
      }
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [active, embedded, jumpLatest]);

  // The frame's search key opens the search of the conversation in front.
  const search = useRef(openSearch);
  search.current = openSearch;
  useEffect(() => {
    if (!active || embedded) return;
    const open = () => search.current();
    window.addEventListener('tolmur:chat-search', open);
    return () => window.removeEventListener('tolmur:chat-search', open);
  }, [active, embedded]);
}

/** Escape, while `on` and unless a dialog or a menu takes it. */
export function useEscape(on: boolean, onEscape: () => void): void {
  const handler = useRef(onEscape);
  handler.current = onEscape;
  useEffect(() => {
    if (!on) return;
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape' && !overlayOpen()) handler.current();
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [on]);
}
