// One canonical spelling per reaction emoji, so that "❤" and "❤️" count as the same reaction.

const VS16 = '\uFE0F';
const ZWJ = '\u200D';
const KEYCAP = '\u20E3';

const pictographic = /\p{Extended_Pictographic}/u;
const emojiPresentation = /\p{Emoji_Presentation}/u;
const keycapBase = /^[0-9#*]$/;
const skinTone = /^[\u{1F3FB}-\u{1F3FF}]/u;
const regionalIndicator = /[\u{1F1E6}-\u{1F1FF}]/u;

const segmenter: Intl.Segmenter | null =
  typeof Intl !== 'undefined' && 'Segmenter' in Intl ? new Intl.Segmenter(undefined, { granularity: 'grapheme' }) : null;

function rewritePiece(piece: string): string {
  if (piece.length === 2 && keycapBase.test(piece[0]) && piece[1] === KEYCAP) return piece[0] + VS16 + KEYCAP;
  const first = String.fromCodePoint(piece.codePointAt(0) ?? 0);
  const rest = piece.slice(first.length);
  if (pictographic.test(first) && !emojiPresentation.test(first) && !skinTone.test(rest)) return first + VS16 + rest;
  return piece;
}

/** The canonical form of one emoji, or null when the text is not exactly one emoji. */
export function normalizeEmoji(text: string): string | null {
  const trimmed = text.trim();
  if (!trimmed || trimmed.length > 32) return null;
  const result = trimmed.split(VS16).join('').split(ZWJ).map(rewritePiece).join(ZWJ);
  if (segmenter) {
    let clusters = 0;
    for (const _ of segmenter.segment(result)) if (++clusters > 1) return null;
  }
  if (!pictographic.test(result) && !regionalIndicator.test(result) && !result.includes(KEYCAP)) return null;
  return result;
}
