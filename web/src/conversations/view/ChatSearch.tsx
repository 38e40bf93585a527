// The search bar inside a conversation: results from the service, newest first, a jump to each, and
// the query's words highlighted in the rendered rows through the browser's custom highlights.
import { useCallback, useEffect, useRef, useState, type KeyboardEvent, type RefObject } from 'react';
import type { Conversation } from '../../core/entities';
import { clientStore, useClientStore } from '../../core/store/clientStore';
import { currentLocale, errorText, translate } from '../../frame/i18n';
import { PersonAvatar, personById, sessionGuard } from '../../frame/kit';
import { chatResults, counterText, highlightQuery, highlightRanges, snippetPieces, type ChatSearchResult } from './chatSearchRules';
import './chatSearch.css';

const DEBOUNCE_MS = 250;
const WIDE_LIST = '(min-width: 900px)';
const ALL = 'chat-search';
const CURRENT = 'chat-search-current';

interface Highlights {
  set(name: string, value: unknown): void;
  delete(name: string): void;
}
type HighlightMaker = new (...ranges: Range[]) => unknown;

function registry(): { highlights: Highlights; make: HighlightMaker } | null {
  const css = (globalThis as { CSS?: { highlights?: Highlights } }).CSS;
  const make = (globalThis as { Highlight?: HighlightMaker }).Highlight;
  return css?.highlights && make ? { highlights: css.highlights, make } : null;
}

function clearHighlights(): void {
  const r = registry();
  r?.highlights.delete(ALL);
  r?.highlights.delete(CURRENT);
}

let dates: { locale: string; format: Intl.DateTimeFormat } | null = null;
function shortDate(iso: string): string {
  const at = new Date(iso);
  if (Number.isNaN(at.getTime())) return '';
  const locale = currentLocale();
  if (dates?.locale !== locale) dates = { locale, format: new Intl.DateTimeFormat(locale, { day: 'numeric', month: 'short', year: '2-digit' }) };
  return dates.format.format(at);
}

const listOpenAtStart = () => (typeof matchMedia === 'function' ? matchMedia(WIDE_LIST).matches : true);

interface ChatSearchProps {
  conv: Conversation;
  onJump: (seq: number) => void;
  onClose: () => void;
  scroller: RefObject<HTMLElement | null>;
}

