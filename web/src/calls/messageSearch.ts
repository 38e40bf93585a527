// The message search of the sidebar: the results the store's `searchAll` answers, read defensively.
import type { Message } from '../core/entities';

export interface MessageSearchResult {
  message: Message;
  field: string | null;
  snippet: string;
  matches: [number, number][];
}

const isRecord = (v: unknown): v is Record<string, unknown> => typeof v === 'object' && v !== null && !Array.isArray(v);

/** The results that carry a message with its conversation and sequence number; anything else is skipped. */
export function readResults(results: readonly unknown[]): MessageSearchResult[] {
  const out: MessageSearchResult[] = [];
  for (const r of results) {
    if (!isRecord(r) || !isRecord(r.message)) continue;
    const message = r.message as unknown as Message;
    if (typeof message.conversationId !== 'string' || typeof message.seq !== 'number') continue;
    const matches = Array.isArray(r.matches)
      ? r.matches.filter((m): m is [number, number] => Array.isArray(m) && typeof m[0] === 'number' && typeof m[1] === 'number')
      : [];
    out.push({
      message,
      field: typeof r.field === 'string' ? r.field : null,
      snippet: typeof r.snippet === 'string' ? r.snippet : message.body ?? '',
      matches,
    });
  }
  return out;
}

const isLowHalf = (code: number) => code >= 0xdc00 && code <= 0xdfff;
const isHighHalf = (code: number) => code >= 0xd800 && code <= 0xdbff;

/** A cut inside a surrogate pair moves before the pair, so no piece holds half a character. */
function cutBeforePair(text: string, at: number): number {
  return at > 0 && at < text.length && isLowHalf(text.charCodeAt(at)) && isHighHalf(text.charCodeAt(at - 1)) ? at - 1 : at;
}

/** The snippet cut into plain and highlighted pieces, in order, losing no text. */
export function highlightPieces(snippet: string, matches: readonly [number, number][]): { text: string; hit: boolean }[] {
  const ranges = matches
    .map(([start, length]) => [cutBeforePair(snippet, Math.max(0, start)), cutBeforePair(snippet, Math.min(snippet.length, start + length))] as const)
    .filter(([a, b]) => b > a)
    .sort((x, y) => x[0] - y[0]);
  const pieces: { text: string; hit: boolean }[] = [];
  let at = 0;
  for (const [a, b] of ranges) {
    if (b <= at) continue;
    const from = Math.max(a, at);
    if (from > at) pieces.push({ text: snippet.slice(at, from), hit: false });
    pieces.push({ text: snippet.slice(from, b), hit: true });
    at = b;
  }
  if (at < snippet.length) pieces.push({ text: snippet.slice(at), hit: false });
  return pieces;
}

export const FIELD_MARKS: Record<string, string> = { mail: '✉ ', attachment: '📎 ', transcript: '🎙 ' };
