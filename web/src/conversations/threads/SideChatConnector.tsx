// The curve from a message to the side chat open beside it, redrawn whenever either of them moves.
import { useEffect, useRef, useState } from 'react';

const r1 = (n: number) => Math.round(n * 10) / 10;

/** The path from the anchor row to the panel, relative to the host; null when there is nothing to link. */
export function connectorPath(host: HTMLElement, anchorId: string): string | null {
  const panel = [...host.children].find((el) => el.classList.contains('side-panel')) as HTMLElement | undefined;
  const list = host.querySelector<HTMLElement>('.conv-main .msgs');
  if (!panel || !list || getComputedStyle(panel).position === 'fixed') return null;
  const base = host.getBoundingClientRect();
  const p = panel.getBoundingClientRect();
  const l = list.getBoundingClientRect();
  const escaped = CSS.escape(anchorId);
  const anchor = host.querySelector(`.conv-main [data-mid="${escaped}"] .msg-body`) ?? host.querySelector(`[data-mid="${escaped}"]`);
  const panelLeft = p.left - base.left;
  const top = l.top - base.top + 6;
  const bottom = l.bottom - base.top - 6;
  let x0 = panelLeft - 40;
  let y0 = top;
  if (anchor) {
    const a = anchor.getBoundingClientRect();
    x0 = Math.min(a.right - base.left + 10, panelLeft - 40);
    y0 = Math.min(Math.max(a.top - base.top + Math.min(24, a.height / 2), top), bottom);
  }
  const x1 = panelLeft + 2;
  const y1 = Math.min(p.top - base.top + 96, p.bottom - base.top - 20);
  const mid = (x0 + x1) / 2;
  return `M${r1(x0)} ${r1(y0)} C${r1(mid)} ${r1(y0)} ${r1(mid)} ${r1(y1)} ${r1(x1)} ${r1(y1)}`;
}

export function SideChatConnector({ host, anchorId, color }: { host: HTMLElement | null; anchorId: string; color: string }) {
  const [shape, setShape] = useState<{ d: string; w: number; h: number; end: [number, number] } | null>(null);
  const last = useRef('');
  useEffect(() => {
    if (!host) return;
    let frame = 0;
    const draw = () => {
      frame = 0;
      const d = connectorPath(host, anchorId);
      const key = d ? `${d}|${host.clientWidth}x${host.clientHeight}` : '';
      if (key === last.current) return;
      last.current = key;
      const end = d ? d.split(' ').slice(-2).map(Number) : [0, 0];
      setShape(d ? { d, w: host.clientWidth, h: host.clientHeight, end: [end[0], end[1]] } : null);
    };
    // The curve moves only when something under the host scrolls, changes size, changes or finishes
    // loading an image: it is drawn again in the next frame after that, and a page at rest runs no frame for it.
    const redraw = () => {
      if (!frame) frame = requestAnimationFrame(draw);
    };
    const sizes = new ResizeObserver(redraw);
    sizes.observe(host);
    const changes = new MutationObserver(redraw);
    changes.observe(host, { childList: true, subtree: true, attributes: true, attributeFilter: ['class', 'style'] });
    host.addEventListener('scroll', redraw, true);
    host.addEventListener('load', redraw, true);
    window.addEventListener('resize', redraw);
    redraw();
    return () => {
      cancelAnimationFrame(frame);
      sizes.disconnect();
      changes.disconnect();
      host.removeEventListener('scroll', redraw, true);
      host.removeEventListener('load', redraw, true);
      window.removeEventListener('resize', redraw);
    };
  }, [host, anchorId]);
  if (!shape) return null;
  return (
    <svg className="side-connector" width={shape.w} height={shape.h} aria-hidden="true">
      <path d={shape.d} fill="none" stroke={color} strokeWidth={2} strokeLinecap="round" />
      <circle cx={shape.end[0]} cy={shape.end[1]} r={4} fill={color} />
    </svg>
  );
}