export function ChatSearch({ conv, onJump, onClose, scroller }: ChatSearchProps) {
  const data = useClientStore((s) => s.data);
  const loaded = useClientStore((s) => s.conversations[conv.id]?.messages);
  const [query, setQuery] = useState('');
  const [results, setResults] = useState<ChatSearchResult[]>([]);
  const [hasMore, setHasMore] = useState(false);
  const [loading, setLoading] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [index, setIndex] = useState(0);
  const [listOpen, setListOpen] = useState(listOpenAtStart);
  const input = useRef<HTMLInputElement>(null);
  const running = useRef<AbortController | null>(null);
  const live = useRef({ results, hasMore, loading, query });
  live.current = { results, hasMore, loading, query };

  useEffect(() => {
    const frame = requestAnimationFrame(() => input.current?.focus());
    return () => cancelAnimationFrame(frame);
  }, []);
  // The frame's search key while the bar is open brings the focus back to it.
  useEffect(() => {
    const again = () => input.current?.focus();
    window.addEventListener('tolmur:chat-search', again);
    return () => window.removeEventListener('tolmur:chat-search', again);
  }, []);

  const fetchPage = useCallback(
    async (q: string, before: number | undefined) => {
      running.current?.abort();
      const controller = new AbortController();
      running.current = controller;
      const sameSession = sessionGuard();
      setLoading(true);
      try {
        const answer = await clientStore.searchChat(conv.id, q, before, 30, controller.signal);
        if (controller.signal.aborted || !sameSession()) return;
        const page = chatResults(answer.results);
        setHasMore(answer.hasMore === true);
        setError(null);
        if (before === undefined) {
          setResults(page);
          setIndex(0);
          if (page[0]) onJump(page[0].message.seq);
        } else {
          setResults((list) => [...list, ...page]);
        }
      } catch (failure) {
        if (controller.signal.aborted || !sameSession()) return;
        setError(errorText(failure));
      } finally {
        if (running.current === controller) {
          running.current = null;
          setLoading(false);
        }
      }
    },
    [conv.id, onJump],
  );

  useEffect(() => {
    const q = query.trim();
    if (q.length < 2) {
      running.current?.abort();
      running.current = null;
      setLoading(false);
      setResults([]);
      setHasMore(false);
      setError(null);
      setIndex(0);
      return;
    }
    const timer = setTimeout(() => void fetchPage(query, undefined), DEBOUNCE_MS);
    return () => clearTimeout(timer);
  }, [query, fetchPage]);

  useEffect(() => () => running.current?.abort(), []);

  const select = (i: number) => {
    const { results: list, hasMore: more, loading: busy, query: q } = live.current;
    const r = list[i];
    if (!r) return;
    setIndex(i);
    onJump(r.message.seq);
    if (i >= list.length - 2 && more && !busy) void fetchPage(q, list[list.length - 1].message.seq);
  };
  const older = () => index + 1 < results.length && select(index + 1);
  const newer = () => index > 0 && select(index - 1);

  // The rows' highlights follow the text, the selected message and whatever the list draws.
  const currentId = results[index]?.message.id ?? null;
  useEffect(() => {
    const r = registry();
    const root = scroller.current;
    const text = highlightQuery(query);
    if (!r || !root) return;
    if (!text) {
      clearHighlights();
      return;
    }
    let frame = 0;
    const rebuild = () => {
      frame = 0;
      const { all, current } = highlightRanges(root, text, currentId);
      r.highlights.set(ALL, new r.make(...all));
      r.highlights.set(CURRENT, new r.make(...current));
    };
    rebuild();
    const watcher = new MutationObserver(() => {
      if (!frame) frame = requestAnimationFrame(rebuild);
    });
    watcher.observe(root, { childList: true, subtree: true, characterData: true });
    return () => {
      watcher.disconnect();
      if (frame) cancelAnimationFrame(frame);
    };
  }, [query, currentId, results, loaded, scroller]);
  useEffect(() => clearHighlights, []);

  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === 'Escape') {
      event.preventDefault();
      event.stopPropagation();
      onClose();
    } else if (event.key === 'ArrowUp' || event.key === 'Enter') {
      event.preventDefault();
      if (results.length > 0) older();
    } else if (event.key === 'ArrowDown') {
      event.preventDefault();
      newer();
    }
  };

  const counter = counterText({ query, loading, count: results.length, hasMore, index, error });
  const counterShown = 'text' in counter ? counter.text : translate(counter.key, counter.vars);

  return (
    <div className="chat-search" role="search">
      <div className="chat-search-bar">
        <input
          ref={input}
          type="search"
          value={query}
          placeholder={translate('csearch.placeholder')}
          aria-label={translate('csearch.placeholder')}
          onChange={(event) => setQuery(event.target.value)}
          onKeyDown={onKeyDown}
        />
        <span className="chat-search-counter small muted" aria-live="polite">{counterShown}</span>
        <button type="button" className="icon-btn chat-search-prev" title={translate('csearch.prev')} aria-label={translate('csearch.prev')} disabled={index + 1 >= results.length} onClick={older}>↑</button>
        <button type="button" className="icon-btn chat-search-next" title={translate('csearch.next')} aria-label={translate('csearch.next')} disabled={index <= 0} onClick={newer}>↓</button>
        {results.length > 0 ? (
          <button type="button" className={`icon-btn chat-search-toggle${listOpen ? ' is-on' : ''}`} aria-pressed={listOpen} title={translate('csearch.list')} aria-label={translate('csearch.list')} onClick={() => setListOpen(!listOpen)}>≡</button>
        ) : null}
        <button type="button" className="icon-btn chat-search-close" title={translate('csearch.close')} aria-label={translate('csearch.close')} onClick={onClose}>×</button>
      </div>
      {listOpen && results.length > 0 && data ? (
        <ol className="chat-search-list">
          {results.map((r, i) => {
            const author = personById(data, r.message.authorId);
            const prefix = r.field === 'attachment' ? `${translate('csearch.inAttachment')} · ` : r.field === 'transcript' ? `${translate('csearch.inVoice')} · ` : '';
            return (
              <li key={`${r.message.id}-${r.field}-${i}`}>
                <button type="button" className={`chat-search-entry${i === index ? ' is-current' : ''}`} onClick={() => select(i)}>
                  <PersonAvatar person={author} size={24} />
                  <span className="chat-search-entry-main">
                    <span className="chat-search-entry-head small">
                      <b>{author?.name ?? translate('chat.formerParticipant')}</b> <span className="muted">{shortDate(r.message.createdAt)}</span>
                    </span>
                    <span className="chat-search-snippet small">
                      {prefix}
                      {snippetPieces(r.snippet, r.matches).map((p, k) => (p.hit ? <mark key={k}>{p.text}</mark> : <span key={k}>{p.text}</span>))}
                    </span>
                  </span>
                </button>
              </li>
            );
          })}
          {hasMore ? (
            <li>
              <button type="button" className="chat-search-more link-btn" disabled={loading} onClick={() => void fetchPage(query, results[results.length - 1].message.seq)}>
                {loading ? translate('csearch.loading') : '…'}
              </button>
            </li>
          ) : null}
        </ol>
      ) : null}
    </div>
  );
}
