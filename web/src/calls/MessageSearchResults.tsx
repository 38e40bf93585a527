import { useEffect, useRef, useState } from 'react';
import { clientStore, useClientStore } from '../core/store/clientStore';
import { translate } from '../frame/i18n';
import { firstName, conversationTitle, personById } from '../frame/kit';
import { navigate } from '../frame/router';
import { FIELD_MARKS, highlightPieces, readResults, type MessageSearchResult } from './messageSearch';
import './messageSearch.css';

const PAGE = 20;
const PAUSE_MS = 350;

function shortTime(iso: string): string {
  const at = new Date(iso);
  const now = new Date();
  const today = at.toDateString() === now.toDateString();
  return new Intl.DateTimeFormat(undefined, today ? { hour: '2-digit', minute: '2-digit' } : { day: 'numeric', month: 'short' }).format(at);
}

function ResultRow({ result }: { result: MessageSearchResult }) {
  const data = useClientStore((s) => s.data);
  const { message } = result;
  const conversation = data?.conversations.find((c) => c.id === message.conversationId);
  const title = conversation && data ? conversationTitle(data, conversation) : translate('chat.aConversation');
  const author =
    message.authorId && message.authorId === data?.me.id
      ? translate('common.youShort')
      : (data ? firstName(personById(data, message.authorId)?.name) : '');
  return (
    <button type="button" className="msg-result" onClick={() => navigate(`/c/${message.conversationId}?m=${message.seq}`)}>
      <span className="msg-result-head">
        <b className="grow">{title}</b>
        <span className="msg-result-time">{shortTime(message.createdAt)}</span>
      </span>
      <span className="msg-result-line">
        {result.field ? FIELD_MARKS[result.field] ?? '' : ''}
        {author ? `${author}: ` : ''}
        {highlightPieces(result.snippet, result.matches).map((piece, i) => (piece.hit ? <mark key={i}>{piece.text}</mark> : <span key={i}>{piece.text}</span>))}
      </span>
    </button>
  );
}

/** Messages of all my conversations that match the sidebar query, below the quick results. */
export function MessageSearchResults({ query, hasQuick }: { query: string; hasQuick: boolean }) {
  const q = query.trim();
  const [results, setResults] = useState<MessageSearchResult[]>([]);
  const [hasMore, setHasMore] = useState(false);
  const [loading, setLoading] = useState(false);
  const [searched, setSearched] = useState(false);
  const inFlight = useRef<AbortController | null>(null);

  const search = (before?: string) => {
    inFlight.current?.abort();
    const controller = new AbortController();
    inFlight.current = controller;
    setLoading(true);
    clientStore.searchAll(q, before, PAGE, controller.signal).then(
      (answer) => {
        if (controller.signal.aborted) return;
        const page = readResults(answer.results ?? []);
        setResults((held) => (before ? [...held, ...page] : page));
        setHasMore(Boolean(answer.hasMore));
        setLoading(false);
        setSearched(true);
      },
      () => {
        // Silent: an aborted request changes nothing, a failure keeps what is shown and claims no
        // empty result it never had.
        if (controller.signal.aborted) return;
        setLoading(false);
      },
    );
  };
  const searchRef = useRef(search);
  searchRef.current = search;

  useEffect(() => {
    setResults([]);
    setHasMore(false);
    setSearched(false);
    setLoading(false);
    if (q.length < 2) return;
    const timer = setTimeout(() => searchRef.current(), PAUSE_MS);
    return () => {
      clearTimeout(timer);
      inFlight.current?.abort();
    };
  }, [q]);

  if (q.length < 2) return null;
  const firstLoading = loading && results.length === 0;
  return (
    <section className="msg-results">
      <h4 className="eyebrow quick-head">
        {translate('search.messages')}
        {firstLoading ? ' · …' : ''}
      </h4>
      {searched && results.length === 0 ? (
        <p className="empty">{hasQuick ? translate('search.noMessages') : translate('search.none', { q })}</p>
      ) : null}
      {results.map((r) => (
        <ResultRow key={r.message.id} result={r} />
      ))}
      {hasMore ? (
        <button type="button" className="btn small" disabled={loading} onClick={() => search(results[results.length - 1]?.message.createdAt)}>
          {translate(loading ? 'common.loading' : 'search.moreMessages')}
        </button>
      ) : null}
    </section>
  );
}
