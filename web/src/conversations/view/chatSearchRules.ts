// The pure side of the search inside a conversation: reading the service's results, the snippet's
// marked pieces, the counter, and where the query's words stand in the rendered rows.
import { findMatches, matchCounter, stripFromFilter } from '../../frame/text/messageText';

export interface ChatSearchResult {
  message: { id: string; seq: number; authorId: string; createdAt: string };
  field: string;
  snippet: string;
  matches: [number, number][];
}

const isRecord = (v: unknown): v is Record<string, unknown> => typeof v === 'object' && v !== null && !Array.isArray(v);

/** The results that name a message by id and seq; anything else is skipped. */
export function chatResults(list: readonly unknown[]): ChatSearchResult[] {
  const out: ChatSearchResult[] = [];
  for (const r of list) {
    if (!isRecord(r) || !isRecord(r.message) || typeof r.message.id !== 'string' || typeof r.message.seq !== 'number') continue;
    const m = r.message;
    out.push({
      message: { id: m.id as string, seq: m.seq as number, authorId: String(m.authorId ?? ''), createdAt: String(m.createdAt ?? '') },
      field: typeof r.field === 'string' ? r.field : 'text',
      snippet: typeof r.snippet === 'string' ? r.snippet : '',
      matches: Array.isArray(r.matches) ? r.matches.filter((x): x is [number, number] => Array.isArray(x) && typeof x[0] === 'number' && typeof x[1] === 'number') : [],
    });
  }
  return out;
}

/** The snippet as plain and marked pieces: matches by start, one that overlaps the previous or runs past the end left out. */
export function snippetPieces(snippet: string, matches: readonly [number, number][]): { text: string; hit: boolean }[] {
  const pieces: { text: string; hit: boolean }[] = [];
  let at = 0;
  for (const [start, length] of [...matches].sort((a, b) => a[0] - b[0])) {
    if (start < at || length <= 0 || start + length > snippet.length) continue;
    if (start > at) pieces.push({ text: snippet.slice(at, start), hit: false });
    pieces.push({ text: snippet.slice(start, start + length), hit: true });
    at = start + length;
  }
  if (at < snippet.length) pieces.push({ text: snippet.slice(at), hit: false });
  return pieces;
}

/** What the counter says: which key of the dictionary, with its values. */
export function counterText(s: { query: string; loading: boolean; count: number; hasMore: boolean; index: number; error: string | null }): { key: string; vars?: { i: number; n: string } } | { text: string } {
  const q = s.query.trim();
  if (s.loading && s.count === 0) return { key: 'csearch.loading' };
  if (q.length === 1) return { key: 'csearch.min' };
  if (q.length < 2) return { text: '' };
  if (s.count > 0) return { key: 'csearch.of', vars: matchCounter(s.index, s.count, s.hasMore) };
  if (s.error) return { text: s.error };
  return { key: 'csearch.none' };
}

/** The words the rows highlight: the query without its author filter, or nothing below 2 characters. */
export function highlightQuery(query: string): string {
  const text = stripFromFilter(query);
  return text.length >= 2 ? text : '';
}

/**
 * The places of the query in every text node of the rows' bodies: those inside the current message
 * apart, so that it can be drawn in its own colour.
 */
export function highlightRanges(root: ParentNode, query: string, currentId: string | null): { all: Range[]; current: Range[] } {
  const all: Range[] = [];
  const current: Range[] = [];
  if (!query) return { all, current };
  for (const body of root.querySelectorAll('[data-mid] .msg-body')) {
    const mid = body.closest<HTMLElement>('[data-mid]')?.dataset.mid ?? null;
    const into = mid !== null && mid === currentId ? current : all;
    const walker = document.createTreeWalker(body, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      const text = node.nodeValue ?? '';
      if (text.length < 2) continue;
      for (const [start, length] of findMatches(text, query)) {
        const range = document.createRange();
        range.setStart(node, start);
        range.setEnd(node, start + length);
        into.push(range);
      }
    }
  }
  return { all, current };
}
