import { useEffect, useRef, useState, type KeyboardEvent, type PointerEvent, type RefObject } from 'react';
import { translate } from '../../frame/i18n';
import {
  clampProviderSidebarWidth,
  providerSidebarLimits,
  readProviderWidth,
  resizeGesture,
  storeProviderWidth,
  type Provider,
  type ProviderSidebarLimits,
  type ResizeGesture,
} from './providerWidth';

const RESIZING_CLASS = 'provider-sidebar-is-resizing';
const WIDTH_VAR = '--provider-sidebar-width';
const GESTURE_KEYS = new Set(['ArrowLeft', 'ArrowRight', 'Home', 'End']);

interface OpenGesture {
  gesture: ResizeGesture;
  pointerId: number | null;
  startX: number;
  startWidth: number;
}

function measure(shell: HTMLElement): ProviderSidebarLimits {
  const zoom = Number.parseFloat(getComputedStyle(shell).getPropertyValue('--ui-zoom'));
  const rail = shell.querySelector<HTMLElement>('.rail');
  return providerSidebarLimits(shell.getBoundingClientRect().width, rail?.getBoundingClientRect().width ?? 0, zoom);
}

/** The separator on the right edge of the mail or WhatsApp sidebar. */
export function ProviderSidebarResizer({ shellRef, provider }: { shellRef: RefObject<HTMLElement | null>; provider: Provider }) {
  const stored = useRef(readProviderWidth(provider));
  const limits = useRef<ProviderSidebarLimits>({ min: 0, max: 0, zoom: 1 });
  const open = useRef<OpenGesture | null>(null);
  const separator = useRef<HTMLDivElement>(null);
  const [aria, setAria] = useState({ min: 0, max: 0, now: 0 });

  /** Shows a width given at text size 1, clamped to the fresh limits. */
  const show = (unzoomed: number) => {
    const shell = shellRef.current;
    if (!shell) return;
    const l = measure(shell);
    limits.current = l;
    const shown = clampProviderSidebarWidth(unzoomed * l.zoom, l);
    shell.style.setProperty(WIDTH_VAR, `${shown}px`);
    setAria({ min: Math.round(l.min), max: Math.round(l.max), now: Math.round(shown) });
  };
  const showRef = useRef(show);
  showRef.current = show;

  const shownWidth = () => clampProviderSidebarWidth(stored.current * limits.current.zoom, limits.current);

  const begin = (pointerId: number | null, startX: number): OpenGesture => {
    const startWidth = shownWidth();
    const gesture = resizeGesture(
      stored.current,
      (w) => {
        stored.current = w;
        showRef.current(w);
      },
      (w) => storeProviderWidth(provider, w),
    );
    open.current = { gesture, pointerId, startX, startWidth };
    return open.current;
  };

  const end = (how: 'finish' | 'cancel') => {
    const current = open.current;
    if (!current) return;
    open.current = null;
    // The committed width is what was last applied; a cancel applies the start width again.
    current.gesture[how]();
    if (current.pointerId !== null) {
      document.documentElement.classList.remove(RESIZING_CLASS);
      try {
        separator.current?.releasePointerCapture(current.pointerId);
      } catch {
        // Capture already lost.
      }
    }
  };
  const endRef = useRef(end);
  endRef.current = end;

  useEffect(() => {
    const shell = shellRef.current;
    showRef.current(stored.current);
    if (!shell) return;
    const observer = new ResizeObserver(() => showRef.current(stored.current));
    observer.observe(shell);
    const rail = shell.querySelector('.rail');
    if (rail) observer.observe(rail);
    const cancel = () => endRef.current('cancel');
    const onKey = (event: globalThis.KeyboardEvent) => {
      if (event.key === 'Escape') cancel();
    };
    const onVisibility = () => {
      if (document.hidden) cancel();
    };
    window.addEventListener('blur', cancel);
    window.addEventListener('keydown', onKey);
    document.addEventListener('visibilitychange', onVisibility);
    return () => {
      observer.disconnect();
      window.removeEventListener('blur', cancel);
      window.removeEventListener('keydown', onKey);
      document.removeEventListener('visibilitychange', onVisibility);
      cancel();
      shell.style.removeProperty(WIDTH_VAR);
    };
  }, [shellRef]);

  const onPointerDown = (event: PointerEvent<HTMLDivElement>) => {
    if (!event.isPrimary || event.button !== 0 || open.current) return;
    event.preventDefault();
    event.currentTarget.focus();
    try {
      event.currentTarget.setPointerCapture(event.pointerId);
    } catch {
      // A synthetic pointer cannot be captured; the moves still arrive here.
    }
    begin(event.pointerId, event.clientX);
    document.documentElement.classList.add(RESIZING_CLASS);
  };

  const onPointerMove = (event: PointerEvent<HTMLDivElement>) => {
    const current = open.current;
    if (!current || current.pointerId !== event.pointerId) return;
    const shell = shellRef.current;
    const l = shell ? measure(shell) : limits.current;
    current.gesture.update(clampProviderSidebarWidth(current.startWidth + (event.clientX - current.startX), l) / l.zoom);
  };

  const onPointerEnd = (how: 'finish' | 'cancel') => (event: PointerEvent<HTMLDivElement>) => {
    if (open.current?.pointerId === event.pointerId) end(how);
  };

  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if (event.key === 'Escape') {
      end('cancel');
      return;
    }
    if (!GESTURE_KEYS.has(event.key)) return;
    event.preventDefault();
    if (open.current?.pointerId != null) return;
    const current = open.current ?? begin(null, 0);
    const l = limits.current;
    const step = (event.shiftKey ? 48 : 16) * l.zoom;
    const now = shownWidth();
    const next =
      event.key === 'Home' ? l.min : event.key === 'End' ? l.max : now + (event.key === 'ArrowRight' ? step : -step);
    current.gesture.update(clampProviderSidebarWidth(next, l) / l.zoom);
  };

  const onKeyUp = (event: KeyboardEvent<HTMLDivElement>) => {
    if (GESTURE_KEYS.has(event.key) && open.current && open.current.pointerId === null) end('finish');
  };

  const name = provider === 'mail' ? translate('layout.mail') : 'WhatsApp';
  return (
    <div
      ref={separator}
      className="provider-sidebar-resize"
      role="separator"
      aria-orientation="vertical"
      tabIndex={0}
      aria-controls={`provider-sidebar-${provider}`}
      aria-valuemin={aria.min}
      aria-valuemax={aria.max}
      aria-valuenow={aria.now}
      aria-valuetext={translate('layout.nowPixels', { now: aria.now })}
      aria-label={translate('layout.resizeNameSidebar', { name })}
      title={translate('layout.dragResizeArrows')}
      onPointerDown={onPointerDown}
      onPointerMove={onPointerMove}
      onPointerUp={onPointerEnd('finish')}
      onPointerCancel={onPointerEnd('cancel')}
      onLostPointerCapture={onPointerEnd('cancel')}
      onKeyDown={onKeyDown}
      onKeyUp={onKeyUp}
      onBlur={() => {
        if (open.current && open.current.pointerId === null) end('finish');
      }}
    />
  );
}
