// The marks behind the composer's text: mentions, the assistant's "@qx" and references, drawn on a
// mirror of the text area that shares its box, font and scroll, so the words look marked as typed.
import { useLayoutEffect, useRef, type CSSProperties, type RefObject } from 'react';
import type { MessageRef } from '../../core/entities';
import { assistantUserId } from '../../frame/kit';
import { assistantMentionRanges } from '../../frame/text/messageText';
import { mentionRanges, type MentionToken } from '../messages/MessageBody';
import './composerHighlights.css';

export interface ComposerMark {
  start: number;
  end: number;
  className: string;
}

/** Mentions, the assistant's own mentions no token covers, then references; a mark over an earlier one is left out. */
export function composerMarks(text: string, tokens: readonly MentionToken[], refs: readonly MessageRef[]): ComposerMark[] {
  const candidates: ComposerMark[] = [
    ...mentionRanges(text, tokens).map((m) => ({ start: m.start, end: m.start + m.length, className: m.userId === assistantUserId ? 'is-qx' : 'is-mention' })),
    ...assistantMentionRanges(text).map((m) => ({ start: m.start, end: m.start + m.length, className: 'is-qx' })),
    ...refs.map((r) => ({ start: r.start, end: r.start + r.length, className: 'is-ref' })),
  ];
  const kept: ComposerMark[] = [];
  for (const mark of candidates) {
    if (kept.some((k) => mark.start < k.end && k.start < mark.end)) continue;
    kept.push(mark);
  }
  return kept.sort((a, b) => a.start - b.start);
}

const COPIED = ['paddingTop', 'paddingRight', 'paddingBottom', 'paddingLeft', 'fontFamily', 'fontSize', 'fontWeight', 'lineHeight', 'letterSpacing', 'borderTopWidth', 'borderRightWidth', 'borderBottomWidth', 'borderLeftWidth'] as const;

export function ComposerHighlights({ text, tokens, taRef, refRanges }: { text: string; tokens: readonly MentionToken[]; taRef: RefObject<HTMLTextAreaElement | null>; refRanges: readonly MessageRef[] }) {
  const marks = composerMarks(text, tokens, refRanges);
  const mirror = useRef<HTMLDivElement>(null);

  // The mirror takes the text area's box and type again whenever the marks come or go.
  useLayoutEffect(() => {
    const area = taRef.current;
    const layer = mirror.current;
    if (!area || !layer) return;
    const style = getComputedStyle(area);
    for (const key of COPIED) layer.style[key] = style[key];
    layer.style.borderStyle = 'solid';
    layer.style.borderColor = 'transparent';
    const box = area.getBoundingClientRect();
    const within = (layer.offsetParent ?? area.parentElement)?.getBoundingClientRect() ?? { left: 0, top: 0 };
    layer.style.left = `${box.left - within.left}px`;
    layer.style.top = `${box.top - within.top}px`;
    layer.style.width = `${box.width}px`;
    layer.style.height = `${box.height}px`;
    layer.scrollTop = area.scrollTop;
  }, [marks.length, text, taRef]);

  const marked = marks.length > 0;
  useLayoutEffect(() => {
    const area = taRef.current;
    if (!area || !marked) return;
    const follow = () => {
      if (mirror.current) mirror.current.scrollTop = area.scrollTop;
    };
    area.classList.add('has-marks');
    area.addEventListener('scroll', follow);
    return () => {
      area.classList.remove('has-marks');
      area.removeEventListener('scroll', follow);
    };
  }, [marked, taRef]);

  if (!marked) return null;
  const pieces: (string | { mark: ComposerMark })[] = [];
  let at = 0;
  for (const mark of marks) {
    if (mark.start > at) pieces.push(text.slice(at, mark.start));
    pieces.push({ mark });
    at = mark.end;
  }
  pieces.push(text.slice(at));
  const hidden: CSSProperties = { position: 'absolute' };
  return (
    <div ref={mirror} className="composer-marks" aria-hidden="true" style={hidden}>
      {pieces.map((p, i) => (typeof p === 'string' ? <span key={i}>{p}</span> : <mark key={i} className={p.mark.className}>{text.slice(p.mark.start, p.mark.end)}</mark>))}
      {'\u200b'}
    </div>
  );
}
