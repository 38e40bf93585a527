// The "⋯" button of a conversation's head and the popover it opens: the chat's options and resources
// (its counters bar among them). It lives in the page's body so the head's overflow cannot clip it,
// and stays mounted while closed so what it hosts keeps its state.
import { createContext, useCallback, useEffect, useId, useLayoutEffect, useRef, useState, type MouseEvent, type ReactNode } from 'react';
import { createPortal } from 'react-dom';
import { translate, useLanguage } from '../../frame/i18n';
import { usePaperHost } from '../../frame/overlays';
import './headerBar.css';

/** Whether the popover that hosts a child is open (false outside any popover). */
export const HeaderPopoverContext = createContext(false);

/** The "⋯" button of the popover that hosts a child, so the child can tell where in the page the head stands. */
export const HeaderAnchorContext = createContext<HTMLElement | null>(null);

const EDGE = 8;
const GAP = 6;
const MENU_OR_MODAL = '.ctx-menu, .modal';
const ENABLED = 'button:not(:disabled), [href], input:not(:disabled), select:not(:disabled), textarea:not(:disabled), [tabindex]:not([tabindex="-1"])';

/** Where a popover of w × h opens under its button, kept 8 px inside the window. */
export function popoverPosition(button: { right: number; bottom: number }, w: number, h: number, width: number, height: number) {
  return {
    left: Math.max(EDGE, Math.min(button.right - w, width - w - EDGE)),
    top: Math.max(EDGE, Math.min(button.bottom + GAP, height - h - EDGE)),
  };
}

const isShown = (element: Element) => element instanceof HTMLElement && element.getClientRects().length > 0;

function firstEnabled(root: Element): HTMLElement | null {
  return Array.from(root.querySelectorAll<HTMLElement>(ENABLED)).find(isShown) ?? null;
}

/** The menu or dialog shown last, which is the one on top. */
function topOverlay(): HTMLElement | null {
  const shown = Array.from(document.querySelectorAll<HTMLElement>(MENU_OR_MODAL)).filter(isShown);
  return shown[shown.length - 1] ?? null;
}

export function OverflowPopover({ children }: { children: ReactNode }) {
  useLanguage();
  const [open, setOpen] = useState(false);
  const buttonRef = useRef<HTMLButtonElement>(null);
  const panelRef = useRef<HTMLDivElement>(null);
  const focusedBefore = useRef<Element | null>(null);
  const [place, setPlace] = useState({ left: EDGE, top: EDGE });
  const [anchor, setAnchor] = useState<HTMLElement | null>(null);
  const host = usePaperHost();
  const id = useId();

  const close = useCallback((refocus: boolean) => {
    setOpen(false);
    if (refocus) buttonRef.current?.focus();
  }, []);

  const reposition = useCallback(() => {
    const button = buttonRef.current;
    const panel = panelRef.current;
    if (!button || !panel) return;
    setPlace(popoverPosition(button.getBoundingClientRect(), panel.offsetWidth, panel.offsetHeight, window.innerWidth, window.innerHeight));
  }, []);

  useLayoutEffect(() => {
    setAnchor(buttonRef.current);
  }, []);

  useLayoutEffect(() => {
    if (!open) return;
    reposition();
    const panel = panelRef.current;
    if (panel) firstEnabled(panel)?.focus({ preventScroll: true });
    window.addEventListener('resize', reposition);
    const watcher = typeof ResizeObserver === 'function' && panel ? new ResizeObserver(reposition) : null;
    if (watcher && panel) watcher.observe(panel);
    return () => {
      window.removeEventListener('resize', reposition);
      watcher?.disconnect();
    };
  }, [open, reposition]);

  useEffect(() => {
    if (!open) return;
    const inside = (target: EventTarget | null) =>
      target instanceof Node && (buttonRef.current?.contains(target) || panelRef.current?.contains(target));
    const inMenu = (target: EventTarget | null) => target instanceof Element && target.closest('.ctx-menu') !== null;
    const inMenuOrModal = (target: EventTarget | null) => target instanceof Element && target.closest(`${MENU_OR_MODAL}, .overlay`) !== null;
    const onPointer = (event: PointerEvent) => {
      if (!inside(event.target) && !inMenu(event.target)) close(false);
    };
    const onFocus = (event: FocusEvent) => {
      if (!inside(event.target) && !inMenuOrModal(event.target)) close(false);
    };
    const onKey = (event: KeyboardEvent) => {
      // A menu or dialog over the popover takes its own Escape first.
      if (event.key !== 'Escape' || document.querySelector(MENU_OR_MODAL)) return;
      event.stopPropagation();
      close(true);
    };
    const onNavigate = () => close(false);
    document.addEventListener('pointerdown', onPointer, true);
    document.addEventListener('focusin', onFocus);
    window.addEventListener('keydown', onKey, true);
    window.addEventListener('tolmur:navigate', onNavigate);
    return () => {
      document.removeEventListener('pointerdown', onPointer, true);
      document.removeEventListener('focusin', onFocus);
      window.removeEventListener('keydown', onKey, true);
      window.removeEventListener('tolmur:navigate', onNavigate);
    };
  }, [open, close]);

  const onClickCapture = () => {
    focusedBefore.current = document.activeElement;
  };

  const onClick = (event: MouseEvent<HTMLDivElement>) => {
    if (!(event.target instanceof Element) || !event.target.closest('[data-close-header]')) return;
    const before = focusedBefore.current;
    setOpen(false);
    requestAnimationFrame(() => {
      // The action may have put the focus somewhere of its own (a dialog's field, the composer): it stays.
      const now = document.activeElement;
      if (now && now !== document.body && now !== before && isShown(now)) return;
      const overlay = topOverlay();
      if (overlay) (firstEnabled(overlay) ?? overlay).focus();
      else buttonRef.current?.focus();
    });
  };

  const label = translate('hbar.chatOptionsResources');
  const panel = (
    <div
      ref={panelRef}
      id={id}
      className="head-popover"
      role="dialog"
      aria-label={label}
      hidden={!open}
      tabIndex={-1}
      style={{ left: place.left, top: place.top }}
      onClickCapture={onClickCapture}
      onClick={onClick}
    >
      <div className="head-popover-title">
        <h2>{translate('hbar.chatOptions')}</h2>
        <button type="button" className="icon-btn" aria-label={translate('hbar.closeChatOptions')} onClick={() => close(true)}>
          ×
        </button>
      </div>
      <HeaderAnchorContext.Provider value={anchor}>
        <HeaderPopoverContext.Provider value={open}>{children}</HeaderPopoverContext.Provider>
      </HeaderAnchorContext.Provider>
    </div>
  );
  const more = translate('hbar.moreChatOptions');
  return (
    <>
      <button
        ref={buttonRef}
        type="button"
        className="icon-btn head-more"
        aria-haspopup="dialog"
        aria-expanded={open}
        aria-controls={id}
        aria-label={more}
        title={more}
        onClick={() => setOpen((was) => !was)}
      >
        ⋯
      </button>
      {createPortal(panel, host ?? document.body)}
    </>
  );
}
