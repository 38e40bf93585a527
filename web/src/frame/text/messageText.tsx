// The pure text functions that turn a message body into what the user sees, and the small renderers
// of a run of text: inline marks and bare links. Every scan here is bounded so that pasted logs and
// hostile bodies stay cheap to draw.
import { Fragment, type ReactNode } from 'react';
import type { Attachment, Mention, Message, MessageRef } from '../../core/entities';
import { localDateKey } from '../../core/calendarKeys';

/** How much of a body is parsed and shown. */
export const maxParsedChars = 32_000;
const MAX_BLOCK_STEPS = 600;
const MAX_LANGUAGE = 30;
const MAX_SPAN = 4000;

export interface Block {
  kind: 'text' | 'code' | 'bullet';
  start: number;
  end: number;
  language?: string;
}

const BULLET = /^(?:[-*] |\d{1,4}\. )(?=\S)/;

/** The code, bullet and text blocks of a body, as offsets into its first 32000 characters. */
export function parseBlocks(input: string): Block[] {
  const text = input.length > maxParsedChars ? input.slice(0, maxParsedChars) : input;
  const blocks: Block[] = [];
  let pos = 0;
  let pending = 0;
  const flush = (end: number) => {
    if (end > pending) blocks.push({ kind: 'text', start: pending, end });
  };
  for (let steps = 0; steps < MAX_BLOCK_STEPS && pos < text.length; steps++) {
    const lineBreak = text.indexOf('\n', pos);
    const lineEnd = lineBreak < 0 ? text.length : lineBreak;
    const next = lineBreak < 0 ? text.length : lineBreak + 1;
    if (text.startsWith('```', pos) && lineBreak >= 0) {
      const close = text.indexOf('\n```', lineBreak);
      if (close >= 0) {
        flush(pos);
        blocks.push({ kind: 'code', start: lineBreak + 1, end: Math.max(lineBreak + 1, close), language: text.slice(pos + 3, lineEnd).trim().slice(0, MAX_LANGUAGE) });
        const closeLineBreak = text.indexOf('\n', close + 1);
        pos = closeLineBreak < 0 ? text.length : closeLineBreak + 1;
        pending = pos;
        continue;
      }
    }
    const bullet = BULLET.exec(text.slice(pos, Math.min(lineEnd, pos + 8)));
    if (bullet) {
      flush(pos);
      blocks.push({ kind: 'bullet', start: pos + bullet[0].length, end: lineEnd });
      pending = next;
    }
    pos = next;
  }
  flush(text.length);
  return blocks;
}

const WORDLIKE = /[\p{L}\p{N}]/u;
const isWordChar = (ch: string | undefined) => ch !== undefined && WORDLIKE.test(ch);

const ITALIC_OR_STRIKE = `_[^\\s_](?:[^_\\n]{0,${MAX_SPAN}}[^\\s_])?_|~[^\\s~](?:[^~\\n]{0,${MAX_SPAN}}[^\\s~])?~`;
/** Code in backticks, then one of the three single marks around a span that neither starts nor ends with a space. */
const INLINE = new RegExp(`\`[^\`\\n]{1,${MAX_SPAN}}\`|\\*[^\\s*](?:[^*\\n]{0,${MAX_SPAN}}[^\\s*])?\\*|${ITALIC_OR_STRIKE}`, 'gu');
/** The marks left to a formatted body's plain stretches, once bold and code are drawn. */
const SECOND_PASS = new RegExp(ITALIC_OR_STRIKE, 'gu');
const MARK_TAGS = { '*': 'strong', _: 'em', '~': 's', '`': 'code' } as const;

/**
 * How many formatted spans a formatted body may still draw. Its plain stretches are drawn in a second
 * pass that takes from the same count and adds only italic and strike: bold and code were the first
 * pass's, and a span it left unformatted past the cap stays text.
 */
export interface SpanBudget {
  left: number;
}

function mark(tag: 'strong' | 'em' | 's' | 'code', ch: string, inner: string, key: number): ReactNode {
  const Tag = tag;
  return (
    <Tag key={key} className={`fmt fmt-${tag}`}>
      <span className="fmt-mark">{ch}</span>
      {inner}
      <span className="fmt-mark">{ch}</span>
    </Tag>
  );
}

