// A message body with light formatting: code boxes with a copy button, bullet items, inline code and
// bold spans. The plain stretches between them are drawn by the caller (mentions, references, links).
import { Fragment, useMemo, type MouseEvent, type ReactNode } from 'react';
import { maxParsedChars, parseBlocks, type SpanBudget } from '../frame/text/messageText';
import { translate } from '../frame/i18n';
import { copyText } from '../frame/kit';
import { showToast } from '../frame/overlays';
import './formattedText.css';

/** Draws a plain stretch; what it formats takes from the body's budget of spans. */
export type PlainRenderer = (start: number, end: number, budget: SpanBudget) => ReactNode;

const MAX_SPANS = 400;
const SPANS = /`[^`\n]{1,4000}`|\*\*[^*\n]{1,4000}\*\*|__[^_\n]{1,4000}__|\*[^*\n]{1,2000}\*/g;
const REVOKE_MS = 1000;

/** A drawn stretch in a list: text as it is, anything else under a key. */
const keyed = (node: ReactNode, key: string): ReactNode => (typeof node === 'string' ? node : <Fragment key={key}>{node}</Fragment>);

function inline(text: string, from: number, to: number, plain: PlainRenderer, budget: SpanBudget): ReactNode[] {
  const stretch = text.slice(from, to);
  const out: ReactNode[] = [];
  let last = 0;
  SPANS.lastIndex = 0;
  for (let found = SPANS.exec(stretch); found; found = SPANS.exec(stretch)) {
    const at = found.index;
    if (at > last) out.push(keyed(plain(from + last, from + at, budget), `p${at}`));
    if (budget.left <= 0) {
      last = at;
      break;
    }
    budget.left -= 1;
    const span = found[0];
    if (span[0] === '`') {
      out.push(<code key={`c${at}`} className="fmt fmt-code">{span.slice(1, -1)}</code>);
    } else {
      const marker = span.startsWith('**') || span.startsWith('__') ? 2 : 1;
      out.push(<strong key={`b${at}`} className="fmt fmt-strong">{plain(from + at + marker, from + at + span.length - marker, budget)}</strong>);
    }
    last = at + span.length;
  }
  if (last < stretch.length) out.push(keyed(plain(from + last, to, budget), `p${last}`));
  return out;
}

/**
 * The copy buttons of every code box of a body, with one listener for the whole body: a hostile body
 * holds hundreds of boxes. A box's code is the text of its own `pre`, which holds nothing else.
 */
function copyCode(event: MouseEvent): void {
  const button = event.target instanceof Element ? event.target.closest('.fmt-copy') : null;
  const code = button?.closest('.fmt-codebox')?.querySelector('.fmt-pre')?.textContent;
  if (!button || code == null) return;
  event.stopPropagation();
  void copyText(code).then((copied) => showToast(copied ? translate('fmt.codeCopied') : translate('fmt.couldNotCopy')));
}

function downloadWhole(event: MouseEvent, text: string): void {
  event.stopPropagation();
  const url = URL.createObjectURL(new Blob([text], { type: 'text/plain;charset=utf-8' }));
  const link = document.createElement('a');
  link.href = url;
  link.download = 'mensaje.txt';
  link.click();
  setTimeout(() => URL.revokeObjectURL(url), REVOKE_MS);
}

export function FormattedText({ text, plain }: { text: string; plain?: PlainRenderer }) {
  const blocks = useMemo(() => parseBlocks(text), [text]);
  const draw: PlainRenderer = plain ?? ((start, end) => text.slice(start, end));
  // One count for the whole body, both passes: past it the rest is drawn as it stands.
  const budget: SpanBudget = { left: MAX_SPANS };
  const codeLabel = translate('fmt.code');
  const copyLabel = translate('fmt.copyCode');
  return (
    <span className="fmt-text" onClick={blocks.some((block) => block.kind === 'code') ? copyCode : undefined}>
      {blocks.map((block) => {
        if (block.kind === 'code') {
          const code = text.slice(block.start, block.end);
          return (
            <span key={block.start} className="fmt-codebox">
              <span className="fmt-codebar">
                <span className="fmt-lang">{block.language || codeLabel}</span>
                <button type="button" className="link-btn fmt-copy">
                  {copyLabel}
                </button>
              </span>
              <pre className="fmt-pre">{code}</pre>
            </span>
          );
        }
        if (block.kind === 'bullet') {
          return (
            <span key={block.start} className="fmt-bullet">
              <span aria-hidden="true">• </span>
              {inline(text, block.start, block.end, draw, budget)}
            </span>
          );
        }
        return <Fragment key={block.start}>{inline(text, block.start, block.end, draw, budget)}</Fragment>;
      })}
      {text.length > maxParsedChars ? (
        <button type="button" className="btn small fmt-download" onClick={(event) => downloadWhole(event, text)}>
          {translate('fmt.downloadFullMessage')}
        </button>
      ) : null}
    </span>
  );
}
