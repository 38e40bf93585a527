// Pure rules of the composer's text: drafts, long text as a file, wrapping marks, formats and
// conversation references.
import { draftKeyPrefix } from '../../core/contract/constants';
import type { Attachment, MessageRef } from '../../core/entities';
import { readKey, writeKey } from '../../frame/kit';

/** Above this many characters the text goes as a file; the service takes 1 to this many. */
export const maxTextChars = 8000;
export const maxTextFileBytes = 1_048_576;
export const tooLongText = 'El texto supera 1 MiB. Adjunta el archivo original.';

export const draftKey = (conversationId: string) => draftKeyPrefix + conversationId;

export function readDraft(conversationId: string): string {
  return readKey(draftKey(conversationId)) ?? '';
}

export function writeDraft(conversationId: string, text: string): void {
  writeKey(draftKey(conversationId), text || null);
}

const FENCE_EXT: Readonly<Record<string, string>> = {
  javascript: 'js', js: 'js', typescript: 'ts', ts: 'ts', python: 'py', py: 'py', json: 'json', css: 'css', html: 'html', sql: 'sql',
  bash: 'sh', sh: 'sh', swift: 'swift', kotlin: 'kt', java: 'java', rust: 'rs', yaml: 'yaml',
};

/** The file a long text travels as: code opening with a known fence keeps its language in the name. */
export function textToFile(text: string): File {
  const bytes = new TextEncoder().encode(text);
  if (bytes.length > maxTextFileBytes) throw new Error(tooLongText);
  const fence = /^```([A-Za-z0-9_+-]+)\r?\n/.exec(text);
  const ext = fence ? FENCE_EXT[fence[1].toLowerCase()] : undefined;
  return new File([bytes], ext ? `codigo-${ext}.md` : 'mensaje.txt', { type: 'text/plain;charset=utf-8' });
}

export interface Edit {
  text: string;
  start: number;
  end: number;
}

/** Wraps the selection in a mark on both sides, keeping the wrapped text selected. */
export function wrapSelection(text: string, start: number, end: number, mark: string): Edit {
  const inner = text.slice(start, end);
  return { text: text.slice(0, start) + mark + inner + mark + text.slice(end), start, end: end + mark.length * 2 };
}

const lineStartsAt = (text: string, at: number) => at === 0 || text[at - 1] === '\n';

/** Puts a bullet before every line of the selection, on a line of its own. */
export function bulletSelection(text: string, start: number, end: number): Edit {
  const inserted = (lineStartsAt(text, start) ? '' : '\n') + '- ' + text.slice(start, end).split('\n').join('\n- ');
  return { text: text.slice(0, start) + inserted + text.slice(end), start, end: start + inserted.length };
}

export function fenceSelection(text: string, start: number, end: number): Edit {
  const inserted = (lineStartsAt(text, start) ? '' : '\n') + '```text\n' + text.slice(start, end) + '\n```\n';
  return { text: text.slice(0, start) + inserted + text.slice(end), start, end: start + inserted.length };
}

export interface RefToken {
  conversationId: string;
  label: string;
}

export interface RefQuery {
  /** Where the "#" stands. */
  at: number;
  query: string;
}

const opensRef = (text: string, at: number) => at === 0 || /[\s(]/.test(text[at - 1]);

/** The "#" query the caret is in, when the text before it is one. */
export function refQueryAt(text: string, caret: number): RefQuery | null {
  const at = text.lastIndexOf('#', caret - 1);
  if (at < 0 || !opensRef(text, at)) return null;
  const query = text.slice(at + 1, caret);
  if (query.length > 40 || query.includes('\n') || /\s\s/.test(query)) return null;
  return { at, query };
}

/**
 * Where each label first stands as a whole token after its mark ("#" or "@"): at the start or after a
 * space or "(", not followed by a letter or digit, one place per label and none taken twice; -1 where
 * a label stands nowhere.
 */
export function wholeTokenStarts(text: string, labels: readonly string[], mark: string): number[] {
  const taken = new Set<number>();
  return labels.map((label) => {
    const needle = mark + label;
    for (let from = text.indexOf(needle); from >= 0; from = text.indexOf(needle, from + 1)) {
      const after = text[from + needle.length];
      if (taken.has(from) || !opensRef(text, from) || (after !== undefined && /[\p{L}\p{N}]/u.test(after))) continue;
      taken.add(from);
      return from;
    }
    return -1;
  });
}

/** Where each token's "#label" first stands as a whole reference, one place per token, in text order. */
export function refRanges(text: string, tokens: readonly RefToken[]): MessageRef[] {
  const starts = wholeTokenStarts(text, tokens.map((t) => t.label), '#');
  return tokens
    .map((token, i) => ({ conversationId: token.conversationId, start: starts[i], length: token.label.length + 1 }))
    .filter((r) => r.start >= 0)
    .sort((a, b) => a.start - b.start);
}

/** Backspace right after a picked reference (or its trailing space) takes the whole reference. */
export function removeTokenBeforeCaret(text: string, caret: number, tokens: readonly RefToken[]): Edit | null {
  for (const token of tokens) {
    const needle = `#${token.label}`;
    for (const end of [caret, text[caret - 1] === ' ' ? caret - 1 : -1]) {
      const start = end - needle.length;
      if (start < 0 || text.slice(start, end) !== needle || !opensRef(text, start)) continue;
      return { text: text.slice(0, start) + text.slice(caret), start, end: start };
    }
  }
  return null;
}

/** The long text cannot go as a file beside these: the message would hold one too many or be seen once. */
export const longTextBlocked = (readyCount: number, viewOnce: boolean) => readyCount >= 10 || viewOnce;

/** What a view-once message may carry: photos and voice notes. */
export const isMediaAttachment = (a: Attachment) => (a.contentType ?? '').startsWith('image/') || a.kind === 'voice' || a.kind === 'image';

/** The textarea's height: its content, capped at 30 % of the viewport between 72 and 180 px. */
export function composerHeightLimit(viewportHeight: number): number {
  return Math.max(72, Math.min(180, Math.round(0.3 * viewportHeight)));
}