const MAY_MARK = /[*_~`]/;

/** One run with its inline marks; a mark glued to a letter or digit on either side stays text. */
export function InlineMarkdown({ text }: { text: string }): ReactNode {
  return inlineMarks(text);
}

/** What `InlineMarkdown` draws, as nodes for callers that draw many runs; with a budget, the second pass of a formatted body. */
export function inlineMarks(text: string, budget?: SpanBudget): ReactNode {
  if (!MAY_MARK.test(text)) return text;
  const out: ReactNode[] = [];
  let last = 0;
  const marks = budget ? SECOND_PASS : INLINE;
  marks.lastIndex = 0;
  for (let found = marks.exec(text); found && (!budget || budget.left > 0); found = marks.exec(text)) {
    const start = found.index;
    const end = start + found[0].length;
    if (isWordChar(text[start - 1]) || isWordChar(text[end])) {
      // The opening mark alone is plain: the scan goes on right after it.
      marks.lastIndex = start + 1;
      continue;
    }
    if (budget) budget.left -= 1;
    if (start > last) out.push(text.slice(last, start));
    const ch = found[0][0] as keyof typeof MARK_TAGS;
    out.push(mark(MARK_TAGS[ch], ch, found[0].slice(1, -1), start));
    last = end;
  }
  if (last === 0) return text;
  if (last < text.length) out.push(text.slice(last));
  return out;
}

const BARE_LINK = /\bhttps?:\/\/[^\s<>"'`]+/giu;
const LINK_TAIL = /[.,;:!?¿¡)\]}»”’]+$/u;

/** A run with its bare http and https links made clickable, opening apart from the page. */
export function LinkifiedText({ text }: { text: string }): ReactNode {
  return linkified(text);
}

