// Small rules about single messages that the conversation view and its rows share.
import type { Message } from '../../core/entities';
import { systemKind } from '../view/readPosition';

const MAX_EMOJI_TEXT = 40;
const PICTOGRAPH = /\p{Extended_Pictographic}|\p{Regional_Indicator}|\u20e3/u;

let graphemes: Intl.Segmenter | null = null;

/** Text that is only one to three emoji, shown large. */
export function isEmojiOnly(text: string | null | undefined): boolean {
  const trimmed = (text ?? '').trim();
  if (trimmed.length === 0 || trimmed.length > MAX_EMOJI_TEXT) return false;
  if (typeof Intl === 'undefined' || typeof Intl.Segmenter !== 'function') return false;
  // One segmenter for all rows: making one costs more than drawing a row.
  graphemes ??= new Intl.Segmenter(undefined, { granularity: 'grapheme' });
  const clusters = [...graphemes.segment(trimmed.replace(/\s+/gu, ''))];
  return clusters.length >= 1 && clusters.length <= 3 && clusters.every((c) => PICTOGRAPH.test(c.segment));
}

/** A task's activity line, hidden unless task activity is shown. */
export function isIssueActivity(message: Pick<Message, 'kind' | 'body'>): boolean {
  return systemKind(message)?.startsWith('issue.') ?? false;
}
