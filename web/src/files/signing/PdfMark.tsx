import { useRef, type PointerEvent as ReactPointerEvent } from 'react';
import { translate } from '../../frame/i18n';
import { MARK_FONT, isSignatureMark, resizedWidth, type SignMark } from './marks';
import { SignatureImage } from './SavedTile';
import type { SavedSignature } from './useSignatures';

const EDGE_PX = 48;
const SCROLL_STEP = 14;
const MOVE_SLOP = 3;

export interface MarkActions {
  select: (id: string) => void;
  move: (id: string, x: number, y: number) => void;
  resize: (id: string, w: number, h: number) => void;
  /** Released over another page: the pointer's position there, less the grab offset, in fractions. */
  dropOnPage: (id: string, page: number, at: { x: number; y: number }) => void;
  editText: (id: string) => void;
  remove: (id: string) => void;
}

interface Press {
  kind: 'move' | 'resize';
  x: number;
  y: number;
  scroll: number;
  mark: SignMark;
  box: { width: number; height: number };
  grab: { x: number; y: number };
  moved: boolean;
}

/** The text size that fills the mark's box: its height × 0.78, or less when the text is wider. */
export function markFontSize(box: { width: number; height: number }, widthPerUnit: number): number {
  return Math.max(4, Math.min(box.height * 0.78, box.width / (widthPerUnit || 1)));
}

interface PdfMarkProps {
  mark: SignMark;
  signature: SavedSignature | undefined;
  editing: boolean;
  selected: boolean;
  box: { width: number; height: number };
  stage: () => HTMLElement | null;
  pageAt: (clientX: number, clientY: number) => { page: number; rect: DOMRect } | null;
  measure: (text: string, size: number) => number;
  actions: MarkActions;
}

/** A mark on its page box, in percent of the box; in signing mode it moves, resizes and changes page. */
export function PdfMark({ mark, signature, editing, selected, box, stage, pageAt, measure, actions }: PdfMarkProps) {
  const press = useRef<Press | null>(null);
  const text = mark.text ?? '';
  const style = { left: `${mark.x * 100}%`, top: `${mark.y * 100}%`, width: `${mark.w * 100}%`, height: `${mark.h * 100}%` };

  const start = (kind: Press['kind']) => (event: ReactPointerEvent<HTMLElement>) => {
    if (!editing || event.button > 0) return;
    event.stopPropagation();
    event.preventDefault();
    event.currentTarget.setPointerCapture?.(event.pointerId);
    const rect = (event.currentTarget.closest('.sign-mark') as HTMLElement).getBoundingClientRect();
    press.current = {
      kind,
      x: event.clientX,
      y: event.clientY,
      scroll: stage()?.scrollTop ?? 0,
      mark,
      box,
      grab: { x: event.clientX - rect.left, y: event.clientY - rect.top },
      moved: false,
    };
    actions.select(mark.id);
  };

  const onMove = (event: ReactPointerEvent<HTMLElement>) => {
    const p = press.current;
    if (!p) return;
    const scroller = stage();
    const dx = event.clientX - p.x;
    const dyScreen = event.clientY - p.y;
    if (Math.abs(dx) + Math.abs(dyScreen) > MOVE_SLOP) p.moved = true;
    if (!p.moved) return;
    if (p.kind === 'resize') {
      const startWidth = p.mark.w * p.box.width;
      const ratio = (p.mark.h * p.box.height) / startWidth;
      const width = resizedWidth(startWidth, dx, ratio, (1 - p.mark.x) * p.box.width, (1 - p.mark.y) * p.box.height);
      actions.resize(mark.id, width / p.box.width, (width * ratio) / p.box.height);
      return;
    }
    if (scroller) {
      const edges = scroller.getBoundingClientRect();
      if (event.clientY < edges.top + EDGE_PX) scroller.scrollTop -= SCROLL_STEP;
      else if (event.clientY > edges.bottom - EDGE_PX) scroller.scrollTop += SCROLL_STEP;
    }
    const dy = dyScreen + (scroller ? scroller.scrollTop - p.scroll : 0);
    actions.move(mark.id, p.mark.x + dx / p.box.width, p.mark.y + dy / p.box.height);
  };

  const onUp = (event: ReactPointerEvent<HTMLElement>) => {
    const p = press.current;
    press.current = null;
    if (!p) return;
    if (!p.moved) {
      const touch = event.pointerType === 'touch' || event.pointerType === 'pen';
      if (touch && selected && p.kind === 'move' && !isSignatureMark(mark)) actions.editText(mark.id);
      return;
    }
    if (p.kind !== 'move') return;
    const target = pageAt(event.clientX, event.clientY);
    if (!target || target.page === mark.page) return;
    actions.dropOnPage(mark.id, target.page, {
      x: (event.clientX - p.grab.x - target.rect.left) / target.rect.width,
      y: (event.clientY - p.grab.y - target.rect.top) / target.rect.height,
    });
  };

  const handlers = editing ? { onPointerMove: onMove, onPointerUp: onUp, onPointerCancel: () => (press.current = null) } : {};
  const fontSize = isSignatureMark(mark) ? 0 : markFontSize({ width: mark.w * box.width, height: mark.h * box.height }, measure(text, 1));
  return (
    <div
      className={`sign-mark ${mark.kind}${selected ? ' selected' : ''}${editing ? ' editing' : ''}`}
      style={style}
      data-mark={mark.id}
      onPointerDown={start('move')}
      onDoubleClick={editing && !isSignatureMark(mark) ? () => actions.editText(mark.id) : undefined}
      {...handlers}
    >
      {isSignatureMark(mark) ? (
        signature ? <SignatureImage s={signature} /> : <span className="spinner" />
      ) : (
        <span className="sign-mark-text" style={{ fontFamily: MARK_FONT, fontSize }}>
          {text}
        </span>
      )}
      {editing && selected ? (
        <>
          <button
            type="button"
            className="sign-mark-remove"
            aria-label={translate('sign.remove')}
            onPointerDown={(e) => e.stopPropagation()}
            onClick={() => actions.remove(mark.id)}
          >
            ×
          </button>
          <span className="sign-mark-handle" onPointerDown={start('resize')} />
        </>
      ) : null}
    </div>
  );
}
