// A full-window image viewer: fit, zoom at the pointer, pan, pinch, keyboard control and browsing.
import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState, type MouseEvent as ReactMouseEvent, type PointerEvent as ReactPointerEvent, type TouchEvent as ReactTouchEvent } from 'react';
import { translate } from '../../frame/i18n';
import { contextMenuProps, type MenuItem } from '../../frame/overlays';
import {
  FITTED,
  MAX_SCALE,
  canPan,
  clampPan,
  fitScale,
  lowestScale,
  scaleOf,
  wheelFactor,
  wheelPixels,
  zoomAt,
  type Point,
  type Size,
  type View,
} from './geometry';

export interface ImageViewerProps {
  name: string;
  url: string | null;
  failed: boolean;
  count: string;
  onClose: () => void;
  onDownload: () => void;
  onPrevious?: () => void;
  onNext?: () => void;
  imageMenu: MenuItem[];
}

const STEP = 1.25;
const PAN_STEP = 60;
const NO_SIZE: Size = { width: 0, height: 0 };

function focusables(root: HTMLElement): HTMLElement[] {
  return [...root.querySelectorAll<HTMLElement>('button:not([disabled]), [tabindex="0"]')];
}

/** Tab and Shift+Tab go round the viewer's controls and never leave it. */
function cycleFocus(root: HTMLElement, back: boolean): void {
  const list = focusables(root);
  if (list.length === 0) return;
  const at = list.indexOf(document.activeElement as HTMLElement);
  const next = back ? (at <= 0 ? list.length - 1 : at - 1) : at === -1 || at === list.length - 1 ? 0 : at + 1;
  list[next]!.focus();
}

