// A message body with light formatting: code boxes with a copy button, bullet items, inline code and
// bold spans. The plain stretches between them are drawn by the caller (mentions, references, links).
import { Fragment, useMemo, type MouseEvent, type ReactNode } from 'react';
import { maxParsedChars, parseBlocks } from '../conversations/messageText';
import { byLanguage } from '../frame/i18n';
import { copyText } from '../frame/kit';
import { showToast } from '../frame/overlays';

export type PlainRenderer = (start: number, end: number) => ReactNode;

const MAX_SPANS = 400;
const SPANS = /`[^`\n]{1,4000}`|\*\*[^*\n]{1,4000}\*\*|__[^_\n]{1,4000}__|\*[^*\n]{1,2000}\*/g;
const REVOKE_MS = 1000;

/** A drawn stretch in a list: text as it is, anything else under a key. */
const keyed = (node: ReactNode, key: string): ReactNode => (typeof node === 'string' ? node : <Fragment key={key}>{node}</Fragment>);

function inline(text: string, from: number, to: number, plain: PlainRenderer): ReactNode[] {
  const stretch = text.slice(from, to);
  const out: ReactNode[] = [];
  let last = 0;
  let spans = 0;
  SPANS.lastIndex = 0;
  for (let found = SPANS.exec(stretch); found && spans < MAX_SPANS; found = SPANS.exec(stretch), spans++) {
    const at = found.index;
    if (at > last) out.push(keyed(plain(from + last, from + at), `p${at}`));
    const span = found[0];
    if (span[0] === '`') {
      out.push(<code key={`c${at}`} className="fmt fmt-code">{span.slice(1, -1)}</code>);
    } else {
      const marker = span.startsWith('**') || span.startsWith('__') ? 2 : 1;
      out.push(<strong key={`b${at}`} className="fmt fmt-strong">{plain(from + at + marker, from + at + span.length - marker)}</strong>);
    }
    last = at + span.length;
  }
  if (last < stretch.length) out.push(keyed(plain(from + last, to), `p${last}`));
  return out;
}

function copyCode(event: MouseEvent, code: string): void {
  event.stopPropagation();
  void copyText(code).then((copied) => showToast(copied ? byLanguage('Código copiado', 'Code copied') : byLanguage('No se pudo copiar', 'Could not copy')));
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
  return (
    <span className="fmt-text">
      {blocks.map((block) => {
        if (block.kind === 'code') {
          const code = text.slice(block.start, block.end);
          return (
            <span key={block.start} className="fmt-codebox">
              <span className="fmt-codebar">
                <span className="fmt-lang">{block.language || byLanguage('Código', 'Code')}</span>
                <button type="button" className="link-btn fmt-copy" onClick={(event) => copyCode(event, code)}>
                  {byLanguage('Copiar código', 'Copy code')}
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
              {inline(text, block.start, block.end, draw)}
            </span>
          );
        }
        return <Fragment key={block.start}>{inline(text, block.start, block.end, draw)}</Fragment>;
      })}
      {text.length > maxParsedChars ? (
        <button type="button" className="btn small fmt-download" onClick={(event) => downloadWhole(event, text)}>
          {byLanguage('Descargar mensaje completo', 'Download full message')}
        </button>
      ) : null}
    </span>
  );
}