/** What `LinkifiedText` draws, as nodes for callers that draw many runs; a budget as for `inlineMarks`. */
export function linkified(text: string, budget?: SpanBudget): ReactNode {
  if (!/https?:\/\//i.test(text)) return inlineMarks(text, budget);
  const out: ReactNode[] = [];
  let last = 0;
  BARE_LINK.lastIndex = 0;
  for (let found = BARE_LINK.exec(text); found; found = BARE_LINK.exec(text)) {
    const tail = LINK_TAIL.exec(found[0])?.[0] ?? '';
    const href = found[0].slice(0, found[0].length - tail.length);
    if (!href.includes('://') || href.endsWith('://')) continue;
    if (found.index > last) out.push(<Fragment key={`t${last}`}>{inlineMarks(text.slice(last, found.index), budget)}</Fragment>);
    out.push(
      <a key={`l${found.index}`} href={href} target="_blank" rel="noopener noreferrer nofollow">
        {href}
      </a>,
    );
    last = found.index + href.length;
  }
  if (last === 0) return inlineMarks(text, budget);
  if (last < text.length) out.push(<Fragment key={`t${last}`}>{inlineMarks(text.slice(last), budget)}</Fragment>);
  return out;
}

export type LinkSegment = { text: string } | { href: string; label: string };

const LINKS = /\[(https?:\/\/[^\]\s]+)\]|<(https?:\/\/[^>\s]+)>|\b(https?:\/\/[^\s<>"'\]]+)/giu;
const SPLIT_TAIL = /[.,;:!?)\]}»”’]+$/u;
const IMAGE_OR_TRACKER = /\.(?:png|jpe?g|gif|svg|webp|bmp)(?:$|[?#])|\/(?:img|image|images|pixel|track|open)(?:[/?#.]|$)/i;
const JUNK_LINE = /^[ \t]*[\w.-]*(?:logo|img|image|banner|icon|spacer|header|footer|pixel)[\w.-]*[ \t]*$/gimu;

function linkLabel(href: string): string {
  try {
    return new URL(href).hostname.replace(/^www\./, '');
  } catch {
    return href.slice(0, 40);
  }
}

function cleanText(text: string): string {
  return text.replace(JUNK_LINE, '').replace(/[ \t]+\n/g, '\n').replace(/\n{3,}/g, '\n\n');
}

/** Mail and WhatsApp text as text and link segments, with image and tracker links and junk lines gone. */
export function splitLinks(text: string): LinkSegment[] {
  const raw: LinkSegment[] = [];
  let last = 0;
  const pushText = (t: string) => {
    const prev = raw[raw.length - 1];
    if (prev && 'text' in prev) prev.text += t;
    else if (t) raw.push({ text: t });
  };
  LINKS.lastIndex = 0;
  for (let found = LINKS.exec(text); found; found = LINKS.exec(text)) {
    let href = found[1] ?? found[2] ?? found[3];
    let end = found.index + found[0].length;
    if (found[3]) {
      const tail = SPLIT_TAIL.exec(href)?.[0] ?? '';
      href = href.slice(0, href.length - tail.length);
      end -= tail.length;
    }
    pushText(text.slice(last, found.index));
    last = end;
    LINKS.lastIndex = end;
    if (IMAGE_OR_TRACKER.test(href)) continue;
    raw.push({ href, label: linkLabel(href) });
  }
  pushText(text.slice(last));
  const segments = raw.map((s) => ('text' in s ? { text: cleanText(s.text) } : s)).filter((s) => !('text' in s) || s.text !== '');
  const first = segments[0];
  if (first && 'text' in first) first.text = first.text.trimStart();
  const lastSegment = segments[segments.length - 1];
  if (lastSegment && 'text' in lastSegment) lastSegment.text = lastSegment.text.trimEnd();
  return segments.filter((s) => !('text' in s) || s.text !== '');
}

export function textWithoutLinks(text: string): string {
  return splitLinks(text)
    .map((s) => ('text' in s ? s.text : ''))
    .join(' ')
    .replace(/\s+/g, ' ')
    .replace(/\s+([.,;:!?)])/g, '$1')
    .trim();
}

export type Segment = { kind: 'text'; text: string } | { kind: 'mention'; text: string; mention: Mention } | { kind: 'ref'; text: string; ref: MessageRef };

/** The body cut at its mention and reference ranges; ranges out of bounds or overlapping an earlier one are skipped. */
export function segmentMentionsAndRefs(body: string, mentions: readonly Mention[] = [], refs: readonly MessageRef[] = []): Segment[] {
  const inBounds = (r: { start: number; length: number }) => Number.isInteger(r.start) && Number.isInteger(r.length) && r.start >= 0 && r.length > 0 && r.start + r.length <= body.length;
  const ranges = [
    ...mentions.filter(inBounds).map((mention) => ({ start: mention.start, length: mention.length, mention })),
    ...refs.filter(inBounds).map((ref) => ({ start: ref.start, length: ref.length, ref })),
  ].sort((a, b) => a.start - b.start);
  const out: Segment[] = [];
  let at = 0;
  for (const range of ranges) {
    if (range.start < at) continue;
    if (range.start > at) out.push({ kind: 'text', text: body.slice(at, range.start) });
    const text = body.slice(range.start, range.start + range.length);
    out.push('mention' in range ? { kind: 'mention', text, mention: range.mention } : { kind: 'ref', text, ref: range.ref });
    at = range.start + range.length;
  }
  if (at < body.length || out.length === 0) out.push({ kind: 'text', text: body.slice(at) });
  return out;
}

/** Every "@qx" that stands as a word of its own. */
export function assistantMentionRanges(text: string): { start: number; length: number }[] {
  const out: { start: number; length: number }[] = [];
  const re = /@qx/giu;
  for (let found = re.exec(text); found; found = re.exec(text)) {
    const before = text[found.index - 1];
    const after = text[found.index + 3];
    if (before !== undefined && /[\p{L}\p{N}_@.]/u.test(before)) continue;
    if (after !== undefined && /[\p{L}\p{N}_]/u.test(after)) continue;
    out.push({ start: found.index, length: 3 });
  }
  return out;
}

/** Lower case without accents, one unit per unit, so positions map back to the original. */
export function foldKeepingLength(text: string): string {
  let out = '';
  for (let i = 0; i < text.length; i++) {
    const ch = text[i];
    const first = ch.normalize('NFD')[0].toLowerCase();
    out += first.length === 1 ? first : ch;
  }
  return out;
}

export function findMatches(text: string, query: string, max = 50): [number, number][] {
  const q = foldKeepingLength(query.trim());
  if (q.length < 2) return [];
  const folded = foldKeepingLength(text);
  const out: [number, number][] = [];
  for (let at = folded.indexOf(q); at >= 0 && out.length < max; at = folded.indexOf(q, at + q.length)) out.push([at, q.length]);
  return out;
}

export function stripFromFilter(query: string): string {
  return query.replace(/(^|\s)from:(?:"[^"]*"|\S+)/i, '$1').replace(/\s+/g, ' ').trim();
}

export function matchCounter(index: number, total: number, hasMore: boolean): { i: number; n: string } {
  return { i: total > 0 ? index + 1 : 0, n: `${total}${hasMore ? '+' : ''}` };
}

export function isMediaOnly(attachments: readonly Pick<Attachment, 'kind' | 'contentType'>[]): boolean {
  return attachments.every((a) => a.kind === 'voice' || (a.contentType ?? '').startsWith('image/'));
}

export function viewOnceKind(message: Pick<Message, 'attachments'>): 'voice' | 'photo' | 'message' {
  const list = message.attachments ?? [];
  if (list.some((a) => a.kind === 'voice')) return 'voice';
  if (list.some((a) => (a.contentType ?? '').startsWith('image/'))) return 'photo';
  return 'message';
}

export function dueDatePresets(now: Date): { today: string; tomorrow: string; monday: string } {
  const at = (days: number) => new Date(now.getFullYear(), now.getMonth(), now.getDate() + days);
  return { today: localDateKey(now), tomorrow: localDateKey(at(1)), monday: localDateKey(at((8 - now.getDay()) % 7 || 7)) };
}

const NOTICE_KINDS = new Set(['event.today', 'issue.done', 'issue.overdue', 'issue.comments', 'event.comments']);

/** The fields of a system body when it is a JSON object, else null. */
export function jsonFields(body: string): Record<string, unknown> | null {
  if (!body.startsWith('{')) return null;
  try {
    const parsed: unknown = JSON.parse(body);
    return typeof parsed === 'object' && parsed !== null && !Array.isArray(parsed) ? (parsed as Record<string, unknown>) : null;
  } catch {
    return null;
  }
}

export function noticeCardPayload(body: string): Record<string, unknown> | null {
  const fields = jsonFields(body);
  return fields && typeof fields.k === 'string' && NOTICE_KINDS.has(fields.k) ? fields : null;
}