export function ImageViewer({ name, url, failed, count, onClose, onDownload, onPrevious, onNext, imageMenu }: ImageViewerProps) {
  const rootRef = useRef<HTMLDivElement>(null);
  const stageRef = useRef<HTMLDivElement>(null);
  const [natural, setNatural] = useState<Size>(NO_SIZE);
  const [viewport, setViewport] = useState<Size>(NO_SIZE);
  const [view, setViewState] = useState<View>(FITTED);
  const [loadError, setLoadError] = useState(false);
  const [dragging, setDragging] = useState(false);
  const pointers = useRef(new Map<number, Point>());

  const ready = Boolean(url) && natural.width > 0 && !failed && !loadError;
  const fit = fitScale(natural, viewport);
  const scale = scaleOf(view, fit);

  // Listeners read the latest geometry without being added again on every change.
  const live = useRef({ ready, natural, viewport, view });
  live.current = { ready, natural, viewport, view };
  const setView = useCallback((next: View) => {
    live.current = { ...live.current, view: next };
    setViewState(next);
  }, []);

  const zoomTo = useCallback(
    (value: number, at: Point = { x: 0, y: 0 }) => {
      const now = live.current;
      if (!now.ready) return;
      setView(zoomAt(now.view, value, at, now.natural, now.viewport));
    },
    [setView],
  );
  const currentScale = () => scaleOf(live.current.view, fitScale(live.current.natural, live.current.viewport));
  const fitNow = useCallback(() => setView(FITTED), [setView]);
  const actualSize = useCallback(() => {
    zoomTo(1);
    if (live.current.ready) setView({ zoom: live.current.view.zoom, pan: { x: 0, y: 0 } });
  }, [setView, zoomTo]);
  const panBy = useCallback(
    (dx: number, dy: number) => {
      const now = live.current;
      const s = scaleOf(now.view, fitScale(now.natural, now.viewport));
      setView({ zoom: now.view.zoom, pan: clampPan({ x: now.view.pan.x + dx, y: now.view.pan.y + dy }, now.natural, s, now.viewport) });
    },
    [setView],
  );

  const fromCentre = (clientX: number, clientY: number): Point => {
    const rect = stageRef.current!.getBoundingClientRect();
    return { x: clientX - (rect.left + rect.width / 2), y: clientY - (rect.top + rect.height / 2) };
  };

  useEffect(() => {
    const stage = stageRef.current!;
    const measure = () => setViewport({ width: stage.clientWidth, height: stage.clientHeight });
    measure();
    const observer = typeof ResizeObserver === 'undefined' ? null : new ResizeObserver(measure);
    observer?.observe(stage);
    stage.focus({ preventScroll: true });
    const onWheel = (event: WheelEvent) => {
      if (!live.current.ready || event.deltaY === 0) return;
      event.preventDefault();
      const rect = stage.getBoundingClientRect();
      const at = { x: event.clientX - (rect.left + rect.width / 2), y: event.clientY - (rect.top + rect.height / 2) };
      zoomTo(currentScale() * wheelFactor(wheelPixels(event.deltaY, event.deltaMode, stage.clientHeight)), at);
    };
    stage.addEventListener('wheel', onWheel, { passive: false });
    const held = pointers.current;
    return () => {
      observer?.disconnect();
      stage.removeEventListener('wheel', onWheel);
      held.clear();
    };
  }, [zoomTo]);

  // Keys pressed anywhere in the window belong to the viewer, except inside a context menu. The
  // listener comes and goes with the viewer's elements, so that no key falls between two viewers.
  const keys = useRef({ onClose, onPrevious, onNext });
  keys.current = { onClose, onPrevious, onNext };
  useLayoutEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      const root = rootRef.current;
      if (!root || (event.target instanceof Element && event.target.closest('.ctx-menu'))) return;
      if (event.metaKey || event.ctrlKey || event.altKey) return;
      const { onClose: close, onPrevious: previous, onNext: next } = keys.current;
      const actions: Record<string, (() => void) | undefined> = {
        Tab: () => cycleFocus(root, event.shiftKey),
        Escape: close,
        '+': () => zoomTo(currentScale() * STEP),
        '=': () => zoomTo(currentScale() * STEP),
        '-': () => zoomTo(currentScale() / STEP),
        '0': fitNow,
        '1': actualSize,
        ArrowLeft: event.shiftKey ? () => panBy(PAN_STEP, 0) : previous,
        ArrowRight: event.shiftKey ? () => panBy(-PAN_STEP, 0) : next,
        ArrowUp: () => panBy(0, PAN_STEP),
        ArrowDown: () => panBy(0, -PAN_STEP),
      };
      const action = actions[event.key];
      if (!action) return;
      event.preventDefault();
      event.stopPropagation();
      action();
    };
    window.addEventListener('keydown', onKey, true);
    return () => window.removeEventListener('keydown', onKey, true);
  }, [actualSize, fitNow, panBy, zoomTo]);

  const onPointerDown = (event: ReactPointerEvent<HTMLDivElement>) => {
    if (event.button !== 0 || !ready) return;
    stageRef.current!.focus({ preventScroll: true });
    pointers.current.set(event.pointerId, { x: event.clientX, y: event.clientY });
    try {
      event.currentTarget.setPointerCapture(event.pointerId);
    } catch {
      // A pointer the browser no longer tracks: the move events still come while it is over the stage.
    }
    setDragging(true);
  };
  const onPointerMove = (event: ReactPointerEvent<HTMLDivElement>) => {
    const held = pointers.current;
    const last = held.get(event.pointerId);
    if (!last) return;
    const now = { x: event.clientX, y: event.clientY };
    const other = [...held].find(([id]) => id !== event.pointerId)?.[1];
    if (other) {
      const before = Math.hypot(last.x - other.x, last.y - other.y);
      const after = Math.hypot(now.x - other.x, now.y - other.y);
      if (before > 0) zoomTo(currentScale() * (after / before), fromCentre((now.x + other.x) / 2, (now.y + other.y) / 2));
    } else {
      panBy(now.x - last.x, now.y - last.y);
    }
    held.set(event.pointerId, now);
  };
  const forget = (event: ReactPointerEvent<HTMLDivElement>) => {
    pointers.current.delete(event.pointerId);
    if (pointers.current.size === 0) setDragging(false);
  };
  const onDoubleClick = (event: ReactMouseEvent<HTMLDivElement>) => {
    if (!ready) return;
    if (view.zoom === null) zoomTo(fit < 1 ? 1 : 2, fromCentre(event.clientX, event.clientY));
    else fitNow();
  };

  // One set of menu handlers for the viewer's life: the long-press timer must survive the renders a
  // gesture causes, and a second finger means a pinch, never a long press.
  const menuItems = useRef(imageMenu);
  menuItems.current = imageMenu;
  const menu = useMemo(() => {
    const props = contextMenuProps(() => menuItems.current);
    return {
      ...props,
      onTouchStart: (event: ReactTouchEvent<Element>) => (event.touches.length === 1 ? props.onTouchStart(event) : props.onTouchEnd()),
    };
  }, []);

  const shownName = count ? `${name} · ${count}` : name;
  const stageClass = `viewer-stage${ready && canPan(natural, scale, viewport) ? ' can-pan' : ''}${dragging ? ' is-dragging' : ''}`;
  return (
    <div ref={rootRef} className="modal image-viewer" role="dialog" aria-modal="true" aria-label={translate('att.viewer')}>
      <div className="viewer-bar">
        <span className="viewer-name" title={shownName}>
          {shownName}
        </span>
        <div className="viewer-zoom" role="group" aria-label={translate('image.imageZoom')}>
          <button
            type="button"
            className="icon-btn"
            aria-label={translate('image.zoomOut')}
            title={translate('image.zoomOutTip')}
            disabled={!ready || scale <= lowestScale(fit)}
            onClick={() => zoomTo(scale / STEP)}
          >
            −
          </button>
          <span className="viewer-percent" aria-live="polite">
            {ready ? `${Math.round(scale * 100)}%` : '—'}
          </span>
          <button
            type="button"
            className="icon-btn"
            aria-label={translate('image.zoomIn')}
            title={translate('image.zoomInTip')}
            disabled={!ready || scale >= MAX_SCALE}
            onClick={() => zoomTo(scale * STEP)}
          >
            +
          </button>
          <button type="button" className="btn" title={translate('image.fitTip')} aria-pressed={view.zoom === null} onClick={fitNow}>
            {translate('image.fit')}
          </button>
          <button
            type="button"
            className="btn"
            aria-label={translate('image.actualSize')}
            title={translate('image.actualSizeTip')}
            onClick={actualSize}
          >
            100%
          </button>
        </div>
        <button type="button" className="icon-btn" aria-label={translate('att.download')} title={translate('att.download')} onClick={onDownload}>
          ⤓
        </button>
        <button type="button" className="icon-btn" aria-label={translate('common.close')} title={translate('common.close')} onClick={onClose}>
          ×
        </button>
      </div>
      <div className="viewer-body">
        <button type="button" className="icon-btn viewer-step" aria-label={translate('att.prev')} disabled={!onPrevious} onClick={onPrevious}>
          ‹
        </button>
        <div
          ref={stageRef}
          className={stageClass}
          tabIndex={0}
          aria-label={translate('image.imagePlusMinus')}
          onPointerDown={onPointerDown}
          onPointerMove={onPointerMove}
          onPointerUp={forget}
          onPointerCancel={forget}
          onLostPointerCapture={forget}
          onDoubleClick={onDoubleClick}
        >
          {failed || loadError ? (
            <span className="viewer-note">{translate('att.unavailable')}</span>
          ) : !url ? (
            <span className="viewer-note">{translate('common.loading')}</span>
          ) : null}
          {url && !failed ? (
            <img
              className="gallery-image"
              src={url}
              alt={name}
              draggable={false}
              style={{
                width: natural.width * scale,
                height: natural.height * scale,
                transform: `translate(-50%, -50%) translate(${view.pan.x}px, ${view.pan.y}px)`,
                visibility: ready ? 'visible' : 'hidden',
              }}
              onLoad={(event) => {
                setLoadError(false);
                setNatural({ width: event.currentTarget.naturalWidth, height: event.currentTarget.naturalHeight });
              }}
              onError={() => {
                setLoadError(true);
                setNatural(NO_SIZE);
                setView(FITTED);
              }}
              {...menu}
            />
          ) : null}
        </div>
        <button type="button" className="icon-btn viewer-step" aria-label={translate('att.next')} disabled={!onNext} onClick={onNext}>
          ›
        </button>
      </div>
      <p className="viewer-hint small">
        {translate('image.doubleClickFit')}
      </p>
    </div>
  );
}
