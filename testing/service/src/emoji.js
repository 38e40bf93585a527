// One canonical spelling per reaction emoji ("❤" and "❤️" are one reaction); anything that is not
// exactly one emoji has none.
const VS16 = '\uFE0F';
const ZWJ = '\u200D';
const KEYCAP = '\u20E3';
const pictographic = /\p{Extended_Pictographic}/u;
const presentation = /\p{Emoji_Presentation}/u;
const skinTone = /^[\u{1F3FB}-\u{1F3FF}]/u;
const regional = /[\u{1F1E6}-\u{1F1FF}]/u;
const graphemes = new Intl.Segmenter(undefined, { granularity: 'grapheme' });

function piece(text) {
  if (text.length === 2 && /^[0-9#*]$/.test(text[0]) && text[1] === KEYCAP) return text[0] + VS16 + KEYCAP;
  const first = String.fromCodePoint(text.codePointAt(0) ?? 0);
  const rest = text.slice(first.length);
  return pictographic.test(first) && !presentation.test(first) && !skinTone.test(rest) ? first + VS16 + rest : text;
}

export function normalizeEmoji(text) {
  const trimmed = typeof text === 'string' ? text.trim() : '';
  if (!trimmed || trimmed.length > 32) return null;
  const result = trimmed.split(VS16).join('').split(ZWJ).map(piece).join(ZWJ);
  if ([...graphemes.segment(result)].length !== 1) return null;
  if (!pictographic.test(result) && !regional.test(result) && !result.includes(KEYCAP)) return null;
  return result;
}
